// BMP decoding: the headers are checked here, so that oversized or truncated files
// are refused before anything is allocated for them; the pixels are then SDL2's
// loader's work (image/sdl2_bmp_decoder.cpp).
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "image/image_decoder.h"
#include "image/image_internal.h"

namespace winapi::image {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kLargestInfoHeaderBytes = 124;

// Compression codes of the info header.
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;

bool bits_per_pixel_allowed(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Checks what SDL would otherwise trust: the header sizes, the picture's size against
// the limits, the coding, and that the pixel rows of an uncompressed file are present.
bool headers_acceptable(const unsigned char* data, std::size_t size, std::size_t max_pixels) {
    if (size < kFileHeaderBytes || data[0] != 'B' || data[1] != 'M' || size > INT_MAX) {
        return false;
    }
    std::uint32_t pixel_offset = 0;
    std::uint32_t header_bytes = 0;
    if (!read_u32(data, size, 10, &pixel_offset) ||
        !read_u32(data, size, kFileHeaderBytes, &header_bytes)) {
        return false;
    }
    if (header_bytes != kCoreHeaderBytes &&
        (header_bytes < kInfoHeaderBytes || header_bytes > kLargestInfoHeaderBytes)) {
        return false;
    }
    if (size - kFileHeaderBytes < header_bytes) {
        return false;
    }

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = kCompressionNone;
    const std::size_t fields = kFileHeaderBytes + 4;
    if (header_bytes == kCoreHeaderBytes) {
        std::uint16_t core_width = 0;
        std::uint16_t core_height = 0;
        read_u16(data, size, fields, &core_width);
        read_u16(data, size, fields + 2, &core_height);
        read_u16(data, size, fields + 6, &bits);
        width = core_width;
        height = core_height;
    } else {
        std::uint32_t raw_width = 0;
        std::uint32_t raw_height = 0;
        read_u32(data, size, fields, &raw_width);
        read_u32(data, size, fields + 4, &raw_height);
        read_u16(data, size, fields + 10, &bits);
        read_u32(data, size, fields + 12, &compression);
        width = static_cast<std::int32_t>(raw_width);
        height = static_cast<std::int32_t>(raw_height);
    }
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kMaxSurfaceSide || rows > kMaxSurfaceSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows) > max_pixels) {
        return false;
    }
    if (!bits_per_pixel_allowed(bits)) {
        return false;
    }
    switch (compression) {
        case kCompressionNone:
            break;
        case kCompressionRle8:
            return bits == 8 && height > 0 && pixel_offset < size;
        case kCompressionRle4:
            return bits == 4 && height > 0 && pixel_offset < size;
        case kCompressionBitFields:
            if (bits != 16 && bits != 32) {
                return false;
            }
            break;
        default:
            return false;
    }
    const std::uint64_t pixel_bytes =
        dib_row_bytes(static_cast<std::uint64_t>(width), bits) * static_cast<std::uint64_t>(rows);
    return pixel_offset <= size && size - pixel_offset >= pixel_bytes;
}

}  // namespace

bool decode_bmp_with_alpha(const unsigned char* data, std::size_t size, Surface* out,
                           std::size_t max_pixels) {
    if (data == nullptr || out == nullptr || !headers_acceptable(data, size, max_pixels)) {
        return false;
    }
    return sdl2_decode_bmp(data, size, out);
}

bool decode_bmp(const unsigned char* data, std::size_t size, Surface* out, std::size_t max_pixels) {
    Surface decoded;
    if (out == nullptr || !decode_bmp_with_alpha(data, size, &decoded, max_pixels)) {
        return false;
    }
    for (std::uint32_t& pixel : decoded.pixels) {
        pixel &= 0x00FFFFFFu;
    }
    *out = std::move(decoded);
    return true;
}

bool decode_bmp_file(const char* path, Surface* out) {
    if (path == nullptr || out == nullptr) {
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        return false;
    }
    std::vector<unsigned char> contents;
    unsigned char chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (contents.size() + got > kMaxImageFileBytes) {
            return false;
        }
        contents.insert(contents.end(), chunk, chunk + got);
    }
    if (std::ferror(file.get())) {
        return false;
    }
    return decode_bmp(contents.data(), contents.size(), out);
}

}  // namespace winapi::image
