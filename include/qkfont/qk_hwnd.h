// The program's one SDL window: opens it, runs the frame loop that hands input
// to optional callbacks, and writes single pixels into surfaces of any depth.
#pragma once

#include <SDL.h>

#include <cstdio>

#include "qkfont_export.h"

// SDL_MUSTLOCK's flag mask: hardware, asynchronous-blit and RLE surfaces.
constexpr Uint32 kMustLockFlags = SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_RLEACCEL;

// Kept without a constructor so that a global instance starts zeroed; init()
// sets it up.
class QKF_API qkHwnd {
  public:
    void (*onRender)(int);
    void (*onKeyDown)(int);
    void (*onKeyUp)(int);
    void (*onMouseMove)(int x, int y);
    void (*onMouseDown)(int button, int x, int y);
    void (*onEvent)(SDL_Event* event);
    int renderParam;
    int running;
    int fullscreen;
    SDL_Surface* screen;

    // Returns 0, or -1 after writing SDL's reason to standard error.
    int init(char* caption, int width, int height, int bpp, bool fullscreen);
    void clear();
    // Runs frames until a quit event, then releases the screen and shuts SDL
    // down. Returns 1.
    int initLoop(void (*render)(int));

    // Writes a pixel value already in the surface's format. Positions outside
    // the surface are ignored. Defined here so that per-pixel callers such as
    // the text printer get it inlined.
    static void setPixel(SDL_Surface* surface, int x, int y, unsigned int pixel) {
        if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
            return;
        }
        const bool mustLock = surface->offset != 0 || (surface->flags & kMustLockFlags) != 0;
        if (mustLock && SDL_LockSurface(surface) < 0) {
            return;
        }
        Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        switch (surface->format->BytesPerPixel) {
            case 1:
                row[x] = static_cast<Uint8>(pixel);
                break;
            case 2:
                reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(pixel);
                break;
            case 3: {
                Uint8* p = row + 3 * x;
                p[0] = static_cast<Uint8>(pixel);
                p[1] = static_cast<Uint8>(pixel >> 8);
                p[2] = static_cast<Uint8>(pixel >> 16);
                break;
            }
            case 4:
                reinterpret_cast<Uint32*>(row)[x] = pixel;
                break;
            default:
                std::fprintf(stderr, "Error: Unknown bitdepth!\n");
                break;
        }
        if (mustLock) {
            SDL_UnlockSurface(surface);
        }
    }
};
