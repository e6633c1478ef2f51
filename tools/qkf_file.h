// Reading .qkf files in qkf: the header checked by the tool itself (the font
// reader reports nothing and turns a bad file into a blank font), then the font.
#pragma once

#include <qkfont.h>

#include <cstdint>
#include <string>

namespace qkf {

struct QkfFacts {
    int width = 0;
    int height = 0;
    std::uint32_t transparent = 0;
    long long size = 0;        // bytes in the file
    long long expected = 0;    // bytes of a complete file with this header
    long long glyphBytes = 0;  // bytes of one glyph
};

// False with the one-line reason for anything but a regular file with a valid
// header; a short or long file passes.
bool inspect_qkf(const std::string& path, QkfFacts* facts, std::string* error);
// Reads a valid, complete .qkf (extra bytes allowed) into *font.
bool load_qkf(const std::string& path, qkFont* font, std::string* error);

}  // namespace qkf
