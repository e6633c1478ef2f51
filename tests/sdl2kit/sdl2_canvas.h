// Canvases for the SDL2 printers' tests: 32-bit surfaces whose pixel value is
// the colour value's low 24 bits, listed as the SDL 1.2 pixel-table program
// lists its canvas, so pictures from both are compared as text.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <string>

constexpr Uint32 kUntouched = 0xEEEEEEEEu;  // no colour maps to this

class Canvas {
  public:
    Canvas(int width, int height)
        : surface_(SDL_CreateRGBSurface(0, width, height, 32, 0x0000FF, 0x00FF00, 0xFF0000, 0)) {
        SDL_FillRect(surface_, nullptr, kUntouched);
    }
    ~Canvas() { SDL_FreeSurface(surface_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Surface* surface() const { return surface_; }
    Uint32 at(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                               y * surface_->pitch)[x];
    }

    // "x y value" for every changed pixel, row by row.
    std::string table() const {
        std::string lines;
        char line[48];
        for (int y = 0; y < surface_->h; ++y) {
            for (int x = 0; x < surface_->w; ++x) {
                if (at(x, y) != kUntouched) {
                    std::snprintf(line, sizeof line, "%d %d %06x\n", x, y,
                                  static_cast<unsigned>(at(x, y)));
                    lines += line;
                }
            }
        }
        return lines;
    }

  private:
    SDL_Surface* surface_;
};
