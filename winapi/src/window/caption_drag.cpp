// Moving a window by its caption. A press on the caption is only a click until the
// pointer leaves the drag rectangle (SM_CXDRAG, SM_CYDRAG) with the button held;
// then the window manager takes the move, or where there is none the window follows
// the pointer until the button goes up.
#include <cstdlib>

#include "window/window_internal.h"

namespace winapi {
namespace {

struct CaptionDrag {
    HWND window = nullptr;
    POINT press{};
    POINT origin{};        // the window's top-left corner at the press
    bool following = false;  // the layer moves the window itself
    // The window manager took the move: the button's release, which the display
    // reports for the press it had seen, belongs to nobody.
    bool releaseOwed = false;
};

CaptionDrag& drag_state() {
    static CaptionDrag state;
    return state;
}

bool left_button_event(const InputEvent& event, InputEvent::Kind kind) {
    return event.kind == kind && event.button == 0;
}

void follow(const CaptionDrag& state, POINT screen) {
    SetWindowPos(state.window, nullptr, state.origin.x + screen.x - state.press.x,
                 state.origin.y + screen.y - state.press.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void caption_drag_start(HWND topLevel, POINT screen) {
    Window* window = find_window(topLevel);
    if (window == nullptr || window->parent != nullptr ||
        (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0) {
        return;
    }
    drag_state() = CaptionDrag{topLevel, screen, POINT{window->rect.left, window->rect.top}, false,
                               false};
}

bool caption_drag_filter_input(const InputEvent& event) {
    CaptionDrag& state = drag_state();
    if (state.releaseOwed && left_button_event(event, InputEvent::Kind::kButtonUp)) {
        state.releaseOwed = false;
        return true;
    }
    if (state.window == nullptr) {
        return false;
    }
    Window* window = find_window(state.window);
    if (window == nullptr || event.kind == InputEvent::Kind::kButtonDown ||
        (event.kind == InputEvent::Kind::kButtonUp && event.button != 0)) {
        state = CaptionDrag{};
        return false;
    }
    if (event.kind == InputEvent::Kind::kButtonUp) {
        const bool moved = state.following;
        state = CaptionDrag{};
        return moved;  // a click stays a click; the end of a move is no click
    }
    if (event.kind != InputEvent::Kind::kMouseMove) {
        return false;
    }
    if (!state.following) {
        if (std::abs(event.screen.x - state.press.x) <= GetSystemMetrics(SM_CXDRAG) &&
            std::abs(event.screen.y - state.press.y) <= GetSystemMetrics(SM_CYDRAG)) {
            return false;
        }
        // The move starts from the press, so the window keeps the grab point under
        // the pointer instead of losing the distance to the threshold.
        if (display_begin_move(*window, state.press)) {
            state = CaptionDrag{};
            state.releaseOwed = true;
            return true;
        }
        state.following = true;
    }
    follow(state, event.screen);
    return true;
}

}  // namespace winapi
