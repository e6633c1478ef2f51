// Helpers shared by the BMP and icon decoders: bounds-checked little-endian reads
// and the decoding step that keeps each pixel's opacity.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/surface.h"

namespace winapi::image {

// Little-endian reads at `offset`; false when the value does not lie inside `size`.
inline bool read_u16(const unsigned char* data, std::size_t size, std::size_t offset,
                     std::uint16_t* value) {
    if (offset > size || size - offset < 2) {
        return false;
    }
    *value = static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
    return true;
}

inline bool read_u32(const unsigned char* data, std::size_t size, std::size_t offset,
                     std::uint32_t* value) {
    if (offset > size || size - offset < 4) {
        return false;
    }
    *value = static_cast<std::uint32_t>(data[offset]) |
             (static_cast<std::uint32_t>(data[offset + 1]) << 8) |
             (static_cast<std::uint32_t>(data[offset + 2]) << 16) |
             (static_cast<std::uint32_t>(data[offset + 3]) << 24);
    return true;
}

inline void write_u16(unsigned char* data, std::uint16_t value) {
    data[0] = static_cast<unsigned char>(value & 0xFF);
    data[1] = static_cast<unsigned char>(value >> 8);
}

inline void write_u32(unsigned char* data, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        data[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
}

// Bytes of one stored row of `width` pixels at `bits` per pixel, padded to 4 bytes.
inline std::uint64_t dib_row_bytes(std::uint64_t width, std::uint64_t bits) {
    return ((width * bits + 31) / 32) * 4;
}

// decode_bmp without clearing bits 24-31: they hold the opacity SDL reports (0xFF for
// formats without an alpha channel).
bool decode_bmp_with_alpha(const unsigned char* data, std::size_t size, Surface* out,
                           std::size_t maxPixels);

// The pixels of a BMP file whose headers decode_bmp_with_alpha has accepted, by
// SDL2's loader (image/sdl2_bmp_decoder.cpp, which says why); bits 24-31 hold the
// opacity. False, with `out` untouched, when SDL refuses the file.
bool sdl2_decode_bmp(const unsigned char* data, std::size_t size, Surface* out);

}  // namespace winapi::image
