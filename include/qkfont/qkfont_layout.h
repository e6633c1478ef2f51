/* Layout options for programs that print with a qkFont, and text measurement.
 * The format's own rule places each glyph on the rightmost column the latest
 * drawing glyph drew and lets a blank glyph repeat that advance; fonts whose
 * glyphs touch read better with a gap between letters and a blank of its own
 * width. The defaults are the format's rule exactly. */
#ifndef QKFONT_QKFONT_LAYOUT_H
#define QKFONT_QKFONT_LAYOUT_H

#include "qkfont.h"

#ifdef __cplusplus
extern "C" {
#endif

/* spaceWidth value that keeps the format's rule for the blank. */
#define QKF_FORMAT_SPACE_WIDTH (-1)

typedef struct qkfLayout {
    /* Pixels added to the pen after every glyph (the blank's glyph included
       unless spaceWidth is set). 0 is the format's rule. */
    int letterGap;
    /* When 0 or more: a space (code 32) draws nothing and moves the pen by
       exactly this many pixels. QKF_FORMAT_SPACE_WIDTH: the space is a glyph
       like any other. */
    int spaceWidth;
} qkfLayout;

/* The format's own rule: letterGap 0, spaceWidth QKF_FORMAT_SPACE_WIDTH. */
QKF_API qkfLayout qkf_default_layout(void);

/* The size of what printing `text` at (x, y) would draw, measured from (x, y):
   *width is one past the rightmost drawn column minus x, *height one past the
   lowest drawn row minus y; both 0 when nothing would be drawn. A null layout
   is the format's rule. Newlines and codes 128-255 follow the printers' rules. */
QKF_API void measure_text(const qkFont* font, const qkfLayout* layout, const char* text,
                          int* width, int* height);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif /* QKFONT_QKFONT_LAYOUT_H */
