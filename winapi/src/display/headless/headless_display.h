// What the headless display offers the test support beyond the display operations:
// a stand-in for the user when a loop would wait, and a record of what it showed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "display/display.h"

namespace winapi {

// Called whenever a message loop would wait with nothing queued; it may inject input or
// post messages. An empty function removes it.
void headless_set_idle_step(std::function<void()> step);
struct HeadlessPresent {
    HWND window;
    RECT rect;  // surface coordinates
};
// Every present since the last clear, in order.
std::vector<HeadlessPresent>& headless_presents();
// The cursor last set through the display.
CursorShape headless_cursor();
// What the headless desktop did with a window: its title, whether it holds the
// keyboard focus (as given by activateWindow) and whether it is iconified.
struct HeadlessWindowState {
    std::string title;
    bool shown = false;
    bool focused = false;
    bool minimized = false;
    RECT placed{};               // the outer rectangle the display was given, in its pixels
    HWND ownerWindow = nullptr;  // the window the window manager was told it belongs to
    bool modal = false;
};
HeadlessWindowState headless_window_state(HWND topLevel);
// Makes the display keep a copy of what it is given to show, per window (tests of
// what a user sees; off by default, as the copy costs a window's memory again).
void headless_keep_shown_pixels();
// What the display shows of a top-level window, in its pixels: kept only after
// headless_keep_shown_pixels(), otherwise null.
const Surface* headless_shown_pixels(HWND topLevel);
// The screens the headless desktop has from now on, the primary one first; an empty
// list brings back the one 1024 x 768 screen it starts with.
void headless_set_monitors(std::vector<DisplayMonitor> screens);

}  // namespace winapi
