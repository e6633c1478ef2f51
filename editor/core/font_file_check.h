// A look at a .qkf file's header before the editor replaces its font with it, so a
// file that is not a font is refused instead of being read as the blank font.
#pragma once

#include <cstddef>

enum class FontFileCheck { Valid, CannotRead, NotAFont };

// Judges the first bytes of a file: the magic number and sizes the reader accepts,
// all 16 header bytes present. The glyph data after it is not looked at.
FontFileCheck check_font_header(const unsigned char* bytes, std::size_t count);

// Reads up to the header's 16 bytes of the file at `path` and judges them. Only
// a regular file can be a font: a named pipe or a device is NotAFont, unopened,
// and a folder CannotRead.
FontFileCheck check_font_file(const char* path);

// True when something (a file, a folder) is at `path`; false when nothing is there
// or it cannot be told.
bool path_exists(const char* path);
