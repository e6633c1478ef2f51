// The project's one font engine: installed fonts matched through fontconfig and
// rasterised with FreeType. `qkf convert` and the Windows-API layer's text both
// draw through it, so the same font and size give the same pixels everywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fontengine {

// What to open, in the terms of a Windows LOGFONT.
struct FontSpec {
    std::string face;  // family name (matched by fontconfig) or a font file path
    int height = 0;    // < 0: em height in pixels; > 0: cell height; 0: default size
    int width = 0;     // average character width in pixels; 0 keeps the face's aspect
    int weight = 400;  // 100..900; 700 is bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool antialias = false;  // false: 1-bit pixels; true: greyscale coverage
};

// One rasterised character: coverage 0..255 per pixel, placed relative to the
// pen at the top-left corner of the character cell.
struct Glyph {
    int left = 0;  // x of the bitmap's first column, from the pen
    int top = 0;   // y of the bitmap's first row, from the cell's top
    int width = 0;
    int height = 0;
    int advance = 0;                     // pen movement in whole pixels
    std::vector<std::uint8_t> coverage;  // width * height, row-major
};

// The first and last character codes a face covers: as its OS/2 table records
// them when it has one, otherwise the first and last its character map maps.
struct CharacterRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool fromOs2Table = false;
};

class Font {
  public:
    // Opens the nearest installed match; nullptr with a one-line reason in *error
    // when nothing can be opened (a missing file, a file that is no font).
    static std::unique_ptr<Font> open(const FontSpec& spec, std::string* error);
    virtual ~Font() = default;

    virtual const std::string& faceName() const = 0;  // family actually used
    virtual int ascent() const = 0;                   // baseline, from the cell's top
    virtual int descent() const = 0;                  // cell height = ascent + descent
    virtual int cellHeight() const = 0;
    virtual int averageWidth() const = 0;
    // The width of the face's bounding box (the union of all its glyphs, as the
    // font's head table records it) at this size, in whole pixels: no character
    // of the face is wider but for rounding. A bitmap strike gives its widest
    // advance.
    virtual int boundingBoxWidth() const = 0;
    // The character codes the face covers; see CharacterRange.
    virtual CharacterRange characterRange() const = 0;
    // Cached per font: drawing the same text again costs little. Underline and
    // strike-out are part of each glyph's coverage.
    virtual const Glyph& glyph(std::uint32_t codepoint) = 0;
};

// One value of a 32-bit colour (red in bits 0-7, green 8-15, blue 16-23) blended
// over another by a coverage; coverage 255 gives `foreground` exactly (bits 24-31 0).
std::uint32_t blend_colour(std::uint32_t foreground, std::uint32_t background,
                           std::uint8_t coverage);

// Decodes UTF-8 into code points; an invalid byte becomes U+FFFD (one per byte),
// so any byte string can be drawn.
std::vector<std::uint32_t> decode_utf8(const std::string& text);

// A 32-bit canvas in the colour layout above; draw_text clips to `clip`.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;                                                // in pixels
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // right/bottom exclusive
};

// Draws `text` with the top-left corner of its first character cell at (x, y).
// Opaque: every character cell (advance x cell height) is filled with
// `background` before any glyph is drawn, so a glyph reaching into its
// neighbour's cell keeps its pixels. Returns the pen's x after the last character.
int draw_text(Canvas& canvas, int x, int y, const std::string& text, Font& font,
              std::uint32_t colour, std::uint32_t background, bool opaque);

// What a face names, by one rule for every caller: a font file when it holds a
// '/' or is an existing file whose name ends in a font-file extension (".ttf",
// ".otf", ...); a family otherwise.
bool names_font_file(const std::string& face);

// True when `family` names an installed family (any of a face's family names,
// case and blanks ignored as fontconfig does) or a generic family such as
// "sans-serif" that always stands for some installed face. A family for which
// this is false still opens, as the nearest installed face.
bool family_available(const std::string& family);

}  // namespace fontengine
