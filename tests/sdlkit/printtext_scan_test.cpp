// What a printer that skips transparent pixels in bulk can get wrong: ink at
// the very end of a glyph, values that differ from the transparent one only in
// their top bits, glyphs shorter or longer than one comparison step, the
// largest font, and glyphs whose column references were rearranged. Pictures
// are compared with the printer's rules written out one pixel at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "printtext.h"
#include "printtext_reference.h"

namespace {

constexpr Uint32 kUntouched = 0xEEEEEEEEu;  // no colour maps to this

// The glyph slot of a character.
constexpr int slot(char character) {
    return static_cast<unsigned char>(character);
}

// A 32-bit surface whose pixel value is the colour value's low 24 bits.
class Canvas {
  public:
    Canvas(int width, int height)
        : surface_(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x0000FF, 0x00FF00,
                                        0xFF0000, 0)) {
        clear();
    }
    ~Canvas() { SDL_FreeSurface(surface_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void clear() { SDL_FillRect(surface_, nullptr, kUntouched); }
    SDL_Surface* surface() { return surface_; }
    Uint32 at(int x, int y) const {
        return static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }
    std::vector<Uint32> pixels() const {
        std::vector<Uint32> all;
        for (int y = 0; y < surface_->h; ++y) {
            for (int x = 0; x < surface_->w; ++x) {
                all.push_back(at(x, y));
            }
        }
        return all;
    }
    // Positions that are not kUntouched, row by row.
    std::vector<std::pair<int, int>> touched() const {
        std::vector<std::pair<int, int>> found;
        for (int y = 0; y < surface_->h; ++y) {
            for (int x = 0; x < surface_->w; ++x) {
                if (at(x, y) != kUntouched) {
                    found.emplace_back(x, y);
                }
            }
        }
        return found;
    }

  private:
    SDL_Surface* surface_;
};

struct OwnedFont {
    OwnedFont(int width, int height, int transparent) {
        zero(&font);
        init_font(&font, width, height, transparent);
        font.transparent = transparent;
    }
    ~OwnedFont() { free_font(&font); }
    OwnedFont(const OwnedFont&) = delete;
    OwnedFont& operator=(const OwnedFont&) = delete;
    qkFont font;
};

// Prints with the printer and with the reference onto two canvases of the same
// size and expects the same picture, and some ink in it.
void expect_reference_picture(qkFont& font, int canvasWidth, int canvasHeight, int x, int y,
                              const std::string& text) {
    Canvas printed(canvasWidth, canvasHeight);
    qkHwnd window{};
    window.screen = printed.surface();
    SDL_printtextf(&font, &window, x, y, "%s", text.c_str());

    Canvas expected(canvasWidth, canvasHeight);
    for (const PixelWrite& write : reference_writes(font, x, y, text)) {
        qkHwnd::setPixel(expected.surface(), write.x, write.y,
                         static_cast<unsigned>(write.value) & 0xFFFFFFu);
    }
    const std::vector<Uint32> want = expected.pixels();
    ASSERT_NE(std::count(want.begin(), want.end(), kUntouched),
              static_cast<std::ptrdiff_t>(want.size()))
        << "the case draws nothing";
    const std::vector<Uint32> got = printed.pixels();
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (got[i] != want[i]) {
            FAIL() << "first difference at (" << i % static_cast<std::size_t>(canvasWidth) << ", "
                   << i / static_cast<std::size_t>(canvasWidth) << "): got " << std::hex << got[i]
                   << ", expected " << want[i];
        }
    }
}

TEST(PrintTextScanTest, InkOnlyInTheLastRowOfTheLastColumn) {
    // Sizes where that value ends a full comparison step, ends a shorter last
    // step, or is the only value of the glyph.
    const std::pair<int, int> sizes[] = {{1, 1},  {3, 5},  {16, 16}, {20, 25},
                                         {17, 1}, {1, 17}, {4, 4},   {60, 60}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const int transparent = 0x00102030;
        OwnedFont owned(width, height, transparent);
        owned.font.glyphs[slot('a')][width - 1][height - 1] = 0x00FF00;
        const int right = width - 1;
        const int bottom = height - 1;
        Canvas canvas(4 * width + 2, 2 * height + 2);
        qkHwnd window{};
        window.screen = canvas.surface();
        // The next glyph starts on the last column, the space moves by it
        // again, and the newline moves down by the last row.
        SDL_printtextf(&owned.font, &window, 1, 1, "a\naa a");
        const int secondLine = 1 + bottom;
        const std::vector<std::pair<int, int>> expected = [&] {
            std::vector<std::pair<int, int>> positions = {{1 + right, 1 + bottom},
                                                          {1 + right, secondLine + bottom},
                                                          {1 + 2 * right, secondLine + bottom},
                                                          {1 + 4 * right, secondLine + bottom}};
            std::sort(positions.begin(), positions.end(), [](const auto& a, const auto& b) {
                return std::pair(a.second, a.first) < std::pair(b.second, b.first);
            });
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            return positions;
        }();
        EXPECT_EQ(canvas.touched(), expected);
        EXPECT_EQ(canvas.at(1 + right, secondLine + bottom), 0x00FF00u);
    }
}

TEST(PrintTextScanTest, ValuesDifferingOnlyInTheTopBitsAreDrawn) {
    // Both ways round: ink with top bits the transparent value lacks, and ink
    // lacking top bits the transparent value has. They sit in a full step
    // (rows 0-15) and in the shorter last one (rows 16-24) of each column.
    for (const int transparent : {0x00ABCDEF, static_cast<int>(0xFFABCDEFu), INT_MIN, 0}) {
        SCOPED_TRACE(transparent);
        OwnedFont owned(20, 25, transparent);
        const int topBits[] = {0x01000000, 0x10000000, static_cast<int>(0x80000000u)};
        int n = 0;
        for (int i = 0; i < 20; ++i) {
            for (const int j : {i % 16, 16 + i % 9}) {
                owned.font.glyphs[slot('h')][i][j] = transparent ^ topBits[n++ % 3];
            }
        }
        Canvas canvas(24, 28);
        qkHwnd window{};
        window.screen = canvas.surface();
        SDL_printtextf(&owned.font, &window, 0, 0, "h");
        int drawn = 0;
        for (const auto& [x, y] : canvas.touched()) {
            EXPECT_EQ(canvas.at(x, y), static_cast<Uint32>(transparent) & 0xFFFFFFu);
            ++drawn;
        }
        EXPECT_EQ(drawn, 40);
        expect_reference_picture(owned.font, 24, 28, 0, 0, "h");
    }
}

std::string every_code_text() {
    std::string text;
    for (int code = 1; code < 128; ++code) {
        text += static_cast<char>(code);
        if (code % 23 == 0) {
            text += "\n\xC8";
        }
    }
    return text;
}

TEST(PrintTextScanTest, OnePixelHighFont) {
    OwnedFont owned(40, 1, 0x00111111);
    fill_test_glyphs(&owned.font, 7);
    // The pen moves right only; newlines never move it down.
    expect_reference_picture(owned.font, 2000, 4, 3, 2, every_code_text());
    Canvas canvas(100, 4);
    qkHwnd window{};
    window.screen = canvas.surface();
    owned.font.glyphs[slot('x')][39][0] = 0x0000FF;
    for (int i = 0; i < 39; ++i) {
        owned.font.glyphs[slot('x')][i][0] = owned.font.transparent;
    }
    SDL_printtextf(&owned.font, &window, 0, 1, "x\nx");
    EXPECT_EQ(canvas.touched(), (std::vector<std::pair<int, int>>{{39, 1}}));
}

TEST(PrintTextScanTest, LargestFont) {
    OwnedFont owned(kMaxFontSide, kMaxFontSide, 0);
    // Sparse strokes that end at the glyph's last value, and one full glyph.
    for (int i = 0; i < kMaxFontSide; ++i) {
        owned.font.glyphs[slot('a')][i][i] = 0x0000FF;
        owned.font.glyphs[slot('a')][i][kMaxFontSide - 1 - i] = 0x00FF00;
        owned.font.glyphs[slot('b')][i][(i * 7) % kMaxFontSide] = 0xFF0000;
        for (int j = 0; j < kMaxFontSide; ++j) {
            owned.font.glyphs[slot('c')][i][j] = 0x00FF00 | (i + j) % 2;
        }
    }
    owned.font.glyphs[slot('b')][kMaxFontSide - 1][kMaxFontSide - 1] = 0x0000FF;
    expect_reference_picture(owned.font, 3 * kMaxFontSide, 2 * kMaxFontSide, 1, 1, "ab\nc b");
}

TEST(PrintTextScanTest, SizesAroundTheComparisonStepMatchTheRules) {
    const std::pair<int, int> sizes[] = {{1, 1},  {2, 3},   {3, 16},  {5, 17}, {16, 1},
                                         {7, 33}, {10, 12}, {20, 25}, {9, 48}};
    for (const auto& [width, height] : sizes) {
        for (const int transparent : {0, -1, INT_MIN, 0x00FF00FF}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " transparent " +
                         std::to_string(transparent));
            OwnedFont owned(width, height, transparent);
            fill_test_glyphs(&owned.font, static_cast<std::uint32_t>(width * 100 + height));
            expect_reference_picture(owned.font, 26 * width + 4, 7 * height + 2, 2, 1,
                                     every_code_text());
        }
    }
}

TEST(PrintTextScanTest, RearrangedColumnsAreDrawnWhereTheyPoint) {
    // The editor may exchange column references, and a column may live in a
    // block of its own; such glyphs are drawn column by column, and nothing
    // past a column's last value is read (the sanitizers check that).
    OwnedFont owned(6, 19, 0);
    fill_test_glyphs(&owned.font, 99);
    std::vector<int> ownColumn(19, 0);
    ownColumn[18] = 0x0000FF;
    ownColumn[3] = 0x00FF00;
    int* const saved = owned.font.glyphs[slot('k')][5];
    std::swap(owned.font.glyphs[slot('j')][0], owned.font.glyphs[slot('j')][4]);
    owned.font.glyphs[slot('k')][5] = ownColumn.data();
    expect_reference_picture(owned.font, 100, 60, 0, 0, "jkj\nkj");
    owned.font.glyphs[slot('k')][5] = saved;
    std::swap(owned.font.glyphs[slot('j')][0], owned.font.glyphs[slot('j')][4]);
}

}  // namespace
