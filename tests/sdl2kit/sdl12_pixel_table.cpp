// Prints what the SDL 1.2 printer draws, so that the SDL2 printers (which cannot
// share a process with SDL 1.2) are compared with it pixel for pixel:
//   sdl12_pixel_table FONT.qkf WIDTH HEIGHT [X Y TEXT]...
// Each text is printed with SDL_printtextf on one 32-bit canvas whose pixel value
// is the colour value's low 24 bits; every pixel that changed is written as
// "x y rrggbb-value" in hex, row by row.
#include <cstdio>
#include <cstdlib>

#include "printtext.h"

namespace {

constexpr Uint32 kUntouched = 0xEEEEEEEEu;  // no colour maps to this

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 4) % 3 != 0) {
        std::fprintf(stderr, "usage: sdl12_pixel_table FONT.qkf WIDTH HEIGHT [X Y TEXT]...\n");
        return 2;
    }
    qkFont font;
    zero(&font);
    read_font(&font, argv[1]);
    qkHwnd window;
    zero(&window);
    window.screen = SDL_CreateRGBSurface(SDL_SWSURFACE, std::atoi(argv[2]), std::atoi(argv[3]),
                                         32, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    if (window.screen == nullptr) {
        std::fprintf(stderr, "no canvas: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(window.screen, nullptr, kUntouched);
    for (int i = 4; i < argc; i += 3) {
        SDL_printtextf(&font, &window, std::atoi(argv[i]), std::atoi(argv[i + 1]), "%s",
                       argv[i + 2]);
    }
    const SDL_Surface* canvas = window.screen;
    for (int y = 0; y < canvas->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(canvas->pixels) +
                                            y * canvas->pitch);
        for (int x = 0; x < canvas->w; ++x) {
            if (row[x] != kUntouched) {
                std::printf("%d %d %06x\n", x, y, static_cast<unsigned>(row[x]));
            }
        }
    }
    SDL_FreeSurface(window.screen);
    free_font(&font);
    return 0;
}
