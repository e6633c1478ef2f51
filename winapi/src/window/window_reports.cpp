// What the display reports about our windows on the desktop (a window manager moved
// or iconified one, the keyboard focus came or went, a signal asks us to end) becomes
// the window system's own record and the messages a program expects, in the
// platform's order.
#include <algorithm>

#include "window/window_internal.h"

namespace winapi {
namespace {

Window* reported_top_level(HWND handle) {
    Window* window = find_window(handle);
    if (window == nullptr || window->parent != nullptr || window->destroying) {
        return nullptr;
    }
    return window;
}

}  // namespace

void display_reported_move(HWND topLevel, POINT origin) {
    Window* window = reported_top_level(topLevel);
    if (window == nullptr) {
        return;
    }
    if (origin.x != window->rect.left || origin.y != window->rect.top) {
        cancel_lone_menu_key();  // a window manager's Alt+drag: Alt was not pressed alone
    }
    const RECT moved =
        rect_offset(window->rect, origin.x - window->rect.left, origin.y - window->rect.top);
    set_window_rect(*window, moved, false, false);
}

void display_reported_size(HWND topLevel, SIZE outer) {
    Window* window = reported_top_level(topLevel);
    if (window == nullptr || outer.cx <= 0 || outer.cy <= 0) {
        return;
    }
    // The display keeps at least one pixel of a window the layer made empty.
    const int width = window->rect.right - window->rect.left;
    const int height = window->rect.bottom - window->rect.top;
    if (std::max(width, 1) == outer.cx && std::max(height, 1) == outer.cy) {
        return;
    }
    RECT sized = window->rect;
    sized.right = sized.left + std::min(static_cast<int>(outer.cx), kMaxSurfaceSide);
    sized.bottom = sized.top + std::min(static_cast<int>(outer.cy), kMaxSurfaceSide);
    set_window_rect(*window, sized, true, false);
}

void display_reported_focus(HWND topLevel, bool gained) {
    if (gained) {
        activate_window_from_display(topLevel);
    } else {
        deactivate_all_windows();
    }
}

void display_reported_minimized(HWND topLevel, bool minimized) {
    if (Window* window = reported_top_level(topLevel)) {
        // Brought back from a task bar: the platform activates it too.
        set_window_minimized(*window, minimized, !minimized, false);
    }
}

void display_reported_exposed(HWND topLevel) {
    if (Window* window = reported_top_level(topLevel); window != nullptr && window->surface) {
        mark_dirty(*window, RECT{0, 0, window->surface->width, window->surface->height});
    }
}

void display_reported_quit() {
    // As if the program had asked to end with code 0: its loop ends, it releases
    // what it holds and returns.
    PostQuitMessage(0);
}

}  // namespace winapi
