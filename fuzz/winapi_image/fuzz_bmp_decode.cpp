// Feeds arbitrary bytes to the BMP and icon decoders: they must refuse or decode
// within bounds, never crash, and hand back pictures that agree with their size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/image_decoder.h"

namespace {

// Smaller than the decoders' own limit, so that each run stays fast.
constexpr std::size_t kFuzzMaxPixels = std::size_t{1} << 20;

void check_picture(const winapi::Surface& picture, bool colourOnly) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        std::abort();
    }
    if (colourOnly) {
        for (std::uint32_t pixel : picture.pixels) {
            if ((pixel >> 24) != 0) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    winapi::Surface picture;
    if (winapi::image::decode_bmp(data, size, &picture, kFuzzMaxPixels)) {
        check_picture(picture, true);
    }
    winapi::Surface icon;
    if (winapi::image::decode_ico(data, size, 32, &icon, kFuzzMaxPixels)) {
        check_picture(icon, false);
    }
    return 0;
}
