// What the window tree's files share among themselves: the tree's one record and the
// steps that more than one of them takes. Only window/window_*.cpp include this.
#pragma once

#include <vector>

#include "window/window_internal.h"

namespace winapi {

struct WindowTree {
    HandleTable<Window> windows{kWindowTag};
    std::vector<HWND> topLevels;  // bottom to top
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    // The control that had the focus when another program took the keyboard; it gets
    // it back when its window is activated again.
    HWND focusBeforeDeactivation = nullptr;
    bool appActive = false;  // one of our windows has the keyboard (WM_ACTIVATEAPP)
    int cascadeIndex = 0;
};

WindowTree& window_tree();

// --- Links and z-order (window_tree.cpp) ------------------------------------------------
int clamp_side(int side);  // a width or height a window can have
std::vector<HWND>& siblings_of(Window& window);
void raise_in_siblings(Window& window);
void lower_in_siblings(Window& window);
bool in_subtree(HWND candidate, HWND root);  // `candidate` is `root` or below it

// --- Activation and focus (window_activation.cpp) ---------------------------------------
// Moves the focus with WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new.
void change_focus(HWND next);
// The top-most shown window, other than `leaving`, that can take the activation.
HWND next_window_to_activate(HWND leaving);
// After `gone` was hidden or destroyed, focus, capture and activation leave it.
void leave_window(HWND gone);

// --- Position (window_position.cpp) -------------------------------------------------------
void send_size(Window& window);
void send_size_and_move(Window& window);

// --- Visibility (window_visibility.cpp) ---------------------------------------------------
// Shows or hides with WM_SHOWWINDOW; returns whether the window was visible before.
bool show_or_hide(Window& window, bool visible, bool activate);

}  // namespace winapi
