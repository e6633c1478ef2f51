// SDL_printtext's layout options change exactly what they promise, on a surface
// the printer stores into directly and on one it draws pixel by pixel; a null
// layout places text as SDL_printtextf does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "layout_cases.h"
#include "printtext.h"

namespace {

// The canvas is 8 by 6 pixels, and both art_rows and expected_rows read exactly this area.
constexpr int kWidth = 8;
constexpr int kHeight = 6;
// Its top byte is zero. A 24-bit pixel read into a zeroed Uint32 then compares equal to it, and
// the fill stores the same three bytes at either depth.
constexpr Uint32 kUntouched = 0x00EEEEEE;  // no art colour maps to this

struct SurfaceDepth {
    const char* name;
    int bitsPerPixel;
};

// Each layout case runs once at each of these depths, on its own fresh surface.
const SurfaceDepth kDepths[] = {{"32-bit, stored directly", 32}, {"24-bit, through setPixel", 24}};

// Every pixel of the surface as the art shows it: '.' untouched, 'X' the ink.
std::vector<std::string> art_rows(SDL_Surface* surface) {
    // The ink is mapped through the surface's own format, so a single comparison works at 32 and
    // at 24 bits.
    const Uint32 ink = SDL_MapRGB(surface->format, static_cast<Uint8>(getRval(kArtInk)),
                                  static_cast<Uint8>(getGval(kArtInk)),
                                  static_cast<Uint8>(getBval(kArtInk)));
    std::vector<std::string> rows;
    for (int y = 0; y < kHeight; ++y) {
        std::string row;
        for (int x = 0; x < kWidth; ++x) {
            // The address is built from the pitch and the byte width, because rows may be padded
            // past kWidth pixels.
            const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                              x * surface->format->BytesPerPixel;
            Uint32 pixel = 0;
            std::memcpy(&pixel, at, surface->format->BytesPerPixel);  // little-endian test hosts
            // Any value that is neither the fill nor the ink shows as '?', so a stray colour fails
            // the comparison.
            row += pixel == kUntouched ? '.' : pixel == ink ? 'X' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

SDL_Surface* untouched_surface(int bitsPerPixel) {
    // The masks put red, green and blue in the low three bytes, and there is no alpha.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, bitsPerPixel,
                                                0xFF0000, 0x00FF00, 0x0000FF, 0);
    // A failed creation returns null unfilled, and the caller asserts on it.
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, kUntouched);
    }
    return surface;
}

TEST(PrintTextLayoutTest, OptionsChangeOnlyWhatTheyPromise) {
    qkFont font{};
    make_art_font(&font);
    for (const SurfaceDepth& depth : kDepths) {
        for (const LayoutCase& layout : kLayoutCases) {
            SCOPED_TRACE(std::string(depth.name) + ", " + layout.name);
            // A new surface for each case keeps ink from an earlier case out of this picture.
            SDL_Surface* surface = untouched_surface(depth.bitsPerPixel);
            ASSERT_NE(surface, nullptr) << SDL_GetError();
            qkHwnd window{};
            window.screen = surface;
            SDL_printtext(&font, &layout.layout, &window, 0, 0, layout.text);
            EXPECT_EQ(art_rows(surface), expected_rows(layout, kWidth, kHeight));
            SDL_FreeSurface(surface);
        }
    }
    free_font(&font);
}

// The same text is drawn on two separate surfaces, once with a null layout and once through the
// formatted printer, and the pictures must match at each depth.
TEST(PrintTextLayoutTest, NullLayoutIsSdlPrinttextf) {
    qkFont font{};
    make_art_font(&font);
    for (const SurfaceDepth& depth : kDepths) {
        SCOPED_TRACE(depth.name);
        SDL_Surface* optioned = untouched_surface(depth.bitsPerPixel);
        SDL_Surface* formatted = untouched_surface(depth.bitsPerPixel);
        ASSERT_NE(optioned, nullptr) << SDL_GetError();
        ASSERT_NE(formatted, nullptr) << SDL_GetError();
        qkHwnd optionedWindow{};
        optionedWindow.screen = optioned;
        qkHwnd formattedWindow{};
        formattedWindow.screen = formatted;
        const char* text = "ab a\nb  ba";
        // Both calls start at x = -1, so the left-edge clipping is compared as well.
        SDL_printtext(&font, nullptr, &optionedWindow, -1, 0, text);
        SDL_printtextf(&font, &formattedWindow, -1, 0, "%s", text);
        const std::vector<std::string> rows = art_rows(optioned);
        EXPECT_EQ(rows, art_rows(formatted));
        // This guards against the case passing only because both canvases stayed blank.
        EXPECT_NE(rows, std::vector<std::string>(kHeight, std::string(kWidth, '.')))
            << "the case draws nothing";
        SDL_FreeSurface(optioned);
        SDL_FreeSurface(formatted);
    }
    free_font(&font);
}

}  // namespace
