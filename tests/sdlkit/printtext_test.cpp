// SDL_printtextf's layout rules on small hand-drawn fonts, checked pixel by
// pixel on a 32-bit surface whose pixel values equal the colour values.
#include "printtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 3;
constexpr int kCanvasWidth = 12;
constexpr int kCanvasHeight = 8;
constexpr int kTransparent = 0x00123456;
constexpr Uint32 kUntouched = 0xEEEEEEEEu;

// Glyph art: '.' is the transparent value; letters are colours. 'H' differs
// from the transparent value only in bits 24-31, so it is drawn as 0x123456.
int art_value(char cell) {
    switch (cell) {
        case 'X':
            return 0x0000FF;
        case 'Y':
            return 0x00FF00;
        case 'Z':
            return 0xFF0000;
        case 'H':
            return kTransparent | 0x7F000000;
        default:
            return kTransparent;
    }
}

// Canvas art: '.' untouched, letters as in art_value, 'H' as its low 24 bits.
char canvas_cell(Uint32 pixel) {
    switch (pixel) {
        case kUntouched:
            return '.';
        case 0x0000FF:
            return 'X';
        case 0x00FF00:
            return 'Y';
        case 0xFF0000:
            return 'Z';
        case 0x123456:
            return 'H';
        default:
            return '?';
    }
}

struct GlyphArt {
    unsigned char code;
    const char* rows[kGlyphHeight];
};

// 'a': rightmost drawn column 1, lowest drawn row 1. 'b': column 2, row 2.
// 'c' mixes colours and the high-bit value. ' ' draws nothing.
const GlyphArt kGlyphs[] = {
    {'a', {"X..", "XX.", "..."}},  {'b', {".Y.", ".Y.", ".YY"}}, {'c', {"XHY", "...", "Y.."}},
    {'\t', {"Z..", "...", "..."}}, {127, {"..Z", "...", "..."}},
};

class PrintTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        init_font(&font_, kGlyphWidth, kGlyphHeight, kTransparent);
        font_.transparent = kTransparent;
        for (const GlyphArt& glyph : kGlyphs) {
            for (int y = 0; y < kGlyphHeight; ++y) {
                for (int x = 0; x < kGlyphWidth; ++x) {
                    font_.glyphs[glyph.code][x][y] = art_value(glyph.rows[y][x]);
                }
            }
        }
        make_canvas(kCanvasWidth, kCanvasHeight);
    }
    void TearDown() override {
        free_font(&font_);
        SDL_FreeSurface(window_.screen);
    }

    void make_canvas(int width, int height) {
        if (window_.screen != nullptr) {
            SDL_FreeSurface(window_.screen);
        }
        window_.screen =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x0000FF, 0x00FF00, 0xFF0000, 0);
        ASSERT_NE(window_.screen, nullptr);
        SDL_FillRect(window_.screen, nullptr, kUntouched);
    }

    Uint32 pixel(int x, int y) const {
        return static_cast<const Uint32*>(
            window_.screen->pixels)[y * window_.screen->pitch / 4 + x];
    }

    std::vector<std::string> canvas() const {
        std::vector<std::string> rows;
        for (int y = 0; y < window_.screen->h; ++y) {
            std::string row;
            for (int x = 0; x < window_.screen->w; ++x) {
                row += canvas_cell(pixel(x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }

    qkFont font_{};
    qkHwnd window_{};
};

// A canvas picture from its top rows: the rows below them must be untouched.
std::vector<std::string> picture(std::vector<std::string> topRows) {
    while (topRows.size() < static_cast<std::size_t>(kCanvasHeight)) {
        topRows.emplace_back(kCanvasWidth, '.');
    }
    return topRows;
}

// `expected` lists the canvas from the top down to the last row with ink.
struct LayoutCase {
    const char* name;
    const char* text;
    int x, y;
    std::vector<std::string> expected;
};

// clang-format off
const LayoutCase kLayoutCases[] = {
    {"SameGlyphsOverlapByOneColumn", "aa", 0, 0,
     {"XX..........",
      "XXX........."}},
    {"SpaceMovesByTheLastAdvance", "a a", 1, 0,
     {".X.X........",
      ".XXXX......."}},
    {"LeadingSpaceDoesNotMove", " a", 2, 1,
     {"............",
      "..X.........",
      "..XX........"}},
    {"LeadingNewlineDoesNotMoveDown", "\n\na", 4, 2,
     {"............",
      "............",
      "....X.......",
      "....XX......"}},
    {"NewlineMovesByTheLargestRowSoFarAndNeverShrinks", "b\na\na", 5, 0,
     {"......Y.....",
      "......Y.....",
      ".....XYY....",
      ".....XX.....",
      ".....X......",
      ".....XX....."}},
    {"LineHeightGrowsLineByLine", "a\nb\na", 0, 0,
     {"X...........",
      "XY..........",
      ".Y..........",
      "XYY.........",
      "XX.........."}},
    {"HighBitsDrawTheLowBitsColourAndMixedColoursMapEach", "cc", 0, 0,
     {"XHXHY.......",
      "............",
      "Y.Y........."}},
    {"TabAndCode127AreDrawnAsGlyphs", "a\t\x7f", 0, 0,
     {"XZ.Z........",
      "XX.........."}},
    {"CodesAbove127AreSkipped", "a\xC8\xFF\x80" "a", 0, 0,
     {"XX..........",
      "XXX........."}},
    {"PixelsOutsideTheSurfaceAreDropped", "ab", -1, 6,
     {"............",
      "............",
      "............",
      "............",
      "............",
      "............",
      ".Y..........",
      "XY.........."}},
};
// clang-format on

TEST_F(PrintTextTest, LayoutRules) {
    for (const LayoutCase& layout : kLayoutCases) {
        SCOPED_TRACE(layout.name);
        SDL_FillRect(window_.screen, nullptr, kUntouched);
        SDL_printtextf(&font_, &window_, layout.x, layout.y, "%s", layout.text);
        EXPECT_EQ(canvas(), picture(layout.expected));
    }
}

TEST_F(PrintTextTest, EveryCallStartsAfresh) {
    SDL_printtextf(&font_, &window_, 0, 0, "b");  // leaves advance 2 and line height 2 behind
    SDL_printtextf(&font_, &window_, 6, 3, "\n a");
    // clang-format off
    const std::vector<std::string> expected = picture({
        ".Y..........",
        ".Y..........",
        ".YY.........",
        "......X.....",
        "......XX...."});
    // clang-format on
    EXPECT_EQ(canvas(), expected);
}

TEST_F(PrintTextTest, FormatsItsArgumentsPrintfStyle) {
    SDL_printtextf(&font_, &window_, 0, 0, "%c%s%.0d", 'a', "b", 0);
    // clang-format off
    const std::vector<std::string> expected = picture({
        "X.Y.........",
        "XXY.........",
        "..YY........"});
    // clang-format on
    EXPECT_EQ(canvas(), expected);
}

TEST_F(PrintTextTest, AFontWithoutWidthOrHeightDrawsNothing) {
    for (const auto& [width, height] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}}) {
        init_font(&font_, width, height, 0x0000FF);  // every value drawable, were there any
        SDL_printtextf(&font_, &window_, 1, 1, "ab\nab");
        EXPECT_EQ(canvas(), std::vector<std::string>(kCanvasHeight, "............"))
            << width << "x" << height;
    }
    free_font(&font_);  // the empty font: no glyph storage at all
    SDL_printtextf(&font_, &window_, 1, 1, "ab\nab");
    EXPECT_EQ(canvas(), std::vector<std::string>(kCanvasHeight, "............"));
}

TEST_F(PrintTextTest, TextIsCutAt4999Characters) {
    // 'a' moves the pen one column, so the k-th character covers columns k-1 and k.
    constexpr int kLimit = kPrintTextBufferBytes - 1;
    make_canvas(kLimit + 10, 2);
    const std::string text(kLimit + 6, 'a');
    SDL_printtextf(&font_, &window_, 0, 0, "%s", text.c_str());
    EXPECT_EQ(pixel(kLimit, 1), 0x0000FFu) << "last character kept";
    EXPECT_EQ(pixel(kLimit + 1, 1), kUntouched) << "characters beyond the buffer dropped";
}

TEST_F(PrintTextTest, ColoursFollowTheSurfaceFormat) {
    // A 16-bit 5-6-5 surface, as SDL grants the demo window.
    SDL_FreeSurface(window_.screen);
    window_.screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(window_.screen, nullptr);
    SDL_FillRect(window_.screen, nullptr, 0);
    SDL_printtextf(&font_, &window_, 0, 0, "c");
    const auto at = [this](int x, int y) {
        return static_cast<const Uint16*>(
            window_.screen->pixels)[y * window_.screen->pitch / 2 + x];
    };
    const SDL_PixelFormat* format = window_.screen->format;
    EXPECT_EQ(at(0, 0), SDL_MapRGB(format, 0xFF, 0, 0));
    EXPECT_EQ(at(1, 0), SDL_MapRGB(format, 0x56, 0x34, 0x12));
    EXPECT_EQ(at(2, 0), SDL_MapRGB(format, 0, 0xFF, 0));
    EXPECT_EQ(at(0, 2), SDL_MapRGB(format, 0, 0xFF, 0));
    EXPECT_EQ(at(1, 1), 0);
}

}  // namespace
