// TextOutA: the cell's top-left at (x, y), the DC's colours, background mode,
// origin and clip, UTF-8 and invalid bytes, 1-bit and greyscale pixels, and the
// styles showing in the pixels.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gdi/gdi_internal.h"
#include "gdi_test_support.h"
#include "text_test_support.h"

namespace {

using text_test::FontRequest;
using text_test::SelectedFont;

// Paper, ink and cell colours all differ, so each pixel shows which of the three drew it.
// kEverywhere covers the whole canvas for fills and as engine_drawing's clip.
constexpr COLORREF kPaper = RGB(20, 40, 60);
constexpr COLORREF kInk = RGB(250, 220, 10);
constexpr COLORREF kCell = RGB(90, 0, 140);
const RECT kEverywhere{0, 0, 1000, 1000};

// Counts the pixels whose stored value equals the COLORREF, compared directly, as the other checks
// in this file do.
int count_of(const winapi::Surface& surface, COLORREF colour) {
    int count = 0;
    for (std::uint32_t pixel : surface.pixels) {
        count += pixel == colour ? 1 : 0;
    }
    return count;
}

class TextAtPoint : public ::testing::Test {
  protected:
    TextAtPoint() {
        SetTextColor(canvas_.dc(), kInk);
        SetBkColor(canvas_.dc(), kCell);
    }
    HDC dc() const { return canvas_.dc(); }
    const winapi::Surface& pixels() const { return canvas_.pixels(); }
    TEXTMETRICA metrics() const {
        TEXTMETRICA m{};
        GetTextMetricsA(dc(), &m);
        return m;
    }

    gdi_test::MemoryCanvas canvas_{90, 50, kPaper};
};

// With the opaque background, the ink box is the whole cell: its top-left is at the point and its
// size is the text extent. That extent's height equals tmHeight.
TEST_F(TextAtPoint, OpaqueCellHasItsTopLeftAtThePointAndAdvanceTimesCellHeight) {
    SelectedFont font(dc(), FontRequest{});
    const winapi::Surface blank = pixels();
    ASSERT_EQ(GetBkMode(dc()), OPAQUE);
    EXPECT_TRUE(TextOutA(dc(), 5, 7, "H", 1));
    const SIZE cell = text_test::text_extent(dc(), "H");
    const RECT box = text_test::ink_box(pixels(), kPaper);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 7);
    EXPECT_EQ(box.right, 5 + cell.cx);
    EXPECT_EQ(box.bottom, 7 + cell.cy);
    EXPECT_EQ(cell.cy, metrics().tmHeight);
    // H stands on the baseline: its lowest inked row is the last row of the ascent.
    int lowestInk = -1;
    for (int y = 0; y < pixels().height; ++y) {
        for (int x = 0; x < pixels().width; ++x) {
            if (pixels().at(x, y) == kInk) {
                lowestInk = y;
            }
        }
    }
    EXPECT_EQ(lowestInk, 7 + metrics().tmAscent - 1);
    // engine_drawing renders the same text straight through the font engine onto the blank copy,
    // with true asking for an opaque background.
    EXPECT_TRUE(gdi_test::same_pixels(
        pixels(),
        text_test::engine_drawing(blank, font.font(), 5, 7, "H", kInk, kCell, true, kEverywhere),
        "opaque_cell"));
}

TEST_F(TextAtPoint, TransparentModeLeavesTheBackground) {
    SelectedFont font(dc(), FontRequest{});
    const winapi::Surface blank = pixels();
    // SetBkMode returns the previous mode, so OPAQUE confirms the DC's default. Afterwards no
    // pixel may take the cell colour.
    EXPECT_EQ(SetBkMode(dc(), TRANSPARENT), OPAQUE);
    EXPECT_TRUE(TextOutA(dc(), 3, 4, "Hog", 3));
    EXPECT_EQ(count_of(pixels(), kCell), 0);
    EXPECT_GT(count_of(pixels(), kInk), 20);
    EXPECT_TRUE(gdi_test::same_pixels(
        pixels(),
        text_test::engine_drawing(blank, font.font(), 3, 4, "Hog", kInk, kCell, false, kEverywhere),
        "transparent"));
}

TEST_F(TextAtPoint, LengthCountsBytesAndBadLengthsFail) {
    SelectedFont font(dc(), FontRequest{});
    const winapi::Surface blank = pixels();
    // Length 0 succeeds without drawing, even with null text. A negative length or null text with
    // a nonzero length fails.
    EXPECT_TRUE(TextOutA(dc(), 0, 0, "Hello", 0));
    EXPECT_TRUE(gdi_test::same_pixels(pixels(), blank, "length_zero"));
    EXPECT_FALSE(TextOutA(dc(), 0, 0, "Hello", -1));
    EXPECT_FALSE(TextOutA(dc(), 0, 0, nullptr, 3));
    EXPECT_TRUE(TextOutA(dc(), 0, 0, nullptr, 0));
    EXPECT_TRUE(gdi_test::same_pixels(pixels(), blank, "bad_lengths"));
    EXPECT_TRUE(TextOutA(dc(), 2, 1, "Hello", 2));
    EXPECT_TRUE(gdi_test::same_pixels(
        pixels(),
        text_test::engine_drawing(blank, font.font(), 2, 1, "He", kInk, kCell, true, kEverywhere),
        "length_two"));
}

TEST_F(TextAtPoint, Utf8AndInvalidBytes) {
    SelectedFont font(dc(), FontRequest{});
    const std::string accented = "\xC3\xA9\xE2\x82\xAC";  // é€
    const SIZE each = text_test::text_extent(dc(), "\xC3\xA9");
    const SIZE euro = text_test::text_extent(dc(), "\xE2\x82\xAC");
    EXPECT_EQ(text_test::text_extent(dc(), accented).cx, each.cx + euro.cx);
    EXPECT_GT(each.cx, 0);
    EXPECT_GT(euro.cx, 0);

    // Each invalid byte is one replacement character, drawn as U+FFFD spelt out.
    const std::string invalid = "a\xFF\xC3(b";
    const std::string replaced = "a\xEF\xBF\xBD\xEF\xBF\xBD(b";
    // The invalid and replaced strings must first match in width, then in pixels, each drawn on
    // the same blank canvas.
    EXPECT_EQ(text_test::text_extent(dc(), invalid).cx, text_test::text_extent(dc(), replaced).cx);
    const winapi::Surface blank = pixels();
    EXPECT_TRUE(TextOutA(dc(), 1, 2, invalid.data(), static_cast<int>(invalid.size())));
    const winapi::Surface drawnInvalid = pixels();
    canvas_.load(blank);
    EXPECT_TRUE(TextOutA(dc(), 1, 2, replaced.data(), static_cast<int>(replaced.size())));
    EXPECT_TRUE(gdi_test::same_pixels(drawnInvalid, pixels(), "invalid_bytes"));
    canvas_.load(blank);
    EXPECT_TRUE(TextOutA(dc(), 1, 2, accented.data(), static_cast<int>(accented.size())));
    EXPECT_TRUE(gdi_test::same_pixels(pixels(),
                                      text_test::engine_drawing(blank, font.font(), 1, 2, accented,
                                                                kInk, kCell, true, kEverywhere),
                                      "utf8"));
}

TEST_F(TextAtPoint, NonantialiasedGivesTwoColoursAntialiasedGivesInBetween) {
    // Only NONANTIALIASED_QUALITY must give exactly the ink and cell colours. The other three
    // qualities each must show more than four distinct colours inside the cells.
    for (DWORD quality : {DWORD{NONANTIALIASED_QUALITY}, DWORD{ANTIALIASED_QUALITY},
                          DWORD{DEFAULT_QUALITY}, DWORD{CLEARTYPE_QUALITY}}) {
        FontRequest request;
        request.quality = quality;
        SelectedFont font(dc(), request);
        FillRect(dc(), &kEverywhere, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TextOutA(dc(), 0, 0, "Sow", 3);
        std::set<std::uint32_t> colours(pixels().pixels.begin(), pixels().pixels.end());
        colours.erase(RGB(0, 0, 0));  // outside the cells
        if (quality == NONANTIALIASED_QUALITY) {
            EXPECT_EQ(colours, (std::set<std::uint32_t>{kInk, kCell})) << "quality " << quality;
        } else {
            EXPECT_GT(colours.size(), 4u) << "quality " << quality;
        }
    }
}

// 1-bit text, so that ink can be counted exactly.
struct Styled {
    winapi::Surface pixels;
    SIZE extent;
    TEXTMETRICA metrics;
};

// Quality is forced to 1-bit and the canvas reloaded before drawing at (0, 0). The extent and
// metrics are read while the font is still selected, before SelectedFont releases it on return.
Styled draw_styled(HDC dc, const winapi::Surface& blank, gdi_test::MemoryCanvas& canvas,
                   FontRequest request, const std::string& text) {
    request.quality = NONANTIALIASED_QUALITY;
    SelectedFont font(dc, request);
    canvas.load(blank);
    TextOutA(dc, 0, 0, text.data(), static_cast<int>(text.size()));
    Styled styled{canvas.pixels(), text_test::text_extent(dc, text), {}};
    GetTextMetricsA(dc, &styled.metrics);
    return styled;
}

// Rows (of the first cell) in which every pixel of [0, width) is ink.
std::vector<int> full_rows(const winapi::Surface& pixels, int width, int height) {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y) {
        bool full = true;
        for (int x = 0; x < width; ++x) {
            full = full && pixels.at(x, y) == kInk;
        }
        if (full) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST_F(TextAtPoint, WeightItalicUnderlineAndStrikeOutShowInThePixels) {
    const winapi::Surface blank = pixels();
    const Styled regular = draw_styled(dc(), blank, canvas_, FontRequest{}, "HHH");
    FontRequest bold;
    bold.weight = FW_BOLD;
    const Styled heavy = draw_styled(dc(), blank, canvas_, bold, "HHH");
    // Bold "HHH" must carry more than a quarter more ink than regular and be no narrower.
    EXPECT_GT(count_of(heavy.pixels, kInk), count_of(regular.pixels, kInk) * 5 / 4);
    EXPECT_GE(heavy.extent.cx, regular.extent.cx);

    // An italic l leans right: its top ink lies right of its bottom ink.
    FontRequest italic;
    italic.italic = true;
    const Styled slanted = draw_styled(dc(), blank, canvas_, italic, "l");
    const Styled upright = draw_styled(dc(), blank, canvas_, FontRequest{}, "l");
    // For each row, the lambda takes the leftmost ink x. top is that x on the first inked row,
    // bottom is it on the last, and lean is their difference.
    auto lean = [](const Styled& s) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < s.metrics.tmHeight; ++y) {
            for (int x = 0; x < s.extent.cx; ++x) {
                if (s.pixels.at(x, y) == kInk) {
                    if (top < 0) {
                        top = x;
                    }
                    bottom = x;
                    break;
                }
            }
        }
        return top - bottom;
    };
    EXPECT_GE(lean(slanted), 3);
    EXPECT_EQ(lean(upright), 0);

    // A space shows no ink, except the bars: underline below the baseline,
    // strike-out above it, each across the whole advance.
    const Styled space = draw_styled(dc(), blank, canvas_, FontRequest{}, " ");
    EXPECT_EQ(count_of(space.pixels, kInk), 0);
    FontRequest underlined;
    underlined.underline = true;
    const Styled under = draw_styled(dc(), blank, canvas_, underlined, " ");
    const std::vector<int> underRows = full_rows(under.pixels, under.extent.cx, under.extent.cy);
    ASSERT_FALSE(underRows.empty());
    // The underline starts at or below tmAscent. All ink lies in full rows, so the bar is the only
    // ink in the space's cell.
    EXPECT_GE(underRows.front(), under.metrics.tmAscent);
    EXPECT_EQ(count_of(under.pixels, kInk), static_cast<int>(underRows.size()) * under.extent.cx);
    FontRequest struck;
    struck.strikeOut = true;
    const Styled strike = draw_styled(dc(), blank, canvas_, struck, " ");
    const std::vector<int> strikeRows =
        full_rows(strike.pixels, strike.extent.cx, strike.extent.cy);
    ASSERT_FALSE(strikeRows.empty());
    // The strike-out rows lie above tmAscent, and below its first quarter.
    EXPECT_LT(strikeRows.back(), strike.metrics.tmAscent);
    EXPECT_GT(strikeRows.front(), strike.metrics.tmAscent / 4);
}

// Window DCs: logical (0,0) at the origin, drawing cut to the clip.
TEST(TextOutOnWindowDc, FollowsTheOriginAndStaysInTheClip) {
    winapi::Surface surface(60, 30, kPaper);
    const POINT origin{7, 3};
    const RECT clip{9, 5, 40, 18};
    // Logical (0, 0) maps to device (7, 3), so drawing at logical (-4, 0) starts at device (3, 3)
    // and the expected drawing uses those coordinates.
    HDC dc = winapi::gdi_create_surface_dc(&surface, origin, clip, nullptr);
    ASSERT_NE(dc, nullptr);
    SetTextColor(dc, kInk);
    SetBkColor(dc, kCell);
    const winapi::Surface blank = surface;
    HFONT font = nullptr;
    {
        SelectedFont selected(dc, FontRequest{});
        font = selected.font();
        EXPECT_TRUE(TextOutA(dc, -4, 0, "Hello there", 11));
        const winapi::Surface expected = text_test::engine_drawing(
            blank, font, origin.x - 4, origin.y, "Hello there", kInk, kCell, true, clip);
        EXPECT_TRUE(gdi_test::same_pixels(surface, expected, "window_dc"));
        // The opaque cells of the long text cover the clip, so the ink box equal to the clip shows
        // that drawing fills it and nothing lands outside.
        const RECT box = text_test::ink_box(surface, kPaper);
        EXPECT_EQ(box.left, clip.left);
        EXPECT_EQ(box.top, clip.top);
        EXPECT_EQ(box.right, clip.right);
        EXPECT_EQ(box.bottom, clip.bottom);
    }
    // The SelectedFont scope has already ended, so the font is released before the surface DC is
    // deleted.
    EXPECT_TRUE(winapi::gdi_delete_surface_dc(dc));
}

}  // namespace
