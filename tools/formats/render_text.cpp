// Text rendered to a picture by the printer's layout, on a background colour
// or on transparency, for previews and README samples made in a build.
#include <algorithm>

#include "font_formats.h"
#include "text_layout.h"

namespace qkf {

constexpr int kRgbaBytes = 4;
// A picture beyond this would take more memory than any sample is worth.
constexpr long long kMaxRenderPixels = 1LL << 26;

bool render_text(const qkFont& font, const std::string& text, std::uint32_t background, bool opaque,
                 RgbaImage* rendered, std::string* error, const qkfLayout* layout) {
    // First pass: how far the drawn pixels reach, so the picture fits them.
    int right = 0, bottom = 0;
    lay_out_text(font, layout, 0, 0, text, [&](int x, int y, int) {
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    });
    if (static_cast<long long>(right) * bottom > kMaxRenderPixels) {
        *error = "the text needs a picture of " + std::to_string(right) + " x " +
                 std::to_string(bottom) + " pixels, more than " + std::to_string(kMaxRenderPixels) +
                 " pixels";
        return false;
    }
    RgbaImage& image = *rendered;
    image = RgbaImage();
    image.width = std::max(right, 1);
    image.height = std::max(bottom, 1);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * kRgbaBytes);
    const std::uint8_t fill[kRgbaBytes] = {static_cast<std::uint8_t>(opaque ? background : 0),
                                           static_cast<std::uint8_t>(opaque ? background >> 8 : 0),
                                           static_cast<std::uint8_t>(opaque ? background >> 16 : 0),
                                           opaque ? std::uint8_t{0xFF} : std::uint8_t{0}};
    for (std::size_t at = 0; at < image.pixels.size(); at += kRgbaBytes)
        std::copy(fill, fill + kRgbaBytes, image.pixels.begin() + static_cast<std::ptrdiff_t>(at));
    lay_out_text(font, layout, 0, 0, text, [&](int x, int y, int value) {
        const std::uint32_t colour = static_cast<std::uint32_t>(value);
        std::uint8_t* pixel =
            &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * kRgbaBytes];
        pixel[0] = static_cast<std::uint8_t>(colour);
        pixel[1] = static_cast<std::uint8_t>(colour >> 8);
        pixel[2] = static_cast<std::uint8_t>(colour >> 16);
        pixel[3] = 0xFF;
    });
    return true;
}

}  // namespace qkf
