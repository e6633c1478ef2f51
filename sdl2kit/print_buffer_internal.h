// The printf forms of the SDL2 printers format into one buffer of the SDL 1.2
// printer's size, so a text is cut at the same length everywhere.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "qkfont_sdl2.h"

namespace qkf_sdl2 {

struct PrintBuffer {
    char text[QKF_PRINT_BUFFER_BYTES];
};

// False when the format cannot be applied; then nothing is to be drawn.
inline bool format_text(PrintBuffer* buffer, const char* format, std::va_list values) {
    return std::vsnprintf(buffer->text, sizeof buffer->text, format, values) >= 0;
}

}  // namespace qkf_sdl2
