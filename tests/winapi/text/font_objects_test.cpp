// Font objects: LOGFONT heights and styles as GetTextMetricsA reports them, the
// face actually used, GetObjectA, and lifetimes through checked handles.
#include <font_engine.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gdi/gdi_internal.h"
#include "gdi/text_internal.h"
#include "gdi_test_support.h"
#include "text_test_support.h"

namespace {

using text_test::FontRequest;
using text_test::SelectedFont;

// A failure is recorded by the EXPECT, but the zeroed structure is still returned, so the caller's
// checks keep running.
TEXTMETRICA metrics_of(HDC dc) {
    TEXTMETRICA metrics{};
    EXPECT_TRUE(GetTextMetricsA(dc, &metrics));
    return metrics;
}

// The buffer starts zeroed, so if GetTextFaceA writes nothing the result is an empty string.
std::string face_of(HDC dc) {
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    return face;
}

// What fontconfig itself picks for a family name: the face GDI must report.
std::string fontconfig_choice(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    // Both substitution steps run before FcFontMatch, so the match is the one fontconfig gives any
    // caller for this name.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string chosen;
    FcChar8* name = nullptr;
    // Only the first family of the match is read. With no match, or no family in it, the result
    // stays empty.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
        chosen = reinterpret_cast<const char*>(name);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return chosen;
}

struct HeightCase {
    const char* face;
    int lfHeight;
};

class HeightRules : public ::testing::TestWithParam<HeightCase> {};

// Negative heights are the character (em) height, positive ones the cell height.
TEST_P(HeightRules, NegativeIsTheEmHeightPositiveTheCellHeight) {
    // The canvas only supplies a DC to select into; nothing is drawn on it.
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    FontRequest request;
    request.face = GetParam().face;
    request.height = GetParam().lfHeight;
    SelectedFont font(canvas.dc(), request);
    const TEXTMETRICA metrics = metrics_of(canvas.dc());
    // A negative lfHeight fixes the em, so tmHeight minus internal leading equals it. A positive
    // one fixes tmHeight itself, and the leading must then be above zero.
    if (request.height < 0) {
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, -request.height);
        EXPECT_GT(metrics.tmHeight, -request.height);  // room for accents and descenders
    } else {
        EXPECT_EQ(metrics.tmHeight, request.height);
        EXPECT_GT(metrics.tmInternalLeading, 0);
    }
    // These checks hold for every case: ascent plus descent is the cell, there is never external
    // leading, and a text extent is one cell high.
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    EXPECT_GT(metrics.tmDescent, 0);
    EXPECT_EQ(metrics.tmExternalLeading, 0);
    EXPECT_GT(metrics.tmAveCharWidth, 0);
    EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
    EXPECT_EQ(text_test::text_extent(canvas.dc(), "Hg").cy, metrics.tmHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, HeightRules,
    ::testing::Values(HeightCase{"DejaVu Sans", -11}, HeightCase{"DejaVu Sans", -20},
                      HeightCase{"DejaVu Sans", 20}, HeightCase{"DejaVu Sans", 37},
                      HeightCase{"Liberation Sans", -13}, HeightCase{"Liberation Sans", 24}));

// Two known faces at two sizes each way, worked out from their OS/2 tables:
// Liberation Sans has 2048 units per em, usWinAscent 1854 and usWinDescent 434;
// DejaVu Sans 2048, 1901 and 483. An em of n pixels (negative lfHeight) scales
// each of ascent and descent and rounds it to the nearest pixel; a positive
// lfHeight is the whole cell, shared out in the same proportion. TextOutA at
// (0, 0) puts the cell's top on row 0, so 'H' ends on the row above tmAscent.
struct KnownFaceCase {
    const char* face;
    int lfHeight;
    LONG height, ascent, descent, internalLeading;
};

TEST(FontHeights, KnownFacesGetThePlatformsMetricsAndBaseline) {
    // Worked for Liberation Sans at -13: 13 * 1854 / 2048 = 11.77 rounds to an ascent of 12, and
    // 13 * 434 / 2048 = 2.75 rounds to 3, so the height is 15 and the internal leading is 15 - 13
    // = 2. At +20 the em of 17.9 rounds to 18, leaving a leading of 2.
    const KnownFaceCase cases[] = {
        {"Liberation Sans", -13, 15, 12, 3, 2},  // 11.77 and 2.75
        {"Liberation Sans", -20, 22, 18, 4, 2},  // 18.11 and 4.24
        {"Liberation Sans", 20, 20, 16, 4, 2},   // 20 * 1854 / 2288 = 16.2; em 17.9
        {"DejaVu Sans", -11, 13, 10, 3, 2},      // 10.21 and 2.59
        {"DejaVu Sans", -20, 24, 19, 5, 4},      // 18.56 and 4.72
        {"DejaVu Sans", 24, 24, 19, 5, 3},       // 24 * 1901 / 2384 = 19.1; em 20.6
    };
    for (const KnownFaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.lfHeight));
        gdi_test::MemoryCanvas canvas(60, 60, RGB(0, 0, 0));
        FontRequest request;
        request.face = c.face;
        request.height = c.lfHeight;
        // With 1-bit rendering, edge pixels are not partly covered, so the ink box gives the
        // glyph's rows exactly.
        request.quality = NONANTIALIASED_QUALITY;
        SelectedFont font(canvas.dc(), request);
        const TEXTMETRICA metrics = metrics_of(canvas.dc());
        EXPECT_EQ(metrics.tmHeight, c.height);
        EXPECT_EQ(metrics.tmAscent, c.ascent);
        EXPECT_EQ(metrics.tmDescent, c.descent);
        EXPECT_EQ(metrics.tmInternalLeading, c.internalLeading);

        SetTextColor(canvas.dc(), RGB(255, 255, 255));
        SetBkColor(canvas.dc(), RGB(0, 0, 0));
        ASSERT_TRUE(TextOutA(canvas.dc(), 0, 0, "H", 1));
        const RECT ink = text_test::ink_box(canvas.pixels(), RGB(0, 0, 0));
        EXPECT_EQ(ink.bottom, c.ascent) << "the row below H's feet is the baseline";
        // H must span more than half the ascent, so the box found is the glyph and not a stray
        // pixel.
        EXPECT_GT(ink.bottom - ink.top, c.ascent / 2);
    }
}

// The widest character is the face's whole bounding box at the em size, rounded:
// DejaVu Sans's box spans 5763 of its 2048 units per em (5763 * 16 / 2048 = 45.02;
// at a 20-pixel cell the em is 17, 47.8), its bold face's 6235, Liberation Sans's
// 2567 (20.05; at a 20-pixel cell the em is 18, 22.56), Liberation Mono's 1297,
// as wide as its advance. The character bytes follow the OS/2 table's first
// character, 32 for DejaVu Sans and 33 for the Liberation faces, whose own
// default (0) and break (32) characters are not reported.
TEST(FontMetrics, KnownFacesReportTheirBoundingBoxAndOs2CharacterBytes) {
    struct Case {
        const char* face;
        int lfHeight;
        int weight;
        LONG widest;
        int first, last, defaultCharacter, breakCharacter;
    };
    // Worked widths: 5763 * 64 / 2048 = 180.09 gives 180, the bold 6235 * 16 / 2048 = 48.7 gives
    // 49, and Liberation Mono's 1297 * 16 / 2048 = 10.13 gives 10. In each row the first byte is
    // two below the OS/2 first character, with the default and break bytes one and two above it.
    const Case cases[] = {
        {"DejaVu Sans", -16, FW_NORMAL, 45, 30, 255, 31, 32},
        {"DejaVu Sans", 20, FW_NORMAL, 48, 30, 255, 31, 32},
        {"DejaVu Sans", -64, FW_NORMAL, 180, 30, 255, 31, 32},
        {"DejaVu Sans", -16, FW_BOLD, 49, 30, 255, 31, 32},
        {"Liberation Sans", -16, FW_NORMAL, 20, 31, 255, 32, 33},
        {"Liberation Sans", 20, FW_NORMAL, 23, 31, 255, 32, 33},
        {"Liberation Mono", -16, FW_NORMAL, 10, 31, 255, 32, 33},
    };
    // One canvas serves every case, and each SelectedFont releases its font at the end of its
    // iteration.
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.lfHeight) + " weight " +
                     std::to_string(c.weight));
        FontRequest request;
        request.face = c.face;
        request.height = c.lfHeight;
        request.weight = c.weight;
        SelectedFont font(canvas.dc(), request);
        const TEXTMETRICA metrics = metrics_of(canvas.dc());
        EXPECT_EQ(metrics.tmMaxCharWidth, c.widest);
        EXPECT_EQ(metrics.tmFirstChar, c.first);
        EXPECT_EQ(metrics.tmLastChar, c.last);
        EXPECT_EQ(metrics.tmDefaultChar, c.defaultCharacter);
        EXPECT_EQ(metrics.tmBreakChar, c.breakCharacter);
    }
}

TEST(FontHeights, ZeroGivesTheEnginesDefaultSize) {
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    FontRequest request;
    request.height = 0;
    SelectedFont font(canvas.dc(), request);
    // The engine is opened directly with the same face and a zero height, and its cell height is
    // what the zero-height LOGFONT must give.
    fontengine::FontSpec spec;
    spec.face = "DejaVu Sans";
    spec.height = 0;
    spec.antialias = true;
    const auto engine = fontengine::Font::open(spec, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(metrics_of(canvas.dc()).tmHeight, engine->cellHeight());
    EXPECT_GE(metrics_of(canvas.dc()).tmHeight, 10);
}

TEST(FontHeights, WidthZeroKeepsTheAspectAndAWidthStretches) {
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    FontRequest natural;
    LONG naturalAverage = 0;
    LONG naturalExtent = 0;
    {
        SelectedFont font(canvas.dc(), natural);
        naturalAverage = metrics_of(canvas.dc()).tmAveCharWidth;
        naturalExtent = text_test::text_extent(canvas.dc(), "MMMM").cx;
    }
    FontRequest wide = natural;
    // A width twice the natural average must come back as exactly that average, and must widen
    // "MMMM" by more than half.
    wide.width = naturalAverage * 2;
    SelectedFont font(canvas.dc(), wide);
    EXPECT_EQ(metrics_of(canvas.dc()).tmAveCharWidth, naturalAverage * 2);
    EXPECT_GT(text_test::text_extent(canvas.dc(), "MMMM").cx, naturalExtent * 3 / 2);
    // The lambda selects a fresh natural font, reads its height, then restores the stretched font
    // and deletes its own. Either evaluation order of EXPECT_EQ's arguments therefore sees the
    // stretched font for the left side.
    EXPECT_EQ(metrics_of(canvas.dc()).tmHeight, [&] {
        HFONT plain = text_test::create_font(natural);
        HGDIOBJ old = SelectObject(canvas.dc(), plain);
        const LONG height = metrics_of(canvas.dc()).tmHeight;
        SelectObject(canvas.dc(), old);
        DeleteObject(plain);
        return height;
    }());
}

TEST(FontStyles, MetricsReportWeightAndStyles) {
    struct Case {
        int weight;
        bool italic, underline, strikeOut;
        LONG expectedWeight;
    };
    // FW_DONTCARE is reported as FW_NORMAL, and every other weight as requested. The style flags
    // are compared only as zero or nonzero.
    const Case cases[] = {{FW_DONTCARE, false, false, false, FW_NORMAL},
                          {FW_BOLD, false, false, false, FW_BOLD},
                          {FW_NORMAL, true, false, false, FW_NORMAL},
                          {FW_LIGHT, false, true, true, FW_LIGHT}};
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    for (const Case& c : cases) {
        FontRequest request;
        request.weight = c.weight;
        request.italic = c.italic;
        request.underline = c.underline;
        request.strikeOut = c.strikeOut;
        SelectedFont font(canvas.dc(), request);
        const TEXTMETRICA metrics = metrics_of(canvas.dc());
        EXPECT_EQ(metrics.tmWeight, c.expectedWeight) << "weight " << c.weight;
        EXPECT_EQ(metrics.tmItalic != 0, c.italic);
        EXPECT_EQ(metrics.tmUnderlined != 0, c.underline);
        EXPECT_EQ(metrics.tmStruckOut != 0, c.strikeOut);
    }
}

TEST(FontFaces, GetTextFaceNamesTheFaceActuallyUsed) {
    struct Case {
        const char* requested;
        std::string expected;
    };
    // An empty name and an unopenable path both fall back to DejaVu Sans. An unknown family name
    // takes whatever fontconfig substitutes.
    const Case cases[] = {
        {"DejaVu Sans", "DejaVu Sans"},
        {"Liberation Sans", "Liberation Sans"},
        {"", "DejaVu Sans"},  // no face named: the default face
        {"Qk No Such Face", fontconfig_choice("Qk No Such Face")},
        // Cannot be opened at all: the font still works, with the default face.
        {"/no/such/folder/font.ttf", "DejaVu Sans"},
    };
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    for (const Case& c : cases) {
        FontRequest request;
        request.face = c.requested;
        SelectedFont font(canvas.dc(), request);
        ASSERT_NE(font.font(), nullptr) << c.requested;
        // A non-empty expectation keeps an empty face_of result from passing by matching an empty
        // string.
        EXPECT_FALSE(c.expected.empty());
        EXPECT_EQ(face_of(canvas.dc()), c.expected) << "requested '" << c.requested << "'";
        EXPECT_GT(text_test::text_extent(canvas.dc(), "x").cx, 0) << c.requested;
    }
    // This confirms the unknown-name case really goes through substitution rather than echoing the
    // name back.
    EXPECT_NE(fontconfig_choice("Qk No Such Face"), "Qk No Such Face");
}

TEST(FontFaces, GetTextFaceFollowsTheBufferRules) {
    gdi_test::MemoryCanvas canvas(8, 8, 0);  // the system font: "DejaVu Sans"
    const int length = static_cast<int>(std::strlen("DejaVu Sans"));
    // A null buffer with count 0 asks for the size needed, which is the name plus its terminating
    // zero.
    EXPECT_EQ(GetTextFaceA(canvas.dc(), 0, nullptr), length + 1);
    struct Case {
        int count;
        int returned;
        const char* text;
    };
    // A count of n copies at most n - 1 characters plus the zero and returns the number copied:
    // count 5 gives "Deja" and 4, and count 1 gives "" and 0.
    const Case cases[] = {{64, length, "DejaVu Sans"},
                          {length + 1, length, "DejaVu Sans"},
                          {length, length - 1, "DejaVu San"},
                          {5, 4, "Deja"},
                          {1, 0, ""}};
    for (const Case& c : cases) {
        char buffer[64];
        // Filling with '#' makes any byte written past the terminator visible. buffer[returned +
        // 1] is the first byte after that zero.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetTextFaceA(canvas.dc(), c.count, buffer), c.returned) << c.count;
        EXPECT_STREQ(buffer, c.text) << c.count;
        EXPECT_EQ(buffer[c.returned + 1], '#') << "wrote past the zero, count " << c.count;
    }
    // A non-null buffer with count 0 gets nothing written and returns 0.
    char untouched[4] = {'a', 'b', 'c', '\0'};
    EXPECT_EQ(GetTextFaceA(canvas.dc(), 0, untouched), 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST(FontObjects, GetObjectGivesTheLogfontAsCreated) {
    LOGFONTA request{};
    request.lfHeight = -17;
    request.lfWeight = FW_SEMIBOLD;
    request.lfItalic = 1;
    request.lfQuality = NONANTIALIASED_QUALITY;
    std::strcpy(request.lfFaceName, "Liberation Sans");
    HFONT font = CreateFontIndirectA(&request);
    ASSERT_NE(font, nullptr);
    // Passing a null buffer returns the full LOGFONTA size. The full copy must match the request
    // byte for byte, including its zeroed fields.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    LOGFONTA described{};
    EXPECT_EQ(GetObjectA(font, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(std::memcmp(&described, &request, sizeof request), 0);
    // A buffer smaller than LOGFONTA gets only the leading bytes, here lfHeight, the structure's
    // first field.
    LONG height = 0;
    EXPECT_EQ(GetObjectA(font, sizeof height, &height), static_cast<int>(sizeof height));
    EXPECT_EQ(height, -17);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectA(font, sizeof described, &described), 0);

    LOGFONTA gui{};
    EXPECT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui),
              static_cast<int>(sizeof gui));
    EXPECT_STREQ(gui.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(gui.lfHeight, -11);
    EXPECT_NE(gui.lfQuality, NONANTIALIASED_QUALITY);
}

TEST(FontObjects, OverlongFaceNamesAreCutAtTheFieldSize) {
    const std::string longName(100, 'Q');
    // A 100-character name keeps only LF_FACESIZE - 1 characters, leaving room for the terminating
    // zero.
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, longName.c_str());
    ASSERT_NE(font, nullptr);
    LOGFONTA described{};
    GetObjectA(font, sizeof described, &described);
    EXPECT_EQ(std::string(described.lfFaceName), std::string(LF_FACESIZE - 1, 'Q'));
    EXPECT_TRUE(DeleteObject(font));
}

TEST(FontObjects, CountedDeletedOnlyWhenNotSelectedAndStaleAfterwards) {
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    // The live count rises by one for each font created and falls back only when DeleteObject
    // succeeds.
    const std::size_t before = winapi::gdi_live_object_count();
    HFONT font = text_test::create_font(FontRequest{});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(winapi::gdi_live_object_count(), before + 1);

    // The first selection returns the DC's stock SYSTEM_FONT. Selecting that back later returns
    // the font, which is what makes its deletion possible.
    const HGDIOBJ system = SelectObject(canvas.dc(), font);
    EXPECT_EQ(system, GetStockObject(SYSTEM_FONT));
    EXPECT_FALSE(DeleteObject(font)) << "a selected font was deleted";
    EXPECT_EQ(SelectObject(canvas.dc(), system), font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(winapi::gdi_live_object_count(), before);

    // Stale now: every use fails the platform's way.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(SelectObject(canvas.dc(), font), nullptr);
    EXPECT_EQ(winapi::font_engine_of(font), nullptr);
    EXPECT_EQ(face_of(canvas.dc()), "DejaVu Sans");

    // Stock fonts are never deleted.
    EXPECT_TRUE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_NE(winapi::font_engine_of(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))),
              nullptr);
    EXPECT_EQ(winapi::default_gui_font(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(winapi::font_engine_of(nullptr), winapi::font_engine_of(winapi::default_gui_font()));
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(FontObjects, TheSameRequestSharesOneEngineFont) {
    FontRequest request;
    request.height = -23;
    // Two handles from one request are distinct objects sharing one engine font. Changing only the
    // quality makes a different engine font.
    HFONT first = text_test::create_font(request);
    HFONT second = text_test::create_font(request);
    EXPECT_NE(first, second);
    EXPECT_EQ(winapi::font_engine_of(first), winapi::font_engine_of(second));
    request.quality = NONANTIALIASED_QUALITY;
    HFONT mono = text_test::create_font(request);
    EXPECT_NE(winapi::font_engine_of(first), winapi::font_engine_of(mono));
    for (HFONT font : {first, second, mono}) {
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST(FontObjects, TextCallsWithBadHandlesFail) {
    HDC stale = CreateCompatibleDC(nullptr);
    ASSERT_NE(stale, nullptr);
    DeleteDC(stale);
    // The DCs tried are null, deleted, and a made-up value. Every text call must fail on each of
    // them without drawing.
    const HDC bogus = reinterpret_cast<HDC>(std::uintptr_t{0x7777});
    for (HDC dc : {HDC{nullptr}, stale, bogus}) {
        TEXTMETRICA metrics{};
        SIZE size{};
        RECT rect{0, 0, 10, 10};
        char face[8] = {};
        EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
        EXPECT_FALSE(GetTextMetricsA(dc, &metrics));
        EXPECT_FALSE(GetTextExtentPoint32A(dc, "x", 1, &size));
        EXPECT_EQ(GetTextFaceA(dc, sizeof face, face), 0);
        EXPECT_EQ(DrawTextA(dc, "x", 1, &rect, DT_LEFT), 0);
    }
    gdi_test::MemoryCanvas canvas(8, 8, 0);
    // Selecting a made-up object fails with null, and null output pointers make the metric and
    // extent calls fail.
    EXPECT_EQ(SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(std::uintptr_t{0x7778})),
              nullptr);
    EXPECT_FALSE(GetTextMetricsA(canvas.dc(), nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "x", 1, nullptr));
}

}  // namespace
