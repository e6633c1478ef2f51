// The one place the image module uses SDL2: its BMP loader turns a file whose
// headers decode_bmp has checked into pixels. The loader is kept on purpose rather
// than replaced by a decoder of our own: it reads every variant (core and info
// headers, palettes, run-length and bit-field coding, both row orders) and is well
// tested and fuzzed upstream, where a new decoder would be one more parser of
// untrusted files to keep safe. The price is deliberate too: a program that only ever
// runs headless still needs libSDL2 at run time, which the layer links for its
// display anyway. Only SDL's surface functions are used; they need no SDL_Init.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/image_decoder.h"
#include "image/image_internal.h"

namespace winapi::image {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A channel of `bits` bits widened to 8 with rounding, so that full intensity stays 255.
std::uint32_t widen_channel(std::uint32_t pixel, std::uint32_t mask, std::uint32_t absent) {
    if (mask == 0) {
        return absent;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    const std::uint32_t maximum = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    return (value * 255u + maximum / 2) / maximum;
}

// 16-bit pixels are widened here: SDL's converter maps a full 6-bit channel to 254.
Surface widen_16_bit_pixels(const SDL_Surface& loaded) {
    const SDL_PixelFormat& format = *loaded.format;
    Surface decoded(loaded.w, loaded.h);
    const auto* bytes = static_cast<const unsigned char*>(loaded.pixels);
    for (int y = 0; y < loaded.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(loaded.pitch));
        for (int x = 0; x < loaded.w; ++x) {
            const std::uint32_t pixel = row[x];
            decoded.at(x, y) = widen_channel(pixel, format.Rmask, 0) |
                               (widen_channel(pixel, format.Gmask, 0) << 8) |
                               (widen_channel(pixel, format.Bmask, 0) << 16) |
                               (widen_channel(pixel, format.Amask, 0xFF) << 24);
        }
    }
    return decoded;
}

}  // namespace

bool sdl2_decode_bmp(const unsigned char* data, std::size_t size, Surface* out) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        return false;
    }
    SurfacePtr loaded(SDL_LoadBMP_RW(stream, 1));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSurfaceSide ||
        loaded->h > kMaxSurfaceSide) {
        return false;
    }
    if (loaded->format->BytesPerPixel == 2 && loaded->format->palette == nullptr) {
        if (SDL_LockSurface(loaded.get()) != 0) {
            return false;
        }
        *out = widen_16_bit_pixels(*loaded);
        SDL_UnlockSurface(loaded.get());
        return true;
    }
    // ABGR8888 lays a pixel out as A<<24 | B<<16 | G<<8 | R: a colour reference value
    // with the opacity on top.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!converted || converted->w != loaded->w || converted->h != loaded->h) {
        return false;
    }
    if (SDL_LockSurface(converted.get()) != 0) {
        return false;
    }
    Surface decoded(converted->w, converted->h);
    const auto* bytes = static_cast<const unsigned char*>(converted->pixels);
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(converted->pitch));
        for (int x = 0; x < converted->w; ++x) {
            decoded.at(x, y) = row[x];
        }
    }
    SDL_UnlockSurface(converted.get());
    *out = std::move(decoded);
    return true;
}

}  // namespace winapi::image
