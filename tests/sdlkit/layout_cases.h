// The layout options' promises as small pictures, one table for the tests of
// every printer that takes the options.
#pragma once

#include <string>
#include <vector>

#include "qkfont.h"
#include "qkfont_layout.h"

// Small hand-drawn glyphs: '.' transparent, 'X' drawn. 'a': rightmost drawn
// column 1, lowest row 1; 'b': column 2, row 2; the blank draws nothing.
constexpr int kArtSide = 3;
constexpr int kArtTransparent = 0x000102;
constexpr int kArtInk = 0x0000FF;
struct GlyphArt {
    unsigned char code;
    const char* rows[kArtSide];
};
inline const GlyphArt kArt[] = {{'a', {"X..", "XX.", "..."}}, {'b', {".X.", ".X.", ".XX"}}};

struct LayoutCase {
    const char* name;
    const char* text;
    qkfLayout layout;
    std::vector<std::string> expected;  // canvas rows from the top, '.' untouched
};

// clang-format off
inline const LayoutCase kLayoutCases[] = {
    {"NoOptionsIsTheFormatRule", "aa a", {0, QKF_FORMAT_SPACE_WIDTH},
     {"XX.X",
      "XXXXX"}},
    {"LetterGapSeparatesGlyphs", "aa", {2, QKF_FORMAT_SPACE_WIDTH},
     {"X..X",
      "XX.XX"}},
    {"LetterGapFollowsTheBlankToo", "a a", {1, QKF_FORMAT_SPACE_WIDTH},
     {"X...X",
      "XX..XX"}},
    {"SpaceWidthReplacesTheBlanksAdvance", "a a", {0, 4},
     {"X....X",
      "XX...XX"}},
    {"SpaceWidthTakesNoLetterGap", "a a", {1, 3},
     {"X....X",
      "XX...XX"}},
    {"SpaceWidthZeroJoinsTheWords", "a  a", {0, 0},
     {"XX",
      "XXX"}},
    {"LeadingSpaceMovesByItsWidth", " a", {0, 3},
     {"...X",
      "...XX"}},
    {"NegativeGapOverlaps", "ab", {-1, QKF_FORMAT_SPACE_WIDTH},
     {"XX",
      "XX",
      ".XX"}},
    {"NewlinesAreUntouched", "ab\nba", {2, 1},
     {"X...X.",
      "XX..X.",
      ".X..XX",
      ".X..XX",
      ".XX..."}},
};
// clang-format on

// A font of kArtSide-square glyphs holding the art, in kArtInk.
inline void make_art_font(qkFont* font) {
    init_font(font, kArtSide, kArtSide, kArtTransparent);
    font->transparent = kArtTransparent;
    for (const GlyphArt& glyph : kArt) {
        for (int y = 0; y < kArtSide; ++y) {
            for (int x = 0; x < kArtSide; ++x) {
                font->glyphs[glyph.code][x][y] =
                    glyph.rows[y][x] == 'X' ? kArtInk : kArtTransparent;
            }
        }
    }
}

// The case's picture on a canvas of width x height.
inline std::vector<std::string> expected_rows(const LayoutCase& layout, int width, int height) {
    std::vector<std::string> rows = layout.expected;
    for (std::string& row : rows) {
        row.resize(static_cast<std::size_t>(width), '.');
    }
    rows.resize(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    return rows;
}
