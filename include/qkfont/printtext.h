// printf-style text drawn with a qkFont straight onto a window's screen surface.
#pragma once

#include "qk_hwnd.h"
#include "qkfont.h"
#include "qkfont_layout.h"

// Room for the formatted text and its terminating zero; longer text is cut.
constexpr int kPrintTextBufferBytes = 5000;

// Draws the text with its first glyph's top-left corner at (x, y). Each glyph
// starts on the rightmost drawn column of the one before; a newline returns to
// x and moves down by the largest glyph row drawn so far in this call. Codes
// 128-255 have no glyph and are skipped. The surface is not pushed to the display.
QKF_API void SDL_printtextf(qkFont* font, qkHwnd* hwnd, int x, int y, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 5, 6)))
#endif
    ;

// The same for a text of any length, placed with layout options: a gap between
// letters and a width of the blank's own (see qkfont_layout.h). A null layout
// is the format's rule, as SDL_printtextf places text.
QKF_API void SDL_printtext(const qkFont* font, const qkfLayout* layout, qkHwnd* hwnd, int x, int y,
                           const char* text);
