// Feeds arbitrary bytes to the icon decoder, as icon resources reach it when a program
// loads them: it must refuse or decode within bounds, never crash. The file is decoded
// at the side the icon loader asks for and at the side of each of the first directory
// entries, so that every image of a file with several is reached. An accepted picture
// must agree with its size, decode again the same when the pixel limit is exactly its
// size, and be refused when the limit is one pixel less.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "image/image_decoder.h"

namespace {

// Smaller than the decoder's own limit, so that each run stays fast.
constexpr std::size_t kFuzzMaxPixels = std::size_t{1} << 20;
// The side LoadIconA decodes (see resources/resource_registry.cpp).
constexpr int kLoaderSide = 32;
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kSidesTried = 4;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void check_side(const std::uint8_t* data, std::size_t size, int side) {
    winapi::Surface icon;
    if (!winapi::image::decode_ico(data, size, side, &icon, kFuzzMaxPixels)) {
        return;
    }
    const auto pixels =
        static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
    if (icon.width <= 0 || icon.height <= 0 || icon.width > winapi::kMaxSurfaceSide ||
        icon.height > winapi::kMaxSurfaceSide || pixels > kFuzzMaxPixels ||
        icon.pixels.size() != pixels) {
        fail("the picture does not agree with its size");
    }
    winapi::Surface again;
    if (!winapi::image::decode_ico(data, size, side, &again, pixels) ||
        again.width != icon.width || again.height != icon.height || again.pixels != icon.pixels) {
        fail("a limit of exactly the picture's size changed the picture");
    }
    winapi::Surface over;
    if (winapi::image::decode_ico(data, size, side, &over, pixels - 1)) {
        fail("a picture larger than the limit was decoded");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::set<int> sides{kLoaderSide};
    for (std::size_t at = kDirectoryBytes; at + kEntryBytes <= size && sides.size() < kSidesTried;
         at += kEntryBytes) {
        sides.insert(data[at] == 0 ? 256 : data[at]);
    }
    for (int side : sides) {
        check_side(data, size, side);
    }
    return 0;
}
