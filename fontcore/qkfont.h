// The font record shared by the editor and the SDL demo, and the .qkf reader and
// writer. Plain functions over a caller-owned record; every failure leaves the
// record in a defined state (empty or blank font) instead of returning a status.
#pragma once

#include <cstring>

// Glyph storage is column-major: glyphs[c][x][y], row 0 at the top.
struct qkFont {
    int width;
    int height;
    int transparent;  // colour value: red bits 0-7, green 8-15, blue 16-23
    int** glyphs[128];
};

// Largest width or height the reader accepts.
constexpr int kMaxFontSide = 250;
// Magic number at the start of every .qkf file.
constexpr int kQkfMagic = -100;
// Size of the file header: magic, width, height, transparent.
constexpr int kQkfHeaderBytes = 16;
// Glyphs 0 to 126 are written; slot 127 lives in memory only.
constexpr int kGlyphSlots = 128;
constexpr int kStoredGlyphs = 127;

// Clears every byte of a plain record, which makes a qkFont the empty font.
// Releases nothing.
template <typename Record>
void zero(Record* record) {
    std::memset(static_cast<void*>(record), 0, sizeof(Record));
}

void free_font(qkFont* font);
void init_font(qkFont* font, int width, int height, int value);
// Writes atomically: the previous file at path is replaced only once the new one
// is complete on disk, and a failure returns false leaving any old file
// untouched. Where a replacement would cost the user (a folder that takes no new
// file, a file with other hard links, another user's file) the file is written
// in place instead; a failure there also returns false.
bool write_font(qkFont* font, const char* path);
void read_font(qkFont* font, const char* path);

inline int getRval(int colour) {
    return colour & 0xFF;
}
inline int getGval(int colour) {
    return (colour >> 8) & 0xFF;
}
inline int getBval(int colour) {
    return (colour >> 16) & 0xFF;
}
