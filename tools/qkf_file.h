// Reading .qkf files in qkf: the header checked by the tool itself (the font
// reader reports nothing and turns a bad file into a blank font), then the font.
#pragma once

#include <qkfont.h>

#include <cstdint>
#include <string>

#include "input_file.h"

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
// The same for a file already open, reading its 16 header bytes and no more.
bool inspect_open_qkf(const InputFile& file, const std::string& path, QkfFacts* facts,
                      std::string* error);
// False with "'x' is short by N bytes" when the file ends before glyph 126 does.
bool check_complete(const QkfFacts& facts, const std::string& path, std::string* error);
// Reads up to `count` bytes at `offset` straight from the file, past the
// stream's buffer; returns how many it read.
std::size_t read_at(const InputFile& file, void* into, std::size_t count, long long offset);
// Reads a valid, complete .qkf (extra bytes allowed) into *font.
bool load_qkf(const std::string& path, qkFont* font, std::string* error);

}  // namespace qkf
