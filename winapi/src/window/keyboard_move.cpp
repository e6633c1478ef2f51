// The Move command of the system menu: until Enter, the arrow keys move the window
// by a few pixels a press and the pointer drags it along; Escape puts it back where
// it was; a click keeps it where it is.
#include "window/window_internal.h"

namespace winapi {
namespace {

// Zero window means no move is running; original is the rectangle at the start, which Escape or a
// cancel restores; pointerSeen stays false until the first pointer move, so that move only records
// a position and does not shift the window.
constexpr int kMoveStep = 8;  // pixels per arrow press

struct KeyboardMove {
    HWND window = nullptr;
    RECT original{};
    bool pointerSeen = false;
    POINT pointer{};
};

// One move state shared by every function here, so at most one window is being moved at a time.
KeyboardMove& move_state() {
    static KeyboardMove state;
    return state;
}

void move_to(HWND window, int left, int top) {
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each step starts from the window's current rect, so presses add up: with left at 100, two Left
// presses put it at 84.
void move_by(int dx, int dy) {
    Window* window = find_window(move_state().window);
    if (window != nullptr) {
        move_to(window->handle, window->rect.left + dx, window->rect.top + dy);
    }
}

// The handle and rect are copied out because the state is reset before the window is moved back.
void end_move(bool undo) {
    KeyboardMove& state = move_state();
    const HWND window = state.window;
    const RECT original = state.original;
    state = KeyboardMove{};
    // The move back happens only if the window still exists.
    if (undo && find_window(window) != nullptr) {
        move_to(window, original.left, original.top);
    }
}

}  // namespace

void keyboard_move_cancel() {
    if (move_state().window != nullptr) {
        end_move(true);
    }
}

// Only a visible top-level window that is neither minimized nor maximized can be moved; otherwise
// the call does nothing, and any move already running is left as it was.
void keyboard_move_start(HWND topLevel) {
    Window* window = find_window(topLevel);
    if (window == nullptr || window->parent != nullptr || (window->style & WS_VISIBLE) == 0 ||
        (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0) {
        return;
    }
    move_state() = KeyboardMove{topLevel, window->rect, false, POINT{}};
}

// True means the move consumed the event. False means no move is running, or the window has gone
// (the state is then dropped), or the window is being closed.
bool keyboard_move_filter_input(const InputEvent& event) {
    KeyboardMove& state = move_state();
    if (state.window == nullptr) {
        return false;
    }
    if (find_window(state.window) == nullptr) {
        state = KeyboardMove{};
        return false;
    }
    switch (event.kind) {
        case InputEvent::Kind::kKeyDown:
            switch (event.virtualKey) {
                case VK_LEFT:
                    move_by(-kMoveStep, 0);
                    break;
                case VK_RIGHT:
                    move_by(kMoveStep, 0);
                    break;
                case VK_UP:
                    move_by(0, -kMoveStep);
                    break;
                case VK_DOWN:
                    move_by(0, kMoveStep);
                    break;
                case VK_RETURN:
                    end_move(false);
                    break;
                case VK_ESCAPE:
                    end_move(true);
                    break;
                default:
                    break;
            }
            // Every key down is consumed, including keys the move ignores; key up, character and
            // other events fall to the default case and are consumed too.
            return true;
        case InputEvent::Kind::kMouseMove:
            // The window moves by the pointer's change since the last event: from (300,200) to
            // (310,195) moves it by (10,-5).
            if (state.pointerSeen) {
                move_by(event.screen.x - state.pointer.x, event.screen.y - state.pointer.y);
            }
            state.pointerSeen = true;
            state.pointer = event.screen;
            return true;
        case InputEvent::Kind::kButtonUp:
            end_move(false);  // the whole click belongs to the move
            return true;
        // The move ends where the window is, and false lets the close still be routed to the
        // window.
        case InputEvent::Kind::kClose:
            end_move(false);
            return false;
        default:
            return true;
    }
}

}  // namespace winapi
