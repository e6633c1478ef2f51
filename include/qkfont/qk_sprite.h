// A picture loaded from a BMP file and copied onto a window's screen surface.
#pragma once

#include <SDL.h>

#include "qk_hwnd.h"
#include "qk_object.h"

class QKF_API qkSprite : public qkObject {
  public:
    qkHwnd* hwnd;
    SDL_Surface* surface;  // owned; null while there is no picture

    qkSprite();
    ~qkSprite();
    qkSprite(const qkSprite&) = delete;
    qkSprite& operator=(const qkSprite&) = delete;

    // Remembers the window for display(x, y), then loads the file.
    bool load(qkHwnd* window, const char* file);
    // Replaces any earlier picture; on failure writes the file name to standard
    // error and leaves the sprite without a picture.
    bool load(const char* file);

    // Copies the source rectangle of the picture to (x, y) on the window's
    // screen; SDL clips at the screen's edges. Without a picture nothing is drawn.
    void display(qkHwnd* window, int x, int y, int srcX, int srcY, int srcW, int srcH);
    void display(qkHwnd* window, int x, int y);
    void display(int x, int y);
};
