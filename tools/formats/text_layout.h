// The text printer's layout rules, free of any display, so that everything qkf
// makes from a font (rendered text, BMFont advances) places glyphs exactly as
// the SDL printer does: each glyph starts on the rightmost column the latest
// drawing glyph drew, a blank glyph repeats that advance, and a newline moves
// down by the largest glyph row drawn so far in the text.
#pragma once

#include <qkfont.h>

#include <string>
#include <vector>

#include "qkfont_layout.h"
#include "text_pen_internal.h"

namespace qkf {

constexpr unsigned char kNewline = '\n';

// Where the printer's pen goes for one glyph: `draws` is false for a glyph whose
// every pixel is transparent; otherwise `advance` is its rightmost drawn column
// and `lowestRow` its lowest drawn row.
struct GlyphExtent {
    bool draws = false;
    int advance = 0;
    int lowestRow = 0;
};

GlyphExtent glyph_extent(const qkFont& font, int code);

// Calls draw(x, y, value) for every pixel the printer draws for `text` with the
// first glyph's top-left corner at (x, y), in the printer's order (glyph by
// glyph, column by column, top to bottom), under the layout options (null: the
// format's rule). Codes 128-255 have no glyph and are skipped, as the printer
// skips them.
template <typename DrawPixel>
void lay_out_text(const qkFont& font, const qkfLayout* layout, int x, int y,
                  const std::string& text, DrawPixel draw) {
    qkf_internal::TextPen pen(layout, x, y);
    for (const char character : text) {
        const unsigned char code = static_cast<unsigned char>(character);
        if (!pen.place(code, qkf_internal::has_glyph(font, code)))
            continue;
        qkf_internal::GlyphInk ink;
        int* const* glyph = font.glyphs[code];
        for (int column = 0; column < font.width; ++column) {
            const int* values = glyph[column];
            for (int row = 0; row < font.height; ++row) {
                if (values[row] == font.transparent)
                    continue;
                draw(pen.x() + column, pen.y() + row, values[row]);
                ink.lastColumn = column;
                if (row > ink.lowestRow)
                    ink.lowestRow = row;
            }
        }
        pen.drew(ink);
    }
}

template <typename DrawPixel>
void lay_out_text(const qkFont& font, int x, int y, const std::string& text, DrawPixel draw) {
    lay_out_text(font, nullptr, x, y, text, draw);
}

// The characters of `text` the font has no glyph for, each once, in the order
// they first appear: bytes 128-255 (a UTF-8 sequence counts as one character)
// and codes whose glyph draws nothing, newline and space excepted. Each is
// spelled for a message: printable characters as themselves, others as \xNN.
std::vector<std::string> characters_without_glyph(const qkFont& font, const std::string& text);

}  // namespace qkf
