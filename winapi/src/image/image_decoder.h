// Decoding of the picture files the layer reads: BMP files (bitmap resources and
// files the program opens) and icon files (icon resources), into 32-bit pixels.
// Callers see these functions alone; that BMP pixels come from SDL2's loader is the
// module's own business (image/sdl2_bmp_decoder.cpp says why).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/surface.h"

namespace winapi::image {

// Largest picture decoded, in pixels (each side is also limited to kMaxSurfaceSide).
constexpr std::size_t kMaxImagePixels = std::size_t{64} * 1024 * 1024;
// Largest BMP file read from disk: the largest picture at 32 bits plus headers.
constexpr std::size_t kMaxImageFileBytes = kMaxImagePixels * 4 + 64 * 1024;

// Decodes a whole BMP file held in memory: 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed, run-length or bit-field coded, bottom-up or top-down. On success
// `out` holds colour reference values (red in the low byte, bits 24-31 zero), top row
// first. False, with `out` untouched, for data that is not such a file, is truncated,
// or is larger than `maxPixels` or kMaxSurfaceSide on a side.
bool decode_bmp(const unsigned char* data, std::size_t size, Surface* out,
                std::size_t maxPixels = kMaxImagePixels);

// The same for a file on disk; false also when it cannot be read.
bool decode_bmp_file(const char* path, Surface* out);

// Decodes one image of an icon file (.ico) held in memory: the one whose sides are
// `preferredSide`, the largest one when there is none. Images stored as a device-
// independent bitmap with its transparency mask are supported (1, 4, 8, 24 and 32
// bits per pixel); PNG-coded images are refused. Unlike decode_bmp, bits 24-31 of
// each pixel hold its opacity (0xFF opaque, 0 transparent).
bool decode_ico(const unsigned char* data, std::size_t size, int preferredSide, Surface* out,
                std::size_t maxPixels = kMaxImagePixels);

}  // namespace winapi::image
