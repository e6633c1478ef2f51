// The text printer's spacing rules on their own: advance and line height are never
// reset within a text, and a glyph without ink moves the pen by the advance the
// last inked glyph left.
#include "text_layout.h"

#include <algorithm>

namespace {

constexpr unsigned char kNewline = 10;

// The last column and the lowest row holding ink, or false for a glyph without ink.
bool ink_extent(const qkFont& font, int code, int* lastColumn, int* lowestRow) {
    bool any = false;
    int* const* glyph = font.glyphs[code];
    for (int x = 0; x < font.width; ++x) {
        for (int y = 0; y < font.height; ++y) {
            if (glyph[x][y] != font.transparent) {
                *lastColumn = x;
                *lowestRow = any ? std::max(*lowestRow, y) : y;
                any = true;
            }
        }
    }
    return any;
}

}  // namespace

TextLayout layout_text(const qkFont& font, const std::string& text) {
    TextLayout layout;
    if (font.width <= 0 || font.height <= 0) {
        return layout;
    }
    int penX = 0;
    int penY = 0;
    int advance = 0;
    int lineHeight = 0;
    for (const char character : text) {
        const unsigned char code = static_cast<unsigned char>(character);
        if (code == kNewline) {
            penX = 0;
            penY += lineHeight;
            continue;
        }
        if (code >= kGlyphSlots || font.glyphs[code] == nullptr) {
            continue;
        }
        int lastColumn = 0;
        int lowestRow = 0;
        if (ink_extent(font, code, &lastColumn, &lowestRow)) {
            layout.glyphs.push_back(GlyphPlacement{code, penX, penY});
            advance = lastColumn;
            lineHeight = std::max(lineHeight, lowestRow);
            layout.width = std::max(layout.width, penX + lastColumn + 1);
            layout.height = std::max(layout.height, penY + lowestRow + 1);
        }
        penX += advance;
    }
    return layout;
}
