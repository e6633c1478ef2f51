// The pen of the text printers: where each glyph of a text goes under the
// format's rule and the layout options. Every printer (SDL 1.2, SDL2 surface and
// renderer, qkf render) and measure_text walk text with it, so they place glyphs
// alike. Header-only, private to the qkFont libraries and tools.
#pragma once

#include "qkfont.h"
#include "qkfont_layout.h"

namespace qkf_internal {

// What one drawn glyph left for the pen: the column and row of its rightmost
// and lowest ink, -1 when it drew nothing.
struct GlyphInk {
    int lastColumn = -1;
    int lowestRow = -1;
};

class TextPen {
  public:
    TextPen(const qkfLayout* layout, int x, int y)
        : letterGap_(layout != nullptr ? layout->letterGap : 0),
          spaceWidth_(layout != nullptr ? layout->spaceWidth : QKF_FORMAT_SPACE_WIDTH),
          startX_(x),
          x_(x),
          y_(y) {}

    // Takes the next character, `hasGlyph` telling whether the font has a slot
    // for it (has_glyph below): true when its glyph is to be drawn at (x(), y()),
    // after which drew() must be called. Newlines, codes without a glyph and an
    // option-sized blank only move the pen.
    bool place(unsigned char code, bool hasGlyph) {
        if (code == '\n') {
            x_ = startX_;
            y_ += lineHeight_;
            return false;
        }
        if (!hasGlyph) {
            return false;
        }
        if (code == ' ' && spaceWidth_ >= 0) {
            x_ += spaceWidth_;
            return false;
        }
        return true;
    }

    void drew(GlyphInk ink) {
        if (ink.lastColumn >= 0) {
            advance_ = ink.lastColumn;
            if (ink.lowestRow > lineHeight_) {
                lineHeight_ = ink.lowestRow;
            }
        }
        x_ += advance_ + letterGap_;
    }

    int x() const { return x_; }
    int y() const { return y_; }

  private:
    int letterGap_;
    int spaceWidth_;
    int startX_;
    int x_;
    int y_;
    int advance_ = 0;
    int lineHeight_ = 0;
};

// Codes 128-255, and every code of the empty font, have no glyph.
inline bool has_glyph(const qkFont& font, unsigned char code) {
    return code < kGlyphSlots && font.glyphs[code] != nullptr;
}

// The ink of one glyph, scanned value by value.
inline GlyphInk glyph_ink(const qkFont& font, int code) {
    GlyphInk ink;
    int* const* glyph = font.glyphs[code];
    for (int column = 0; column < font.width; ++column) {
        for (int row = 0; row < font.height; ++row) {
            if (glyph[column][row] != font.transparent) {
                ink.lastColumn = column;
                if (row > ink.lowestRow) {
                    ink.lowestRow = row;
                }
            }
        }
    }
    return ink;
}

// Remembers each glyph's ink the first time a text asks for it.
class GlyphInkCache {
  public:
    explicit GlyphInkCache(const qkFont& font) : font_(font) {}

    GlyphInk operator()(int code) {
        if (!known_[code]) {
            ink_[code] = glyph_ink(font_, code);
            known_[code] = true;
        }
        return ink_[code];
    }

  private:
    const qkFont& font_;
    GlyphInk ink_[kGlyphSlots];
    bool known_[kGlyphSlots] = {};
};

}  // namespace qkf_internal
