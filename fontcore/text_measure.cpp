// Text measurement for programs that lay out text before printing it.
#include <algorithm>

#include "qkfont_layout.h"
#include "text_pen_internal.h"

qkfLayout qkf_default_layout(void) {
    qkfLayout layout;
    layout.letterGap = 0;
    layout.spaceWidth = QKF_FORMAT_SPACE_WIDTH;
    return layout;
}

// Reports the ink's extent, not the pen's: one past the rightmost and lowest drawn pixel of any
// glyph, so trailing spaces add nothing. A null or zero-sized font or null text gives 0 by 0; for
// example, pen x 6 and lastColumn 4 give width 11.
void measure_text(const qkFont* font, const qkfLayout* layout, const char* text, int* width,
                  int* height) {
    int right = 0;
    int bottom = 0;
    if (font != nullptr && text != nullptr && font->width > 0 && font->height > 0) {
        qkf_internal::TextPen pen(layout, 0, 0);
        qkf_internal::GlyphInkCache inkOf(*font);
        for (const char* cursor = text; *cursor != '\0'; ++cursor) {
            const unsigned char code = static_cast<unsigned char>(*cursor);
            if (!pen.place(code, qkf_internal::has_glyph(*font, code))) {
                continue;
            }
            const qkf_internal::GlyphInk ink = inkOf(code);
            // A glyph without ink leaves the extent alone, yet drew() still moves the pen by the
            // previous advance.
            if (ink.lastColumn >= 0) {
                right = std::max(right, pen.x() + ink.lastColumn + 1);
                bottom = std::max(bottom, pen.y() + ink.lowestRow + 1);
            }
            // Must follow reading pen.x(), since drew() moves the pen.
            pen.drew(ink);
        }
    }
    if (width != nullptr) {
        *width = right;
    }
    if (height != nullptr) {
        *height = bottom;
    }
}
