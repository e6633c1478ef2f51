// What SDL2 does not say to an X window manager, said through Xlib: whose window a
// dialog is, and that a move by the pointer is the window manager's to make. Both do
// nothing on other SDL video drivers.
#pragma once

#include <SDL.h>

namespace winapi {

// Before the window is mapped: owned by `owner` (WM_TRANSIENT_FOR, a dialog out of
// the task bar and pager), modal to it when `modal`; with no owner, an ordinary
// window again (a reused X window may carry an earlier owner's marks).
void x11_mark_owner(SDL_Window* window, SDL_Window* owner, bool modal);

// Asks the window manager to move the window with the pointer, the left button held
// at (`x`, `y`) on the screen (_NET_WM_MOVERESIZE); false when no window manager runs.
bool x11_begin_move(SDL_Window* window, int x, int y);

}  // namespace winapi
