// The combo box's mouse and keys. The closed box opens on a press and moves its
// selection with the arrows, the wheel and a typed first letter; while the list is
// open the box holds the capture, so every press, move and key comes here and is
// carried to the list's rows and scroll bar.
#include <algorithm>
#include <cctype>

#include "controls/combo_internal.h"
#include "controls/control_support.h"

namespace winapi::controls {
namespace {

constexpr UINT kF4Key = VK_F1 + 3;  // opens and closes the list, as on the platform

// Type-ahead: the next item after `from` whose text starts with `typed`, any case,
// wrapping round to `from` itself; -1 when no item does.
int next_item_starting_with(const ComboState& state, int from, unsigned char typed) {
    const int count = item_count(state);
    const int lowered = std::tolower(typed);
    for (int step = 1; step <= count; ++step) {
        const int at = ((from < 0 ? -1 : from) + step) % count;
        const std::string& text = state.items[static_cast<std::size_t>(at)];
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == lowered) {
            return at;
        }
    }
    return -1;
}

POINT screen_point(HWND combo, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(combo, &point);
    return point;
}

bool over_window(HWND window, POINT screen) {
    RECT rect{};
    return window != nullptr && GetWindowRect(window, &rect) && PtInRect(&rect, screen);
}

void hover_item_under(ComboState& state, POINT screen) {
    const int item = list_item_at(state, screen);
    if (item >= 0 && item != state.view.selected) {
        state.view.selected = item;
        repaint_list(state);
    }
}

}  // namespace

void on_key_down(HWND combo, ComboState& state, UINT key) {
    if (key == kF4Key) {
        if (state.dropped) {
            close_list(combo, state, false);
        } else {
            open_list(combo, state);
        }
        return;
    }
    if (state.dropped) {
        if (key == VK_RETURN) {
            close_list(combo, state, true);
        } else if (key == VK_ESCAPE) {
            close_list(combo, state, false);
        } else if (is_list_navigation_key(key)) {
            move_hover(state, list_navigation_target(state.view, key));
        }
        return;
    }
    if (item_count(state) == 0 || !is_list_navigation_key(key)) {
        return;
    }
    // The closed box steps through its items as the open list would, a page being
    // the rows the open list shows.
    sync_list_view(state);
    ListView from = state.view;
    from.selected = state.selected;
    const int next = list_navigation_target(from, key);
    if (next != state.selected) {
        choose(combo, state, next);
    }
}

// A typed character picks the next item starting with it: in the open list it is
// highlighted for Enter, in the closed box it is chosen at once, as the arrows do.
void on_char(HWND combo, ComboState& state, WPARAM code) {
    if (code < 0x20 || code > 0xFF || code == 0x7F) {
        return;  // control characters, and what is not one byte of text
    }
    const int from = state.dropped ? state.view.selected : state.selected;
    const int next = next_item_starting_with(state, from, static_cast<unsigned char>(code));
    if (next < 0) {
        return;
    }
    if (state.dropped) {
        move_hover(state, next);
    } else if (next != state.selected) {
        choose(combo, state, next);
    }
}

void on_wheel(HWND combo, ComboState& state, int delta) {
    const int notches = list_take_wheel_notches(state.view, delta);
    if (notches == 0) {
        return;
    }
    if (state.dropped) {
        list_scroll_to(state.view, state.view.first - notches * kListWheelRows);
        repaint_list(state);
        return;
    }
    if (!state.focused || item_count(state) == 0) {
        return;
    }
    const int from = state.selected < 0 ? 0 : state.selected;
    const int next = std::clamp(from - notches, 0, item_count(state) - 1);
    if (next != state.selected) {
        choose(combo, state, next);
    }
}

void on_button_down(HWND combo, ComboState& state, LPARAM lParam) {
    if (!state.dropped) {
        if (GetFocus() != combo) {
            SetFocus(combo);
        }
        open_list(combo, state);
        state.buttonHeld = true;
        state.fieldPressed = true;
        invalidate_field(combo);
        return;
    }
    const POINT screen = screen_point(combo, lParam);
    const RECT bar = vertical_bar_screen_rect(state.list);
    if (PtInRect(&bar, screen)) {
        if (list_bar_press(state.view, bar, screen)) {
            repaint_list(state);
        }
    } else if (over_window(state.list, screen)) {
        state.buttonHeld = true;
        hover_item_under(state, screen);
    } else {
        close_list(combo, state, false);  // on the box itself or anywhere else
    }
}

void on_mouse_move(HWND combo, ComboState& state, LPARAM lParam) {
    if (!state.dropped) {
        return;
    }
    const POINT screen = screen_point(combo, lParam);
    if (state.view.tracking.part != ScrollPart::kNone) {
        if (list_bar_drag(state.view, vertical_bar_screen_rect(state.list), screen)) {
            repaint_list(state);
        }
        return;
    }
    hover_item_under(state, screen);
    if (state.fieldPressed != (state.buttonHeld && over_window(combo, screen))) {
        state.fieldPressed = !state.fieldPressed;
        invalidate_field(combo);
    }
}

void on_button_up(HWND combo, ComboState& state, LPARAM lParam) {
    if (!state.dropped) {
        return;
    }
    if (state.view.tracking.part != ScrollPart::kNone) {
        state.view.tracking = ScrollTracking{};
        repaint_list(state);
        return;
    }
    const bool wasHeld = state.buttonHeld;
    state.buttonHeld = false;
    if (state.fieldPressed) {
        state.fieldPressed = false;
        invalidate_field(combo);
    }
    const int item = list_item_at(state, screen_point(combo, lParam));
    if (wasHeld && item >= 0) {
        state.view.selected = item;
        close_list(combo, state, true);
    }
}

}  // namespace winapi::controls
