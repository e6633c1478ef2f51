// Glyph extents by the printer's rule: the advance is the column of the last
// pixel drawn (columns scanned left to right, rows top to bottom).
#include "text_layout.h"

#include <algorithm>

namespace qkf {

GlyphExtent glyph_extent(const qkFont& font, int code) {
    GlyphExtent extent;
    if (code < 0 || code >= kGlyphSlots || font.glyphs[code] == nullptr)
        return extent;
    for (int column = 0; column < font.width; ++column) {
        const int* values = font.glyphs[code][column];
        for (int row = 0; row < font.height; ++row) {
            if (values[row] == font.transparent)
                continue;
            extent.draws = true;
            extent.advance = column;
            extent.lowestRow = std::max(extent.lowestRow, row);
        }
    }
    return extent;
}

}  // namespace qkf
