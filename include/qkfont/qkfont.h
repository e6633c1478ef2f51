/* The font record shared by the editor and the SDL demo, and the .qkf reader and
 * writer. Plain functions over a caller-owned record; every failure leaves the
 * record in a defined state (empty or blank font). C and C++ programs both use
 * this header; the constants and `zero` have C++ forms as well. */
#ifndef QKFONT_QKFONT_H
#define QKFONT_QKFONT_H

#include <stddef.h>

#include "qkfont_export.h"

#ifdef __cplusplus
#include <cstring>
extern "C" {
#else
#include <stdbool.h>
#endif

#ifdef __cplusplus
#define QKF_INLINE inline
#else
#define QKF_INLINE static inline
#endif

/* Largest width or height the reader accepts. */
#define QKF_MAX_FONT_SIDE 250
/* Magic number at the start of every .qkf file. */
#define QKF_MAGIC (-100)
/* Size of the file header: magic, width, height, transparent. */
#define QKF_HEADER_BYTES 16
/* Glyphs 0 to 126 are written; slot 127 lives in memory only. */
#define QKF_GLYPH_SLOTS 128
#define QKF_STORED_GLYPHS 127

/* Glyph storage is column-major: glyphs[c][x][y], row 0 at the top. */
typedef struct qkFont {
    int width;
    int height;
    int transparent; /* colour value: red bits 0-7, green 8-15, blue 16-23 */
    int** glyphs[QKF_GLYPH_SLOTS];
} qkFont;

QKF_API void free_font(qkFont* font);
QKF_API void init_font(qkFont* font, int width, int height, int value);
/* Writes atomically: the previous file at path is replaced only once the new one
   is complete on disk, and a failure returns false leaving any old file
   untouched. Where a replacement would cost the user (a folder that takes no new
   file, a file with other hard links, another user's file) the file is written
   in place instead; a failure there also returns false. */
QKF_API bool write_font(qkFont* font, const char* path);
QKF_API void read_font(qkFont* font, const char* path);

/* Why read_font_status refused a file, or QKF_READ_OK. */
typedef enum qkfReadStatus {
    QKF_READ_OK = 0,
    QKF_READ_CANNOT_OPEN,  /* the font is left empty */
    QKF_READ_NOT_QKF,      /* wrong magic number or under 4 bytes: blank font */
    QKF_READ_CUT_HEADER,   /* the file ends inside the header: blank font */
    QKF_READ_BAD_SIZE,     /* width or height outside 0..250: blank font */
    QKF_READ_SHORT,        /* the glyph data ends early: the font holds what was read,
                              the rest is the transparent value */
    QKF_READ_NO_MEMORY     /* the font is left empty */
} qkfReadStatus;

/* Room enough for every reason read_font_status gives, path included up to a
   few hundred bytes; a longer reason is cut. */
#define QKF_REASON_BYTES 512

/* read_font, telling why a file was refused: leaves the font exactly as
   read_font does and returns the status; when reason is not null it receives
   one line (no newline) saying what was wrong, or "" for QKF_READ_OK, cut to
   reasonBytes including the terminating zero. */
QKF_API qkfReadStatus read_font_status(qkFont* font, const char* path, char* reason,
                                       size_t reasonBytes);

QKF_INLINE int getRval(int colour) {
    return colour & 0xFF;
}
QKF_INLINE int getGval(int colour) {
    return (colour >> 8) & 0xFF;
}
QKF_INLINE int getBval(int colour) {
    return (colour >> 16) & 0xFF;
}

#ifdef __cplusplus
}  // extern "C"

constexpr int kMaxFontSide = QKF_MAX_FONT_SIDE;
constexpr int kQkfMagic = QKF_MAGIC;
constexpr int kQkfHeaderBytes = QKF_HEADER_BYTES;
constexpr int kGlyphSlots = QKF_GLYPH_SLOTS;
constexpr int kStoredGlyphs = QKF_STORED_GLYPHS;

// Clears every byte of a plain record, which makes a qkFont the empty font.
// Releases nothing.
template <typename Record>
void zero(Record* record) {
    std::memset(static_cast<void*>(record), 0, sizeof(Record));
}
#endif

#endif /* QKFONT_QKFONT_H */
