// printf-style text drawn with a qkFont straight onto a window's screen surface.
#pragma once

#include "qk_hwnd.h"
#include "qkfont.h"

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
