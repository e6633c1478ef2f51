// DrawTextA as small tables: alignment, wrapping, line feeds, measuring, prefix
// marks and the end ellipsis, each checked against TextOutA of the lines expected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "text_test_support.h"

namespace {

using text_test::FontRequest;
using text_test::SelectedFont;

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 128);
constexpr COLORREF kCell = RGB(255, 255, 160);
// The canvas size in pixels; reset() loads a blank surface of this size into both canvases.
constexpr int kWidth = 220;
constexpr int kHeight = 120;

// Two canvases with the same font and colours: DrawTextA draws on one, the
// expected lines go on the other with TextOutA.
class TextInRect : public ::testing::Test {
  protected:
    // Members are built before this body runs, so both fonts are already selected when the metrics
    // are read. cell_, the line height of that font, is the step between lines in every expected
    // drawing below.
    TextInRect() {
        for (HDC dc : {actual_.dc(), expected_.dc()}) {
            SetTextColor(dc, kInk);
            SetBkColor(dc, kCell);
        }
        TEXTMETRICA metrics{};
        GetTextMetricsA(actual_.dc(), &metrics);
        cell_ = metrics.tmHeight;
    }

    // Measured on actual_ only, since both canvases select the same FontRequest and so give the
    // same widths.
    int width_of(const std::string& text) { return text_test::text_extent(actual_.dc(), text).cx; }

    ::testing::AssertionResult same(const std::string& name) {
        return gdi_test::same_pixels(actual_.pixels(), expected_.pixels(), name);
    }

    // Each table case starts from plain paper on both canvases, so one case's drawing cannot leak
    // into the next comparison.
    void reset() {
        const winapi::Surface blank(kWidth, kHeight, kPaper);
        actual_.load(blank);
        expected_.load(blank);
    }

    // Declaration order matters: the canvases must exist before the SelectedFont members take
    // their dc(), and cell_ comes last because the constructor body fills it.
    gdi_test::MemoryCanvas actual_{kWidth, kHeight, kPaper};
    gdi_test::MemoryCanvas expected_{kWidth, kHeight, kPaper};
    SelectedFont actualFont_{actual_.dc(), FontRequest{}};
    SelectedFont expectedFont_{expected_.dc(), FontRequest{}};
    int cell_ = 0;
};

// The rectangle is 190 wide and 92 high, so a centred line starts at 10 + (190 - width) / 2 and a
// vertically centred one at 8 + (92 - cell_) / 2.
TEST_F(TextInRect, SingleLineAlignment) {
    const RECT rect{10, 8, 200, 100};
    const std::string text = "Align me";
    const int width = width_of(text);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    struct Case {
        UINT format;
        int x;
        int y;
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, 10, 8},
        {DT_CENTER | DT_SINGLELINE, 10 + (w - width) / 2, 8},
        {DT_RIGHT | DT_SINGLELINE, 200 - width, 8},
        {DT_LEFT | DT_VCENTER | DT_SINGLELINE, 10, 8 + (h - cell_) / 2},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 10 + (w - width) / 2, 8 + (h - cell_) / 2},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 200 - width, 100 - cell_},
        // Without DT_SINGLELINE the vertical flags do nothing, as on the platform.
        {DT_LEFT | DT_VCENTER, 10, 8},
    };
    // The expected return is the text's offset below the rectangle's top plus one line: for
    // DT_BOTTOM that is 100 - cell_ - 8 + cell_ = 92, the whole height.
    for (const Case& c : cases) {
        reset();
        RECT r = rect;
        const int returned = DrawTextA(actual_.dc(), text.c_str(), -1, &r, c.format);
        EXPECT_EQ(returned, c.y - rect.top + cell_) << "format " << c.format;
        TextOutA(expected_.dc(), c.x, c.y, text.c_str(), static_cast<int>(text.size()));
        EXPECT_TRUE(same("align_" + std::to_string(c.format)));
    }
}

// spaceEnded counts the leading lines whose measured width includes the break space. For "one two
// three" in the width of "one tw", the spaces after "one" and "two" both fit, so the widest line
// is the widest of "one ", "two " and "three".
TEST_F(TextInRect, WrapsAtSpacesBreaksLongWordsAndHonoursLineFeeds) {
    struct Case {
        const char* text;
        UINT format;
        const char* widthOf;  // the rectangle is exactly as wide as this text
        // The first lines that broke at a space that fits: measuring counts that space.
        std::size_t spaceEnded;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", DT_WORDBREAK, "one two", 0, {"one two", "three"}},
        {"one two three", DT_WORDBREAK, "one tw", 2, {"one", "two", "three"}},
        {"one  two", DT_WORDBREAK, "one", 0, {"one", "two"}},
        {"abcdefgh", DT_WORDBREAK, "abc", 0, {"abc", "def", "gh"}},
        {"ab cdefghij", DT_WORDBREAK, "abcd", 1, {"ab", "cdef", "ghij"}},
        {"a\nb c", DT_WORDBREAK, "a wide line of text", 0, {"a", "b c"}},
        {"a\r\nb\rc", 0, "a", 0, {"a", "b", "c"}},
        {"x\n\ny", 0, "x", 0, {"x", "", "y"}},
        {"one two three", 0, "one", 0, {"one two three"}},  // no wrapping without DT_WORDBREAK
        {"a\nb", DT_SINGLELINE, "a wide line", 0, {"ab"}},
        // Multi-byte characters and an invalid byte keep their bytes across the break.
        {"\xE2\x82\xAC\xFF \xC3\xA9",
         DT_WORDBREAK,
         "\xE2\x82\xAC\xFF",
         0,
         {"\xE2\x82\xAC\xFF", "\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        reset();
        // The rectangle is exactly as wide as widthOf and starts at (4, 3), so the measured right
        // edge is 4 plus the widest expected line.
        const RECT rect{4, 3, 4 + width_of(c.widthOf), 110};
        int widest = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            widest = std::max(widest, width_of(c.lines[i] + (i < c.spaceEnded ? " " : "")));
        }
        // Each expected line, including an empty one such as the middle of "x\n\ny", takes one
        // cell_ of height.
        const int height = cell_ * static_cast<int>(c.lines.size());
        // The DT_CALCRECT pass keeps left and top and moves right and bottom to fit the text. It
        // must leave every pixel as paper, which the check after it confirms.
        RECT measured = rect;
        EXPECT_EQ(DrawTextA(actual_.dc(), c.text, -1, &measured, c.format | DT_CALCRECT), height)
            << c.text;
        EXPECT_EQ(measured.left, rect.left);
        EXPECT_EQ(measured.top, rect.top);
        EXPECT_EQ(measured.right, rect.left + widest) << c.text;
        EXPECT_EQ(measured.bottom, rect.top + height) << c.text;
        EXPECT_EQ(text_test::pixels_not(actual_.pixels(), kPaper), 0) << "DT_CALCRECT drew";

        // DT_NOCLIP lets lines wider than the rectangle show in full, as with "one two three" in
        // the width of "one". The expected lines are drawn opaque and left-aligned, one cell_
        // apart.
        RECT drawn = rect;
        EXPECT_EQ(DrawTextA(actual_.dc(), c.text, -1, &drawn, c.format | DT_NOCLIP), height);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            TextOutA(expected_.dc(), rect.left, rect.top + cell_ * static_cast<int>(i),
                     c.lines[i].data(), static_cast<int>(c.lines[i].size()));
        }
        // &c - cases is the case's index in the table and names its failure image.
        EXPECT_TRUE(same("wrap_" + std::to_string(&c - cases))) << c.text;
    }
}

// The underlined font is separate from both canvases' own fonts. Pieces marked true are drawn with
// it and the others with the expected canvas's regular font.
TEST_F(TextInRect, PrefixMarksUnderlineTheNextCharacter) {
    FontRequest underlinedRequest;
    underlinedRequest.underline = true;
    HFONT underlined = text_test::create_font(underlinedRequest);
    HFONT regular = expectedFont_.font();
    struct Piece {
        std::string text;
        bool underline;
    };
    struct Case {
        const char* text;
        UINT format;
        std::vector<Piece> pieces;
    };
    // "&&" shows a single &, and a trailing & is dropped. DT_NOPREFIX keeps the & as text, and
    // DT_HIDEPREFIX removes the mark without underlining anything.
    const Case cases[] = {
        {"&File", 0, {{"F", true}, {"ile", false}}},
        {"Save &as", 0, {{"Save ", false}, {"a", true}, {"s", false}}},
        {"a&&b", 0, {{"a&b", false}}},
        {"end&", 0, {{"end", false}}},
        {"&File", DT_NOPREFIX, {{"&File", false}}},
        {"&File", DT_HIDEPREFIX, {{"File", false}}},
    };
    for (const Case& c : cases) {
        reset();
        RECT rect{6, 5, 200, 60};
        EXPECT_EQ(DrawTextA(actual_.dc(), c.text, -1, &rect, c.format | DT_SINGLELINE), cell_);
        // Cells first, then the pieces over them, as one opaque line.
        std::string shown;
        for (const Piece& piece : c.pieces) {
            shown += piece.text;
        }
        // Filling the cells once and drawing the pieces transparently gives one unbroken
        // background under all the pieces.
        const RECT cells{6, 5, 6 + width_of(shown), 5 + cell_};
        HBRUSH cellBrush = CreateSolidBrush(kCell);
        FillRect(expected_.dc(), &cells, cellBrush);
        DeleteObject(cellBrush);
        SetBkMode(expected_.dc(), TRANSPARENT);
        // Each piece advances x by its width in the regular font on actual_. For "Save &as", that
        // puts "a" at 6 plus the width of "Save ".
        int x = 6;
        for (const Piece& piece : c.pieces) {
            // The previous font is put back after each piece, so expectedFont_ is still selected
            // for the next case and for width_of.
            HGDIOBJ previous = SelectObject(expected_.dc(), piece.underline ? underlined : regular);
            TextOutA(expected_.dc(), x, 5, piece.text.data(), static_cast<int>(piece.text.size()));
            SelectObject(expected_.dc(), previous);
            x += width_of(piece.text);
        }
        // Opaque mode is restored so the next case's reset starts with the same DC state as the
        // fixture gave.
        SetBkMode(expected_.dc(), OPAQUE);
        EXPECT_TRUE(same("prefix_" + std::to_string(&c - cases))) << c.text;
    }
    DeleteObject(underlined);
}

TEST_F(TextInRect, EndEllipsisCutsTheLineToFit) {
    const std::string text = "Hello wonderful world";
    // The rectangle is exactly as wide as "Hello...", so the cut leaves "Hello" and the three
    // dots.
    RECT rect{2, 2, 2 + width_of("Hello..."), 40};
    DrawTextA(actual_.dc(), text.c_str(), -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    TextOutA(expected_.dc(), 2, 2, "Hello...", 8);
    EXPECT_TRUE(same("ellipsis"));

    reset();  // text that fits is left alone
    RECT wide{2, 2, 210, 40};
    DrawTextA(actual_.dc(), "Hi", -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
    TextOutA(expected_.dc(), 2, 2, "Hi", 2);
    EXPECT_TRUE(same("no_ellipsis"));
}

TEST_F(TextInRect, ClipsToTheRectangleUnlessNoclip) {
    const std::string text = "Far too long for the box";
    // The rectangle is 40 wide and one line high. The opaque cell background marks every pixel the
    // line covers, so the ink box's sides show exactly where clipping cut it.
    RECT rect{20, 10, 60, 10 + cell_};
    DrawTextA(actual_.dc(), text.c_str(), -1, &rect, DT_SINGLELINE);
    const RECT box = text_test::ink_box(actual_.pixels(), kPaper);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.right, 60);

    reset();
    // With DT_NOCLIP, the result equals TextOutA at the rectangle's top-left with the whole text.
    DrawTextA(actual_.dc(), text.c_str(), -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    TextOutA(expected_.dc(), 20, 10, text.data(), static_cast<int>(text.size()));
    EXPECT_TRUE(same("noclip"));
}

// A missing rectangle, missing text, a negative length other than -1, and empty text by either -1
// or 0 each return 0 and draw nothing.
TEST_F(TextInRect, BadInputDrawsNothing) {
    RECT rect{0, 0, 100, 40};
    EXPECT_EQ(DrawTextA(actual_.dc(), "abc", 3, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(actual_.dc(), nullptr, 3, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(actual_.dc(), "abc", -5, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(actual_.dc(), "", -1, &rect, 0), 0);
    EXPECT_EQ(DrawTextA(actual_.dc(), "abc", 0, &rect, 0), 0);
    EXPECT_EQ(text_test::pixels_not(actual_.pixels(), kPaper), 0);
    RECT measured{5, 5, 100, 40};
    // Measured, empty text keeps the rectangle empty but answers with a line's height.
    EXPECT_EQ(DrawTextA(actual_.dc(), "", 0, &measured, DT_CALCRECT), cell_);
    EXPECT_EQ(measured.right, 5);
    EXPECT_EQ(measured.bottom, 5);
    // Only the given bytes count.
    EXPECT_EQ(DrawTextA(actual_.dc(), "ab\ncd", 2, &rect, 0), cell_);
}

}  // namespace
