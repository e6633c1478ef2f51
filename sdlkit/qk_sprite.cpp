// Loading and blitting of qkSprite pictures.
#include "qk_sprite.h"

#include <cstdio>

// Holds one SDL surface loaded from a BMP file and blits all or part of it onto a qkHwnd's screen.
// Each load frees the earlier surface and the destructor frees the last; display(x, y) uses the
// window remembered by load(window, file), and the whole-picture form forwards to the
// source-rectangle form, which does nothing while the surface, window or screen is null.
qkSprite::qkSprite() : hwnd(nullptr), surface(nullptr) {}

qkSprite::~qkSprite() {
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

bool qkSprite::load(qkHwnd* window, const char* file) {
    hwnd = window;
    return load(file);
}

bool qkSprite::load(const char* file) {
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    // With 1, SDL closes the file stream itself; on failure surface stays null, so later displays
    // draw nothing.
    surface = SDL_LoadBMP_RW(SDL_RWFromFile(file, "rb"), 1);
    if (surface == nullptr) {
        std::fprintf(stderr, "Unable to load bitmap..%s\n", file);
        return false;
    }
    return true;
}

void qkSprite::display(qkHwnd* window, int x, int y, int srcX, int srcY, int srcW, int srcH) {
    if (surface == nullptr || window == nullptr || window->screen == nullptr) {
        return;
    }
    // SDL rectangles hold 16-bit fields; the values are cut as SDL would.
    SDL_Rect source = {static_cast<Sint16>(srcX), static_cast<Sint16>(srcY),
                       static_cast<Uint16>(srcW), static_cast<Uint16>(srcH)};
    SDL_Rect destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_UpperBlit(surface, &source, window->screen, &destination);
}

void qkSprite::display(qkHwnd* window, int x, int y) {
    if (surface == nullptr) {
        return;
    }
    display(window, x, y, 0, 0, surface->w, surface->h);
}

void qkSprite::display(int x, int y) {
    display(hwnd, x, y);
}
