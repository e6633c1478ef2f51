// Reads a file into, and writes a file from, many separate pieces of memory
// with as few system calls as the platform allows: a font's glyphs live in
// separate blocks, and one call per glyph made small fonts slow to load and
// save. Private to the font core.
#pragma once

#include <cstddef>

namespace qkf_internal {

// A piece of memory to fill from, or write to, a file.
struct InputPiece {
    void* data;
    std::size_t size;
};
struct OutputPiece {
    const void* data;
    std::size_t size;
};

// Fills the pieces in order from an open descriptor until all are full or the
// input ends or fails, and returns the bytes read. On POSIX systems that is one
// gathering call for a whole font unless the input ends; elsewhere one call a piece.
std::size_t read_pieces(int descriptor, const InputPiece* pieces, std::size_t count);

// Writes the pieces in order to an open descriptor; false when a write fails
// or writes nothing.
bool write_pieces(int descriptor, const OutputPiece* pieces, std::size_t count);

}  // namespace qkf_internal
