// The "ComboBox" class as a drop-down list (CBS_DROPDOWNLIST): a sunken box showing
// the selected item with an arrow button, and a popup list that a click opens.
// Arrows and a typed first letter move the selection. A user's choice sends
// CBN_SELCHANGE to the parent; CB_SETCURSEL sends nothing.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls/combo_internal.h"
#include "controls/control_support.h"

namespace winapi::controls {
namespace {

constexpr int kEdge = 2;  // the sunken edge round the box
constexpr int kArrowButtonWidth = 16;
constexpr int kArrowGlyphWidth = 7;
constexpr int kFieldTextIndent = 2;
constexpr UINT kF4Key = VK_F1 + 3;  // opens and closes the list, as on the platform

int item_count(const ComboState& state) {
    return static_cast<int>(state.items.size());
}

void update_item_height(ComboState& state) {
    TextMeasure measure(state.font);
    state.itemHeight = std::max(1, measure.height()) + kItemPadding;
}

RECT arrow_button_rect(HWND combo) {
    RECT client{};
    GetClientRect(combo, &client);
    const LONG right = client.right - kEdge;
    return RECT{std::max(client.left + kEdge, right - kArrowButtonWidth), client.top + kEdge, right,
                client.bottom - kEdge};
}

void invalidate_field(HWND combo) {
    InvalidateRect(combo, nullptr, FALSE);
}

// Keeps `index` among the rows the open list shows.
void scroll_into_view(ComboState& state, int index) {
    const int rows = dropped_rows(state);
    if (index < state.topIndex) {
        state.topIndex = index;
    } else if (index >= state.topIndex + rows) {
        state.topIndex = index - rows + 1;
    }
    state.topIndex = std::clamp(state.topIndex, 0, list_scroll_model(state).max_first());
}

void place_list(HWND combo, ComboState& state) {
    RECT box{};
    GetWindowRect(combo, &box);
    const int rows = dropped_rows(state);
    const DWORD style = WS_POPUP | WS_BORDER | (list_shows_bar(state) ? WS_VSCROLL : 0);
    SetWindowLongA(state.list, GWL_STYLE, static_cast<LONG>(style));
    RECT outer{0, 0, box.right - box.left, rows * state.itemHeight};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const int width = std::max(static_cast<int>(box.right - box.left),
                               static_cast<int>(outer.right - outer.left));
    const int height = outer.bottom - outer.top;
    // Below the box, or above it when the screen ends first.
    int top = box.bottom;
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && box.top - height >= 0) {
        top = box.top - height;
    }
    SetWindowPos(state.list, HWND_TOP, box.left, top, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void open_list(HWND combo, ComboState& state) {
    if (state.dropped) {
        return;
    }
    if (state.list == nullptr || !IsWindow(state.list)) {
        state.list = create_combo_list(combo);
        if (state.list == nullptr) {
            return;
        }
    }
    notify_parent(combo, CBN_DROPDOWN);
    state.dropped = true;
    state.hover = state.selected;
    // The selected item comes first, as far as the list allows.
    state.topIndex = std::clamp(state.selected, 0, list_scroll_model(state).max_first());
    state.tracking = ScrollTracking{};
    place_list(combo, state);
    repaint_list(state);
    SetCapture(combo);
    invalidate_field(combo);
}

void choose(HWND combo, ComboState& state, int index) {
    if (index < 0 || index >= item_count(state)) {
        return;
    }
    state.selected = index;
    invalidate_field(combo);
    notify_parent(combo, CBN_SELCHANGE);
}

void close_list(HWND combo, ComboState& state, bool takeHover) {
    if (!state.dropped) {
        return;
    }
    state.dropped = false;  // first: releasing the capture below comes back here
    state.buttonHeld = false;
    state.fieldPressed = false;
    state.tracking = ScrollTracking{};
    const int chosen = state.hover;
    ShowWindow(state.list, SW_HIDE);
    if (GetCapture() == combo) {
        ReleaseCapture();
    }
    invalidate_field(combo);
    notify_parent(combo, CBN_CLOSEUP);
    if (takeHover) {
        choose(combo, state, chosen);
    }
}

void move_hover(ComboState& state, int index) {
    if (item_count(state) == 0) {
        return;
    }
    state.hover = std::clamp(index, 0, item_count(state) - 1);
    scroll_into_view(state, state.hover);
    repaint_list(state);
}

// The index a navigation key leads to from `from`, or `from` for other keys.
int navigate(const ComboState& state, int from, UINT key) {
    const int last = item_count(state) - 1;
    const int page = std::max(1, dropped_rows(state) - 1);
    switch (key) {
        case VK_UP:
            return from < 0 ? 0 : from - 1;
        case VK_DOWN:
            return from + 1;
        case VK_PRIOR:
            return from < 0 ? 0 : from - page;
        case VK_NEXT:
            return from + page;
        case VK_HOME:
            return 0;
        case VK_END:
            return last;
        default:
            return from;
    }
}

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
        } else {
            move_hover(state, navigate(state, state.hover, key));
        }
        return;
    }
    if (item_count(state) == 0) {
        return;
    }
    const int next = std::clamp(navigate(state, state.selected, key), 0, item_count(state) - 1);
    if (next != state.selected) {
        choose(combo, state, next);
    }
}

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

// A typed character picks the next item starting with it: in the open list it is
// highlighted for Enter, in the closed box it is chosen at once, as the arrows do.
void on_char(HWND combo, ComboState& state, WPARAM code) {
    if (code < 0x20 || code > 0xFF || code == 0x7F) {
        return;  // control characters, and what is not one byte of text
    }
    const int from = state.dropped ? state.hover : state.selected;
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
    state.wheelRemainder += delta;
    const int notches = state.wheelRemainder / WHEEL_DELTA;
    state.wheelRemainder -= notches * WHEEL_DELTA;
    if (notches == 0) {
        return;
    }
    if (state.dropped) {
        const ScrollModel model = list_scroll_model(state);
        state.topIndex = std::clamp(state.topIndex - notches * 3, 0, model.max_first());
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

// --- Mouse while the list is open (the box holds the capture) ---------------------------

POINT screen_point(HWND combo, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(combo, &point);
    return point;
}

bool over_window(HWND window, POINT screen) {
    RECT rect{};
    return window != nullptr && GetWindowRect(window, &rect) && PtInRect(&rect, screen);
}

void start_bar_press(ComboState& state, POINT screen) {
    const ScrollModel model = list_scroll_model(state);
    const ScrollLayout layout = scroll_layout(vertical_bar_screen_rect(state.list), model);
    const ScrollPart part = scroll_part_at(layout, screen);
    if (part == ScrollPart::kNone) {
        return;
    }
    state.tracking.part = part;
    state.tracking.pressedLook = part != ScrollPart::kThumb;
    state.tracking.grabOffset = static_cast<int>(screen.y - layout.thumb.top);
    if (part != ScrollPart::kThumb) {
        state.topIndex = scroll_after_press(model, part);
    }
    repaint_list(state);
}

void drag_bar(ComboState& state, POINT screen) {
    const ScrollModel model = list_scroll_model(state);
    const ScrollLayout layout = scroll_layout(vertical_bar_screen_rect(state.list), model);
    if (state.tracking.part == ScrollPart::kThumb) {
        const int first = scroll_first_for_thumb(
            layout, model, static_cast<int>(screen.y) - state.tracking.grabOffset);
        if (first != state.topIndex) {
            state.topIndex = first;
            repaint_list(state);
        }
        return;
    }
    const bool over = scroll_part_at(layout, screen) == state.tracking.part;
    if (over != state.tracking.pressedLook) {
        state.tracking.pressedLook = over;
        repaint_list(state);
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
        start_bar_press(state, screen);
    } else if (over_window(state.list, screen)) {
        state.buttonHeld = true;
        const int item = list_item_at(state, screen);
        if (item >= 0 && item != state.hover) {
            state.hover = item;
            repaint_list(state);
        }
    } else {
        close_list(combo, state, false);  // on the box itself or anywhere else
    }
}

void on_mouse_move(HWND combo, ComboState& state, LPARAM lParam) {
    if (!state.dropped) {
        return;
    }
    const POINT screen = screen_point(combo, lParam);
    if (state.tracking.part != ScrollPart::kNone) {
        drag_bar(state, screen);
        return;
    }
    const int item = list_item_at(state, screen);
    if (item >= 0 && item != state.hover) {
        state.hover = item;
        repaint_list(state);
    }
    if (state.fieldPressed != (state.buttonHeld && over_window(combo, screen))) {
        state.fieldPressed = !state.fieldPressed;
        invalidate_field(combo);
    }
}

void on_button_up(HWND combo, ComboState& state, LPARAM lParam) {
    if (!state.dropped) {
        return;
    }
    if (state.tracking.part != ScrollPart::kNone) {
        state.tracking = ScrollTracking{};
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
        state.hover = item;
        close_list(combo, state, true);
    }
}

// --- Painting ---------------------------------------------------------------------------

void paint_arrow_button(HDC dc, HWND combo, const ComboState& state) {
    const RECT button = arrow_button_rect(combo);
    fill_colour(dc, button, COLOR_BTNFACE);
    RECT glyph = button;
    if (state.fieldPressed) {
        draw_edge_lines(dc, button, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        OffsetRect(&glyph, 1, 1);
    } else {
        draw_raised_edge(dc, button);
    }
    if (is_enabled(combo)) {
        draw_down_triangle(dc, glyph, kArrowGlyphWidth, COLOR_BTNTEXT);
    } else {
        RECT shadow = glyph;
        OffsetRect(&shadow, 1, 1);
        draw_down_triangle(dc, shadow, kArrowGlyphWidth, COLOR_BTNHIGHLIGHT);
        draw_down_triangle(dc, glyph, kArrowGlyphWidth, COLOR_GRAYTEXT);
    }
}

void paint(HWND combo, const ComboState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(combo, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(combo, &client);
        const bool enabled = is_enabled(combo);
        const RECT inside{client.left + kEdge, client.top + kEdge, client.right - kEdge,
                          client.bottom - kEdge};
        fill_colour(dc, inside, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        const RECT button = arrow_button_rect(combo);
        const RECT item{inside.left + 1, inside.top + 1, button.left - 1, inside.bottom - 1};
        const bool highlighted = state.focused && !state.dropped && enabled;
        if (highlighted) {
            fill_colour(dc, item, COLOR_HIGHLIGHT);
        }
        if (state.selected >= 0 && state.selected < item_count(state)) {
            const std::string& text = state.items[static_cast<std::size_t>(state.selected)];
            TextMeasure measure(state.font);
            const int top = (item.top + item.bottom - measure.height()) / 2;
            const int colour = !enabled      ? COLOR_GRAYTEXT
                               : highlighted ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_WINDOWTEXT;
            TextSetup setup(dc, state.font, GetSysColor(colour));
            if (!text.empty()) {
                TextOutA(dc, item.left + kFieldTextIndent, top, text.data(),
                         static_cast<int>(text.size()));
            }
        }
        if (highlighted) {
            draw_focus_dots(dc, item);
        }
        // Drawn after the text, which a long item may have carried this far.
        paint_arrow_button(dc, combo, state);
        fill_colour(dc, RECT{item.right, inside.top, button.left, inside.bottom},
                    enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        draw_sunken_edge(dc, client);
    }
    EndPaint(combo, &paint);
}

// --- Item messages ----------------------------------------------------------------------

LRESULT add_string(HWND combo, ComboState& state, const char* text, int at) {
    if (text == nullptr || item_count(state) >= kMaxComboItems) {
        return text == nullptr ? CB_ERR : CB_ERRSPACE;
    }
    if (at < 0 || at > item_count(state)) {
        at = item_count(state);
    }
    state.items.insert(state.items.begin() + at, text);
    if (state.selected >= at) {
        ++state.selected;
    }
    if (state.dropped) {
        place_list(combo, state);
        repaint_list(state);
    }
    return at;
}

LRESULT delete_string(HWND combo, ComboState& state, WPARAM wParam) {
    const auto index = static_cast<int>(wParam);
    if (index < 0 || index >= item_count(state)) {
        return CB_ERR;
    }
    state.items.erase(state.items.begin() + index);
    if (state.selected == index) {
        state.selected = -1;
    } else if (state.selected > index) {
        --state.selected;
    }
    state.hover = std::min(state.hover, item_count(state) - 1);
    state.topIndex = std::clamp(state.topIndex, 0, list_scroll_model(state).max_first());
    invalidate_field(combo);
    if (state.dropped) {
        place_list(combo, state);
        repaint_list(state);
    }
    return item_count(state);
}

LRESULT set_selection(HWND combo, ComboState& state, WPARAM wParam) {
    const auto index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < item_count(state);
    // An index out of range clears the selection, as -1 does.
    state.selected = valid ? index : -1;
    invalidate_field(combo);
    if (state.dropped) {
        state.hover = state.selected;
        if (valid) {
            scroll_into_view(state, index);
        }
        repaint_list(state);
    }
    return valid ? index : CB_ERR;
}

LRESULT item_text(const ComboState& state, WPARAM wParam, char* buffer) {
    const auto index = static_cast<int>(wParam);
    if (index < 0 || index >= item_count(state) || buffer == nullptr) {
        return CB_ERR;
    }
    // The platform's message carries no buffer size: the caller sizes it with
    // CB_GETLBTEXTLEN.
    const std::string& text = state.items[static_cast<std::size_t>(index)];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT handle(HWND combo, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(combo, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            on_button_down(combo, state, lParam);
            return 0;
        case WM_MOUSEMOVE:
            on_mouse_move(combo, state, lParam);
            return 0;
        case WM_LBUTTONUP:
            on_button_up(combo, state, lParam);
            return 0;
        case WM_MOUSEWHEEL:
            on_wheel(combo, state, GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_CAPTURECHANGED:
            if (state.dropped && reinterpret_cast<HWND>(lParam) != combo) {
                close_list(combo, state, false);
            }
            return 0;
        case WM_KEYDOWN:
            on_key_down(combo, state, static_cast<UINT>(wParam));
            return 0;
        case WM_GETDLGCODE:
            // The open list keeps every key: Enter and Escape close it, not the dialog.
            return DLGC_WANTCHARS | DLGC_WANTARROWS | (state.dropped ? DLGC_WANTMESSAGE : 0);
        case WM_CHAR:
            on_char(combo, state, wParam);
            return 0;
        case WM_SETFOCUS:
            state.focused = true;
            invalidate_field(combo);
            return 0;
        case WM_KILLFOCUS:
            close_list(combo, state, false);
            state.focused = false;
            invalidate_field(combo);
            return 0;
        case WM_ENABLE:
            if (wParam == FALSE) {
                close_list(combo, state, false);
            }
            invalidate_field(combo);
            return 0;
        case WM_SIZE:
            invalidate_field(combo);
            return 0;
        case WM_SETFONT:
            state.font = reinterpret_cast<HFONT>(wParam);
            update_item_height(state);
            if (state.dropped) {
                place_list(combo, state);
                repaint_list(state);
            }
            if (LOWORD(lParam) != 0) {
                invalidate_field(combo);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case CB_ADDSTRING:
            return add_string(combo, state, reinterpret_cast<const char*>(lParam), -1);
        case CB_INSERTSTRING: {
            const auto at = static_cast<int>(wParam);
            if (at < -1 || at > item_count(state)) {
                return CB_ERR;
            }
            return add_string(combo, state, reinterpret_cast<const char*>(lParam), at);
        }
        case CB_DELETESTRING:
            return delete_string(combo, state, wParam);
        case CB_GETCOUNT:
            return item_count(state);
        case CB_GETCURSEL:
            return state.selected;
        case CB_SETCURSEL:
            return set_selection(combo, state, wParam);
        case CB_GETLBTEXT:
            return item_text(state, wParam, reinterpret_cast<char*>(lParam));
        case CB_GETLBTEXTLEN: {
            const auto index = static_cast<int>(wParam);
            if (index < 0 || index >= item_count(state)) {
                return CB_ERR;
            }
            return static_cast<LRESULT>(state.items[static_cast<std::size_t>(index)].size());
        }
        case CB_RESETCONTENT:
            close_list(combo, state, false);
            state.items.clear();
            state.selected = -1;
            state.hover = -1;
            state.topIndex = 0;
            invalidate_field(combo);
            return CB_OKAY;
        case CB_SHOWDROPDOWN:
            if (wParam != FALSE) {
                open_list(combo, state);
            } else {
                close_list(combo, state, false);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return state.dropped ? TRUE : FALSE;
        case CB_GETITEMHEIGHT:
            return state.itemHeight;
        case CB_GETDROPPEDCONTROLRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (rect == nullptr) {
                return CB_ERR;
            }
            if (state.dropped) {
                GetWindowRect(state.list, rect);
            } else {
                *rect = RECT{};
            }
            return CB_OKAY;
        }
        case WM_GETTEXT: {
            const std::string text = state.selected >= 0
                                         ? state.items[static_cast<std::size_t>(state.selected)]
                                         : std::string();
            return copy_text_out(text, wParam, reinterpret_cast<char*>(lParam));
        }
        case WM_GETTEXTLENGTH:
            return state.selected >= 0
                       ? static_cast<LRESULT>(
                             state.items[static_cast<std::size_t>(state.selected)].size())
                       : 0;
        case WM_DESTROY:
            close_list(combo, state, false);
            if (state.list != nullptr) {
                DestroyWindow(state.list);
                state.list = nullptr;
            }
            return 0;
        default:
            return DefWindowProcA(combo, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK combo_proc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboState* state = state_of<ComboState>(combo);
    switch (message) {
        case WM_NCCREATE: {
            auto* created = new ComboState;
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            const auto style = create != nullptr ? static_cast<DWORD>(create->style) : 0;
            created->listHasBar = (style & WS_VSCROLL) != 0;
            created->barAlwaysShown = (style & CBS_DISABLENOSCROLL) != 0;
            update_item_height(*created);
            attach_state(combo, created);
            // The scroll bar belongs to the list, not to the box.
            SetWindowLongA(combo, GWL_STYLE,
                           static_cast<LONG>(static_cast<DWORD>(GetWindowLongA(combo, GWL_STYLE)) &
                                             ~static_cast<DWORD>(WS_VSCROLL)));
            return DefWindowProcA(combo, message, wParam, lParam);
        }
        case WM_NCDESTROY:
            delete state;
            attach_state(combo, nullptr);
            return 0;
        default:
            break;
    }
    if (state == nullptr) {
        return DefWindowProcA(combo, message, wParam, lParam);
    }
    return handle(combo, *state, message, wParam, lParam);
}

}  // namespace winapi::controls
