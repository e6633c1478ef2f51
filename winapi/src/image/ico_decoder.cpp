// Icon file decoding. An icon image is a device-independent bitmap without the file
// header, twice as tall as the picture (colour rows, then a 1-bit transparency mask):
// the colour part is re-wrapped as a BMP file for the BMP decoder, the mask is applied here.
#include <algorithm>
#include <vector>

#include "image/image_decoder.h"
#include "image/image_internal.h"

namespace winapi::image {
namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint16_t kIconFileType = 1;
constexpr std::uint16_t kMaxIconImages = 256;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kLargestInfoHeaderBytes = 124;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kMaxPaletteColours = 256;
constexpr unsigned char kPngSignature[4] = {0x89, 'P', 'N', 'G'};

struct IconEntry {
    int width = 0;
    int height = 0;
    std::uint16_t bits = 0;
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
};

// Reads the directory; false when it is not an icon file or an entry points outside it.
bool read_directory(const unsigned char* data, std::size_t size, std::vector<IconEntry>* entries) {
    std::uint16_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t count = 0;
    if (!read_u16(data, size, 0, &reserved) || !read_u16(data, size, 2, &type) ||
        !read_u16(data, size, 4, &count) || reserved != 0 || type != kIconFileType || count == 0 ||
        count > kMaxIconImages) {
        return false;
    }
    if ((size - kDirectoryBytes) / kEntryBytes < count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectoryBytes + i * kEntryBytes;
        IconEntry entry;
        entry.width = data[at] == 0 ? 256 : data[at];
        entry.height = data[at + 1] == 0 ? 256 : data[at + 1];
        read_u16(data, size, at + 6, &entry.bits);
        read_u32(data, size, at + 8, &entry.bytes);
        read_u32(data, size, at + 12, &entry.offset);
        if (entry.offset > size || size - entry.offset < entry.bytes) {
            return false;
        }
        entries->push_back(entry);
    }
    return true;
}

// The entry of the preferred size with the most colours, else the largest one.
const IconEntry& choose_entry(const std::vector<IconEntry>& entries, int preferredSide) {
    const IconEntry* best = &entries.front();
    auto better = [preferredSide](const IconEntry& candidate, const IconEntry& current) {
        const bool candidateFits =
            candidate.width == preferredSide && candidate.height == preferredSide;
        const bool currentFits =
            current.width == preferredSide && current.height == preferredSide;
        if (candidateFits != currentFits) {
            return candidateFits;
        }
        const long candidateArea = static_cast<long>(candidate.width) * candidate.height;
        const long currentArea = static_cast<long>(current.width) * current.height;
        if (candidateArea != currentArea) {
            return candidateArea > currentArea;
        }
        return candidate.bits > current.bits;
    };
    for (const IconEntry& entry : entries) {
        if (better(entry, *best)) {
            best = &entry;
        }
    }
    return *best;
}

// Transparency from the 1-bit mask that follows the colour rows (bottom-up, rows padded
// to 4 bytes): a set bit is a transparent pixel.
void apply_mask(const unsigned char* mask, Surface* picture) {
    const std::size_t rowBytes =
        static_cast<std::size_t>(dib_row_bytes(static_cast<std::uint64_t>(picture->width), 1));
    for (int y = 0; y < picture->height; ++y) {
        const unsigned char* row =
            mask + static_cast<std::size_t>(picture->height - 1 - y) * rowBytes;
        for (int x = 0; x < picture->width; ++x) {
            const bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
            std::uint32_t& pixel = picture->at(x, y);
            pixel = (pixel & 0x00FFFFFFu) | (transparent ? 0u : 0xFF000000u);
        }
    }
}

bool decode_entry(const unsigned char* image, std::size_t size, Surface* out,
                  std::size_t maxPixels) {
    if (size >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 4, image)) {
        return false;
    }
    std::uint32_t headerBytes = 0;
    std::uint32_t rawWidth = 0;
    std::uint32_t rawHeight = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    if (!read_u32(image, size, 0, &headerBytes) || headerBytes < kInfoHeaderBytes ||
        headerBytes > kLargestInfoHeaderBytes || size < headerBytes) {
        return false;
    }
    read_u32(image, size, 4, &rawWidth);
    read_u32(image, size, 8, &rawHeight);
    read_u16(image, size, 14, &bits);
    read_u32(image, size, 16, &compression);
    read_u32(image, size, 32, &coloursUsed);
    const auto width = static_cast<std::int32_t>(rawWidth);
    const auto doubleHeight = static_cast<std::int32_t>(rawHeight);
    if (width <= 0 || doubleHeight <= 0 || doubleHeight % 2 != 0 || compression != 0 ||
        width > kMaxSurfaceSide || doubleHeight / 2 > kMaxSurfaceSide) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return false;
    }
    const std::int32_t height = doubleHeight / 2;
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels) {
        return false;
    }
    std::uint64_t colours = 0;
    if (bits <= 8) {
        const std::uint32_t full = 1u << bits;
        if (coloursUsed > full) {
            return false;
        }
        colours = coloursUsed == 0 ? full : coloursUsed;
    } else if (coloursUsed > kMaxPaletteColours) {
        return false;
    } else {
        colours = coloursUsed;
    }
    const std::uint64_t colourOffset = headerBytes + colours * 4;
    const std::uint64_t colourBytes =
        dib_row_bytes(static_cast<std::uint64_t>(width), bits) * static_cast<std::uint64_t>(height);
    const std::uint64_t maskBytes =
        dib_row_bytes(static_cast<std::uint64_t>(width), 1) * static_cast<std::uint64_t>(height);
    const std::uint64_t maskOffset = colourOffset + colourBytes;
    const bool hasMask = size >= maskOffset && size - maskOffset >= maskBytes;
    // A 32-bit image carries its own opacity and may come without a mask; others need one.
    if (size < maskOffset || (!hasMask && bits != 32)) {
        return false;
    }

    // The colour part as a BMP file: file header, the info header with the real height,
    // the palette and the colour rows.
    std::vector<unsigned char> bmp(kFileHeaderBytes + static_cast<std::size_t>(maskOffset));
    bmp[0] = 'B';
    bmp[1] = 'M';
    write_u32(&bmp[2], static_cast<std::uint32_t>(bmp.size()));
    write_u32(&bmp[10], static_cast<std::uint32_t>(kFileHeaderBytes + colourOffset));
    std::copy(image, image + maskOffset, bmp.begin() + kFileHeaderBytes);
    write_u32(&bmp[kFileHeaderBytes + 8], static_cast<std::uint32_t>(height));
    write_u32(&bmp[kFileHeaderBytes + 20], 0);  // image size: let the reader compute it

    Surface picture;
    if (!decode_bmp_with_alpha(bmp.data(), bmp.size(), &picture, maxPixels) ||
        picture.width != width || picture.height != height) {
        return false;
    }
    // A 32-bit image whose fourth bytes are all zero predates per-pixel opacity and
    // relies on its mask; otherwise the fourth bytes are the opacity.
    bool hasAlpha = false;
    const std::size_t colourRowBytes =
        static_cast<std::size_t>(dib_row_bytes(static_cast<std::uint64_t>(width), bits));
    if (bits == 32) {
        for (std::int32_t y = 0; y < height; ++y) {
            const unsigned char* row =
                image + colourOffset + static_cast<std::size_t>(height - 1 - y) * colourRowBytes;
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t alpha = row[static_cast<std::size_t>(x) * 4 + 3];
                hasAlpha = hasAlpha || alpha != 0;
                std::uint32_t& pixel = picture.at(x, y);
                pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
            }
        }
    }
    if (!hasAlpha && hasMask) {
        apply_mask(image + maskOffset, &picture);
    } else if (!hasAlpha) {
        for (std::uint32_t& pixel : picture.pixels) {
            pixel |= 0xFF000000u;
        }
    }
    *out = std::move(picture);
    return true;
}

}  // namespace

bool decode_ico(const unsigned char* data, std::size_t size, int preferredSide, Surface* out,
                std::size_t maxPixels) {
    if (data == nullptr || out == nullptr) {
        return false;
    }
    std::vector<IconEntry> entries;
    if (!read_directory(data, size, &entries)) {
        return false;
    }
    const IconEntry& entry = choose_entry(entries, preferredSide);
    return decode_entry(data + entry.offset, entry.bytes, out, maxPixels);
}

}  // namespace winapi::image
