// Activation, keyboard focus and mouse capture: which window hears the keyboard and
// the mouse, and the messages that tell windows when that changes.
#include <vector>

#include "window/window_tree_internal.h"

namespace winapi {
namespace {

// Menus and drop-down lists (pop-ups without a caption) never take the activation.
bool is_activatable(const Window& window) {
    return (window.style & WS_POPUP) == 0 || has_caption(window);
}

}  // namespace

HWND next_window_to_activate(HWND leaving) {
    const std::vector<HWND>& tops = window_tree().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* candidate = find_window(*it);
        if (candidate != nullptr && *it != leaving && !candidate->destroying &&
            (candidate->style & WS_VISIBLE) != 0 && (candidate->style & WS_MINIMIZE) == 0 &&
            is_activatable(*candidate)) {
            return *it;
        }
    }
    return nullptr;
}

namespace {

// Every top-level window hears that the program as a whole gained or lost the
// keyboard, before any window-level message.
void tell_application_activation(bool active) {
    window_tree().appActive = active;
    const std::vector<HWND> tops = window_tree().topLevels;
    for (HWND top : tops) {
        if (const Window* window = find_window(top); window != nullptr && !window->destroying) {
            SendMessageA(top, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
        }
    }
}

// The platform's order: the window losing the activation hears of it first
// (WM_NCACTIVATE, WM_ACTIVATE), then the new one, then the focus moves.
void activate(HWND topLevel, bool takeFocus, bool askDisplay, WPARAM how = WA_ACTIVE) {
    WindowTree& state = window_tree();
    Window* window = find_window(topLevel);
    if (window == nullptr || window->parent != nullptr) {
        return;
    }
    raise_in_siblings(*window);
    if (!state.appActive) {
        tell_application_activation(true);
    }
    const HWND previous = state.active;
    if (previous != topLevel) {
        state.active = topLevel;
        if (Window* old = find_window(previous)) {
            invalidate_frame(*old);
            SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(topLevel));
        }
        if (Window* now = find_window(topLevel); now != nullptr && state.active == topLevel) {
            invalidate_frame(*now);
            SendMessageA(topLevel, WM_NCACTIVATE, TRUE, 0);
            SendMessageA(topLevel, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
        }
        if (takeFocus && state.active == topLevel && !in_subtree(state.focus, topLevel)) {
            const HWND saved = state.focusBeforeDeactivation;
            state.focusBeforeDeactivation = nullptr;
            const Window* control = find_window(saved);
            const bool restore = control != nullptr && in_subtree(saved, topLevel) &&
                                 !control->destroying && is_effectively_visible(control) &&
                                 (control->style & WS_DISABLED) == 0;
            change_focus(restore ? saved : topLevel);
        }
    }
    Window* now = find_window(topLevel);
    if (askDisplay && now != nullptr && state.active == topLevel &&
        (now->style & WS_VISIBLE) != 0 && (now->style & WS_MINIMIZE) == 0) {
        display_window_activated(*now);
    }
}

}  // namespace

void change_focus(HWND next) {
    WindowTree& state = window_tree();
    const HWND previous = state.focus;
    if (previous == next) {
        return;
    }
    state.focus = next;
    if (find_window(previous) != nullptr) {
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
    }
    if (find_window(next) != nullptr && state.focus == next) {
        SendMessageA(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
}

// After `gone` was hidden or destroyed, focus, capture and activation leave it. An
// active window hears that it lost the activation before its focus goes, as when
// another window is activated; with no window to take over, it still hears so.
void leave_window(HWND gone) {
    WindowTree& state = window_tree();
    if (state.capture != nullptr && in_subtree(state.capture, gone)) {
        state.capture = nullptr;
    }
    if (state.active == gone) {
        if (HWND next = next_window_to_activate(gone)) {
            activate_window(next);
        } else {
            state.active = nullptr;
            SendMessageA(gone, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(gone, WM_ACTIVATE, WA_INACTIVE, 0);
        }
        if (state.active == gone) {
            state.active = nullptr;  // a handler took the activation back
        }
    }
    if (state.focus != nullptr && in_subtree(state.focus, gone)) {
        change_focus(nullptr);
    }
}

HWND active_window() {
    return window_tree().active;
}
HWND focus_window() {
    return window_tree().focus;
}
HWND capture_window() {
    return window_tree().capture;
}

void activate_window(HWND topLevel, bool takeFocus) {
    activate(topLevel, takeFocus, true);
}

void activate_window_on_click(HWND topLevel) {
    activate(topLevel, true, true, WA_CLICKACTIVE);
}

HWND enabled_popup(HWND topLevel) {
    const std::vector<HWND>& tops = window_tree().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const Window* candidate = find_window(*it);
        if (candidate == nullptr || candidate->destroying || candidate->owner == nullptr ||
            (candidate->style & WS_VISIBLE) == 0 || !is_activatable(*candidate)) {
            continue;
        }
        // Owned by `topLevel` directly or through a chain of owners (a box over a
        // dialog over the main window).
        for (const Window* owner = find_window(candidate->owner); owner != nullptr;
             owner = find_window(owner->owner)) {
            if (owner->handle == topLevel) {
                if ((candidate->style & WS_DISABLED) == 0) {
                    return *it;
                }
                break;
            }
        }
    }
    return nullptr;
}

void activate_enabled_popup(HWND disabledTopLevel) {
    HWND popup = enabled_popup(disabledTopLevel);
    Window* window = find_window(popup);
    if (window == nullptr) {
        return;
    }
    if ((window->style & WS_MINIMIZE) != 0) {
        set_window_minimized(*window, false, true);  // the desktop iconified it alone
        return;
    }
    // Raised even when it was active already: the desktop may have put its owner
    // over it.
    activate(popup, true, true);
}

void activate_window_from_display(HWND topLevel) {
    Window* window = find_window(topLevel);
    if (window == nullptr || window->parent != nullptr || window->destroying ||
        (window->style & WS_VISIBLE) == 0 || !is_activatable(*window)) {
        return;  // a report that comes late, for a window hidden since, changes nothing
    }
    if ((window->style & WS_DISABLED) != 0) {
        // A window manager activated a modal box's owner: the box comes back on top.
        activate_enabled_popup(topLevel);
        return;
    }
    activate(topLevel, true, false);
}

void deactivate_all_windows() {
    WindowTree& state = window_tree();
    const HWND previous = state.active;
    // What only lives while the program has the keyboard ends with it: menus and
    // drop-down lists close, a keyboard Move is undone, a held Alt selects nothing.
    menu_cancel();
    keyboard_move_cancel();
    cancel_lone_menu_key();
    if (state.appActive) {
        tell_application_activation(false);
    }
    if (find_window(previous) == nullptr) {
        return;
    }
    state.active = nullptr;
    if (in_subtree(state.focus, previous)) {
        state.focusBeforeDeactivation = state.focus;
    }
    if (Window* old = find_window(previous)) {
        invalidate_frame(*old);
        SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (state.active == nullptr) {
        change_focus(nullptr);
    }
}

}  // namespace winapi

using namespace winapi;

HWND WINAPI SetFocus(HWND hWnd) {
    const HWND previous = window_tree().focus;
    if (hWnd == nullptr) {
        change_focus(nullptr);
        return previous;
    }
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying || (window->style & WS_DISABLED) != 0) {
        return nullptr;
    }
    Window* top = top_level_of(window);
    if (top != nullptr && window_tree().active != top->handle && (top->style & WS_VISIBLE) != 0) {
        activate_window(top->handle, false);
    }
    change_focus(hWnd);
    return previous;
}

HWND WINAPI GetFocus(void) {
    return window_tree().focus;
}

HWND WINAPI GetActiveWindow(void) {
    return window_tree().active;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
    const HWND previous = window_tree().active;
    Window* window = find_window(hWnd);
    if (window == nullptr || window->parent != nullptr) {
        return nullptr;
    }
    activate_window(hWnd);
    return previous;
}

HWND WINAPI GetForegroundWindow(void) {
    return window_tree().active;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    Window* top = top_level_of(find_window(hWnd));
    if (top == nullptr) {
        return FALSE;
    }
    activate_window(top->handle);
    return TRUE;
}

HWND WINAPI SetCapture(HWND hWnd) {
    const HWND previous = window_tree().capture;
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying) {
        return nullptr;
    }
    window_tree().capture = hWnd;
    if (previous != nullptr && previous != hWnd && find_window(previous) != nullptr) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return previous;
}

BOOL WINAPI ReleaseCapture(void) {
    const HWND previous = window_tree().capture;
    window_tree().capture = nullptr;
    if (previous != nullptr && find_window(previous) != nullptr) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND WINAPI GetCapture(void) {
    return window_tree().capture;
}
