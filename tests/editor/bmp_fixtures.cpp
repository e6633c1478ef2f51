// The BMP writer of the bitmap import tests: file header, 40-byte info header and
// rows of blue, green, red bytes padded to four bytes.
#include "bmp_fixtures.h"

#include <cstdint>

namespace editor_testing {
namespace {

// The file header is 14 bytes and the info header 40, so pixel data starts at offset 54.
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;

// Low byte first, the little-endian order of every BMP field.
void put16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

std::vector<unsigned char> bmp_24bit(int width, int height,
                                     const std::function<COLORREF(int, int)>& pixel, bool topDown) {
    // Rows are padded to a multiple of four bytes: width 10 gives 30 pixel bytes, rounded up to
    // 32.
    const auto rowBytes = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, kFileHeaderBytes + kInfoHeaderBytes + imageBytes);
    put32(out, 0);
    put32(out, kFileHeaderBytes + kInfoHeaderBytes);
    put32(out, kInfoHeaderBytes);
    put32(out, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored top first; a positive one, bottom first.
    put32(out, static_cast<std::uint32_t>(topDown ? -height : height));
    put16(out, 1);   // planes
    put16(out, 24);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dots per inch, both ways
    put32(out, 2835);
    // No palette colours used or marked important, as a 24-bit picture has none.
    put32(out, 0);
    put32(out, 0);
    for (int stored = 0; stored < height; ++stored) {
        // Bottom-up files store the last picture row first, so stored row 0 of a 25-row picture
        // holds y = 24.
        const int y = topDown ? stored : height - 1 - stored;
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = pixel(x, y);
            // Each pixel is stored blue first, the reverse of the red, green, blue order.
            out.push_back(GetBValue(colour));
            out.push_back(GetGValue(colour));
            out.push_back(GetRValue(colour));
            written += 3;
        }
        for (; written < rowBytes; ++written) {
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace editor_testing
