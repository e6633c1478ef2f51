// The one small interface between the window system and whatever shows its windows:
// a table of operations per backend (SDL2, or headless in memory), picked once from
// the environment when the first window appears.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/surface.h"
#include "window/window_internal.h"

namespace winapi {

struct DisplayOps {
    const char* name;
    // False with a one-line reason when the backend cannot run here.
    bool (*open)(std::string* error);
    DisplayWindow* (*createWindow)(HWND owner, const RECT& outer, bool popup, const char* title);
    void (*destroyWindow)(DisplayWindow* window);
    void (*showWindow)(DisplayWindow* window, bool shown);
    void (*placeWindow)(DisplayWindow* window, const RECT& outer);  // move and resize
    // Takes the keyboard focus for a shown window (and raises it when `raise`), also
    // where no window manager would hand it over.
    void (*activateWindow)(DisplayWindow* window, bool raise);
    // Iconifies the window on the desktop, or brings it back.
    void (*minimizeWindow)(DisplayWindow* window, bool minimized);
    // The window list's name; every top-level window has its caption here.
    void (*setTitle)(DisplayWindow* window, const char* title);
    // Icon pixels: colour reference in bits 0-23, opacity in bits 24-31.
    void (*setIcon)(DisplayWindow* window, int width, int height, const std::uint32_t* pixels);
    void (*present)(DisplayWindow* window, const Surface& surface, const RECT& dirty);
    // Turns what the display has into input events (push_input) and reports window
    // changes (display_reported_*), never writing window records; when `block`, first
    // waits for something. False when nothing can ever arrive.
    bool (*waitEvents)(bool block);
    void (*setCursor)(CursorShape shape);
    // The system clipboard's text (UTF-8); empty when it holds no text.
    void (*setClipboardText)(const std::string& text);
    std::string (*clipboardText)();
    // The screens as the desktop has them now, the primary one first; never empty.
    std::vector<DisplayMonitor> (*monitors)();
    // Tells the window manager whose window this is before it is shown: kept above
    // `ownerWindow` and out of the task bar, or an ordinary window again when that is
    // nullptr; `modal` when the owner takes no input while this one is shown.
    void (*setOwner)(DisplayWindow* window, DisplayWindow* ownerWindow, bool modal);
    // Hands a move by the pointer (left button held, now at `screen`) to the window
    // manager; false when nobody takes it, and the layer moves the window itself.
    bool (*beginMove)(DisplayWindow* window, POINT screen);
};

const DisplayOps& headless_display_ops();
const DisplayOps& sdl2_display_ops();

// The display in use, opened on first call: QKWIN_DISPLAY=headless picks the headless
// display, anything else SDL2. When it cannot open, the program ends with one line on
// standard error and exit code 1.
const DisplayOps& current_display();
// Makes the next current_display() open the headless display (the test support's
// choice); no effect once a display is open.
void prefer_headless_display();

// The factor every window is shown at: 1, or more on a dense screen (QKWIN_SCALE,
// GDK_SCALE or Xft.dpi; the headless display only as a test asks). The program keeps
// its own pixels; a backend reports places and sizes in the display's pixels, and
// turns them into the program's with these.
int display_scale();
POINT display_point_from_device(POINT device);  // rounded down
SIZE display_size_from_device(SIZE device);     // rounded up: the window covers it all
// A point in the display's pixels from the top-left corner of a top-level window's
// outer rectangle, as a screen point of the program.
POINT display_screen_point(const Window& topLevel, POINT deviceOffset);
// Makes the display open at this factor whatever the environment says (the test
// support's choice); no effect once a display is open.
void prefer_display_scale(int factor);

}  // namespace winapi
