// The .qkf byte layout and the glyph-storage helpers shared by the reader, the
// writer and the record functions. Private to the font core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qkfont.h"

namespace qkf_internal {

// Every field of the file is a little-endian 32-bit integer.
constexpr std::size_t kValueBytes = 4;

// The header, field by field, in file order.
constexpr std::size_t kMagicOffset = 0;
constexpr std::size_t kWidthOffset = 4;
constexpr std::size_t kHeightOffset = 8;
constexpr std::size_t kTransparentOffset = 12;
static_assert(kTransparentOffset + kValueBytes == kQkfHeaderBytes, "header fields fill the header");

// The fallback font of a file that is not a usable .qkf.
constexpr int kBlankWidth = 20;
constexpr int kBlankHeight = 25;

inline int decode_le32(const unsigned char* bytes) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<int>(value);
}

inline void encode_le32(int value, unsigned char* bytes) {
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<unsigned char>(bits);
    bytes[1] = static_cast<unsigned char>(bits >> 8);
    bytes[2] = static_cast<unsigned char>(bits >> 16);
    bytes[3] = static_cast<unsigned char>(bits >> 24);
}

// Turns values read as raw file bytes into numbers; nothing to do on a
// little-endian machine.
inline void decode_le32_in_place(int* values, std::size_t count) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    (void)values;
    (void)count;
#else
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char bytes[kValueBytes];
        std::memcpy(bytes, &values[i], kValueBytes);
        values[i] = decode_le32(bytes);
    }
#endif
}

inline void encode_le32_run(const int* values, std::size_t count, unsigned char* bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(bytes, values, count * kValueBytes);
#else
    for (std::size_t i = 0; i < count; ++i) {
        encode_le32(values[i], bytes + i * kValueBytes);
    }
#endif
}

// Bytes of one glyph's pixel values in the file, width and height being 0 to
// kMaxFontSide (so the product cannot overflow).
inline std::size_t glyph_file_bytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kValueBytes;
}

// Gives an empty record 128 slots of width columns of height values, leaving the
// values unset. All values of the font lie back to back in one block, in the
// order the file stores them (slot, then column, then row), so the glyph data
// can be read or written in one piece. Sizes below 0 count as 0. On a failed
// allocation (or sizes whose storage cannot be addressed) the record is left
// empty and false is returned.
bool allocate_glyph_storage(qkFont* font, int width, int height);

// The first value of an allocated record's block (glyph 0, column 0, row 0),
// or null when the font has no columns.
int* glyph_values(const qkFont* font);

// Sets every value of every slot of an allocated record.
void fill_glyph_storage(qkFont* font, int value);

}  // namespace qkf_internal
