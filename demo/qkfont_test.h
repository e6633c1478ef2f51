// The demo program's state and frame: kept apart from the process entry so that
// a test can open the window itself and render single frames.
#pragma once

#include "qk_hwnd.h"
#include "qk_sprite.h"
#include "qkfont.h"

// Size and depth of the demo window; SDL may grant another depth.
constexpr int kDemoWidth = 640;
constexpr int kDemoHeight = 480;
constexpr int kDemoBitsPerPixel = 16;

extern qkHwnd demoWindow;
extern qkFont demoFont;
extern qkSprite demoLogo;
extern int demoValue;  // 255, printed in decimal, hex and octal

// The frame callback: picture at the top-left, the two texts, then the whole
// window pushed to the display.
void render(int unused);

// Opens the window, reads "arial.qkf" and "logo1.bmp" from the working
// directory and runs frames until the window is closed. Returns 0, or -1 when
// the window cannot be opened.
extern "C" int SDL_main(int argc, char* argv[]);
