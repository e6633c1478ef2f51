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

// The file header is 14 bytes: the pixel data's offset is at byte 10, and the next header's own
// size field is at byte 14.
constexpr std::size_t kFileHeaderBytes = 14;
// A 12-byte core header holds 16-bit sizes; any size from 40 to 124 bytes is taken as an info
// header or one of its longer forms.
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
bool headers_acceptable(const unsigned char* data, std::size_t size, std::size_t maxPixels) {
    // A file must hold at least the file header, start with "BM" and be no larger than INT_MAX
    // bytes.
    if (size < kFileHeaderBytes || data[0] != 'B' || data[1] != 'M' || size > INT_MAX) {
        return false;
    }
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerBytes = 0;
    if (!read_u32(data, size, 10, &pixelOffset) ||
        !read_u32(data, size, kFileHeaderBytes, &headerBytes)) {
        return false;
    }
    if (headerBytes != kCoreHeaderBytes &&
        (headerBytes < kInfoHeaderBytes || headerBytes > kLargestInfoHeaderBytes)) {
        return false;
    }
    // The whole declared header has to fit after the file header, so the field reads below stay
    // inside the data and their results need no check.
    if (size - kFileHeaderBytes < headerBytes) {
        return false;
    }

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = kCompressionNone;
    // The fields start at byte 18, after the header's size. In a core header the bits per pixel
    // sit 6 bytes in (past width, height and planes); in an info header they sit 10 bytes in,
    // followed by the compression code.
    const std::size_t fields = kFileHeaderBytes + 4;
    if (headerBytes == kCoreHeaderBytes) {
        std::uint16_t coreWidth = 0;
        std::uint16_t coreHeight = 0;
        read_u16(data, size, fields, &coreWidth);
        read_u16(data, size, fields + 2, &coreHeight);
        read_u16(data, size, fields + 6, &bits);
        width = coreWidth;
        height = coreHeight;
    } else {
        std::uint32_t rawWidth = 0;
        std::uint32_t rawHeight = 0;
        read_u32(data, size, fields, &rawWidth);
        read_u32(data, size, fields + 4, &rawHeight);
        read_u16(data, size, fields + 10, &bits);
        read_u32(data, size, fields + 12, &compression);
        // The value is read as signed, so a negative height survives as a top-down picture and a
        // negative width is refused below.
        width = static_cast<std::int32_t>(rawWidth);
        height = static_cast<std::int32_t>(rawHeight);
    }
    const std::int64_t rows = height < 0 ? -height : height;
    // The size is checked against both the per-side limit and maxPixels; for example, 5000 by 5000
    // is 25,000,000 pixels.
    if (width <= 0 || rows == 0 || width > kMaxSurfaceSide || rows > kMaxSurfaceSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows) > maxPixels) {
        return false;
    }
    if (!bits_per_pixel_allowed(bits)) {
        return false;
    }
    switch (compression) {
        case kCompressionNone:
            break;
        case kCompressionRle8:
            // Run-length data has no fixed length, so the only check is that it starts inside the
            // file; it must also be bottom-up, with a positive height.
            return bits == 8 && height > 0 && pixelOffset < size;
        case kCompressionRle4:
            return bits == 4 && height > 0 && pixelOffset < size;
        case kCompressionBitFields:
            if (bits != 16 && bits != 32) {
                return false;
            }
            break;
        default:
            return false;
    }
    const std::uint64_t pixelBytes =
        dib_row_bytes(static_cast<std::uint64_t>(width), bits) * static_cast<std::uint64_t>(rows);
    // pixelOffset is compared with size first, so the subtraction cannot wrap.
    return pixelOffset <= size && size - pixelOffset >= pixelBytes;
}

}  // namespace

bool decode_bmp_with_alpha(const unsigned char* data, std::size_t size, Surface* out,
                           std::size_t maxPixels) {
    if (data == nullptr || out == nullptr || !headers_acceptable(data, size, maxPixels)) {
        return false;
    }
    return sdl2_decode_bmp(data, size, out);
}

bool decode_bmp(const unsigned char* data, std::size_t size, Surface* out, std::size_t maxPixels) {
    // The picture is decoded into a local surface, so `out` is left untouched on any failure.
    Surface decoded;
    if (out == nullptr || !decode_bmp_with_alpha(data, size, &decoded, maxPixels)) {
        return false;
    }
    for (std::uint32_t& pixel : decoded.pixels) {
        // Only the colour is kept: the top (opacity) byte is cleared, unlike
        // decode_bmp_with_alpha.
        pixel &= 0x00FFFFFFu;
    }
    *out = std::move(decoded);
    return true;
}

bool decode_bmp_file(const char* path, Surface* out) {
    if (path == nullptr || out == nullptr) {
        return false;
    }
    // The deleter closes the file on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        return false;
    }
    std::vector<unsigned char> contents;
    unsigned char chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Reading stops as soon as the contents would pass kMaxImageFileBytes, before they grow
        // further.
        if (contents.size() + got > kMaxImageFileBytes) {
            return false;
        }
        contents.insert(contents.end(), chunk, chunk + got);
    }
    // fread returning 0 means either end of file or an error; a read error is refused here.
    if (std::ferror(file.get())) {
        return false;
    }
    return decode_bmp(contents.data(), contents.size(), out);
}

}  // namespace winapi::image
