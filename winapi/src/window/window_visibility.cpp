// Showing, hiding, minimizing and enabling windows.
#include "window/window_tree_internal.h"

namespace winapi {

// Returns the visibility before the call. When nothing changes, the only effect is activating a
// top-level window if asked. Otherwise WM_SHOWWINDOW is sent first, then the WS_VISIBLE bit, the
// repaint and the display are updated.
bool show_or_hide(Window& window, bool visible, bool activate) {
    const bool wasVisible = (window.style & WS_VISIBLE) != 0;
    const HWND handle = window.handle;
    if (visible == wasVisible) {
        if (visible && activate && window.parent == nullptr) {
            activate_window(handle);
        }
        return wasVisible;
    }
    SendMessageA(handle, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may destroy the window, so the reference can be stale. The window
    // is looked up again by handle, and if it is gone only the old state is reported.
    Window* again = find_window(handle);
    if (again == nullptr) {
        return wasVisible;
    }
    if (visible) {
        again->style |= WS_VISIBLE;
        invalidate_whole(*again);
        // Only top-level windows have their own display window to show, and only they are
        // activated here.
        if (again->parent == nullptr) {
            display_window_shown(*again, true);
            if (activate) {
                activate_window(handle);
            }
        }
    } else {
        if (again->parent != nullptr) {
            // This runs while WS_VISIBLE is still set, before the bit is cleared below.
            invalidate_parent_area(*again);
        }
        again->style &= ~static_cast<DWORD>(WS_VISIBLE);
        if (again->parent == nullptr) {
            display_window_shown(*again, false);
        }
        leave_window(handle);
    }
    return wasVisible;
}

// Works only on a top-level window whose WS_MINIMIZE bit differs from the request; anything else
// returns at once. Minimizing sets the bit, optionally tells the display, sends WM_SIZE with
// SIZE_MINIMIZED and a zero size, and moves the activation away. Restoring clears the bit,
// repaints, resends the size and optionally activates.
void set_window_minimized(Window& topLevel, bool minimized, bool activate, bool tellDisplay) {
    const HWND handle = topLevel.handle;
    if (topLevel.parent != nullptr || ((topLevel.style & WS_MINIMIZE) != 0) == minimized) {
        return;
    }
    WindowTree& state = window_tree();
    if (minimized) {
        topLevel.style |= WS_MINIMIZE;
        if (tellDisplay) {
            display_window_minimized(topLevel, true);
        }
        SendMessageA(handle, WM_SIZE, SIZE_MINIMIZED, 0);
        // The activation goes to the next window; with none left, to no window of ours.
        if (state.active == handle) {
            if (HWND next = next_window_to_activate(handle)) {
                activate_window(next);
            } else {
                deactivate_all_windows();
            }
        }
        return;
    }
    topLevel.style &= ~static_cast<DWORD>(WS_MINIMIZE);
    if (tellDisplay) {
        display_window_minimized(topLevel, false);
    }
    invalidate_whole(topLevel);
    send_size(topLevel);
    // The handle is checked again because the WM_SIZE handler reached through send_size can
    // destroy the window.
    if (activate && find_window(handle) != nullptr) {
        activate_window(handle);
    }
}

}  // namespace winapi

using namespace winapi;

// Returns whether the window was visible before the call; a window being destroyed is left alone.
// Example: SW_SHOWMINNOACTIVE gives visible, minimize, and no activation. SW_HIDE gives not
// visible and no activation.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    const bool minimize = nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED ||
                          nCmdShow == SW_SHOWMINNOACTIVE || nCmdShow == SW_FORCEMINIMIZE;
    const bool restore =
        nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWDEFAULT;
    const bool visible = nCmdShow != SW_HIDE;
    // A minimized window is shown without the activation, which goes elsewhere.
    const bool activate =
        nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_HIDE && !minimize;
    // For a restore, activation is held back here and done only after the window is unminimized
    // below.
    const bool wasVisible = show_or_hide(*window, visible, activate && !restore);
    window = find_window(hWnd);
    // Minimize and restore apply to top-level windows only; a child just changes visibility.
    if (window != nullptr && window->parent == nullptr && (minimize || restore)) {
        set_window_minimized(*window, minimize, activate);
        window = find_window(hWnd);
        if (restore && window != nullptr) {
            activate_window(hWnd);
        }
    }
    // After the activation, as the platform orders them.
    window = find_window(hWnd);
    // The first time a window is shown, it gets one WM_SIZE and WM_MOVE; the flag makes sure it
    // never gets them twice.
    if (visible && window != nullptr && window->firstSizePending) {
        window->firstSizePending = false;
        send_size_and_move(*window);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    return is_effectively_visible(find_window(hWnd)) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    // Any nonzero bEnable counts as enable. When the state already matches, no WM_ENABLE is sent
    // and the old state is still returned.
    if (wasDisabled == (bEnable == FALSE)) {
        return wasDisabled ? TRUE : FALSE;
    }
    if (bEnable) {
        window->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
        window->style |= WS_DISABLED;
        // Focus and capture inside the subtree are dropped before WM_ENABLE is sent, so its
        // handler already sees them gone.
        if (in_subtree(window_tree().focus, hWnd)) {
            change_focus(nullptr);
        }
        if (in_subtree(window_tree().capture, hWnd)) {
            window_tree().capture = nullptr;
        }
    }
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}
