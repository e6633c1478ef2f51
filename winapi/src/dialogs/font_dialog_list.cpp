// The font dialog's list window: one row of text per item, the selected row in the
// highlight colour, and the classic scroll bar the file list also draws.
#include "dialogs/font_dialog_list.h"

#include <algorithm>

#include "controls/control_support.h"
#include "controls/scroll_bar.h"
#include "gdi/text_internal.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

using controls::ScrollLayout;
using controls::ScrollModel;
using controls::ScrollPart;

constexpr int kTextLeft = 3;

struct ChoiceListState {
    std::vector<std::string> items;
    int selected = -1;
    int first = 0;
    bool focused = false;
    controls::ScrollTracking tracking;
};

ChoiceListState* state_of(HWND list) {
    return reinterpret_cast<ChoiceListState*>(GetWindowLongPtrA(list, GWLP_USERDATA));
}

int visible_rows(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    return std::max(1, static_cast<int>(client.bottom) / kChoiceListRowHeight);
}

ScrollModel scroll_model(HWND list, const ChoiceListState& state) {
    ScrollModel model;
    model.first = state.first;
    model.visible = visible_rows(list);
    model.total = static_cast<int>(state.items.size());
    return model;
}

void request_frame_paint(HWND list) {
    if (Window* window = find_window(list)) {
        invalidate_frame(*window);
    }
}

void scroll_to(HWND list, ChoiceListState& state, int first) {
    const int clamped = std::clamp(first, 0, scroll_model(list, state).max_first());
    if (clamped != state.first) {
        state.first = clamped;
        InvalidateRect(list, nullptr, TRUE);
        request_frame_paint(list);
    }
}

void scroll_into_view(HWND list, ChoiceListState& state, int index) {
    if (index < 0) {
        return;
    }
    const int rows = visible_rows(list);
    if (index < state.first) {
        scroll_to(list, state, index);
    } else if (index >= state.first + rows) {
        scroll_to(list, state, index - rows + 1);
    }
}

void select_by_user(HWND list, ChoiceListState& state, int index) {
    if (state.items.empty()) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(state.items.size()) - 1);
    scroll_into_view(list, state, index);
    if (index != state.selected) {
        state.selected = index;
        InvalidateRect(list, nullptr, TRUE);
        SendMessageA(GetParent(list), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(list), kChoiceListSelChange),
                     reinterpret_cast<LPARAM>(list));
    }
}

int row_at(const ChoiceListState& state, int y) {
    if (y < 0) {
        return -1;
    }
    const int index = state.first + y / kChoiceListRowHeight;
    return index < static_cast<int>(state.items.size()) ? index : -1;
}

void paint(HWND list, const ChoiceListState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list, &paint);
    RECT client{};
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ previousFont = SelectObject(dc, default_gui_font());
    SetBkMode(dc, TRANSPARENT);
    const int rows = visible_rows(list) + 1;
    for (int row = 0; row < rows; ++row) {
        const int index = state.first + row;
        if (index >= static_cast<int>(state.items.size())) {
            break;
        }
        const std::string& item = state.items[static_cast<std::size_t>(index)];
        const int top = row * kChoiceListRowHeight;
        RECT line{0, top, client.right, top + kChoiceListRowHeight};
        const bool selected = index == state.selected;
        if (selected) {
            FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
            if (state.focused) {
                controls::draw_focus_dots(dc, line);
            }
        }
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = line;
        text.left += kTextLeft;
        DrawTextA(dc, item.c_str(), static_cast<int>(item.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, previousFont);
    EndPaint(list, &paint);
}

// A press on the scroll bar strip, at screen coordinates.
void bar_press(HWND list, ChoiceListState& state, POINT screen) {
    const ScrollModel model = scroll_model(list, state);
    const ScrollLayout layout =
        controls::scroll_layout(controls::vertical_bar_screen_rect(list), model);
    const ScrollPart part = controls::scroll_part_at(layout, screen);
    if (part == ScrollPart::kNone || !model.scrollable()) {
        return;
    }
    state.tracking.part = part;
    state.tracking.pressedLook = part != ScrollPart::kThumb;
    if (part == ScrollPart::kThumb) {
        state.tracking.grabOffset = screen.y - layout.thumb.top;
    } else {
        scroll_to(list, state, controls::scroll_after_press(model, part));
    }
    request_frame_paint(list);
    SetCapture(list);
}

void drag_thumb(HWND list, ChoiceListState& state, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(list, &screen);
    const ScrollModel model = scroll_model(list, state);
    const ScrollLayout layout =
        controls::scroll_layout(controls::vertical_bar_screen_rect(list), model);
    scroll_to(
        list, state,
        controls::scroll_first_for_thumb(layout, model, screen.y - state.tracking.grabOffset));
}

void key_down(HWND list, ChoiceListState& state, WPARAM key) {
    const int page = std::max(1, visible_rows(list) - 1);
    switch (key) {
        case VK_UP:
            select_by_user(list, state, state.selected < 0 ? 0 : state.selected - 1);
            break;
        case VK_DOWN:
            select_by_user(list, state, state.selected + 1);
            break;
        case VK_PRIOR:
            select_by_user(list, state, state.selected - page);
            break;
        case VK_NEXT:
            select_by_user(list, state, state.selected + page);
            break;
        case VK_HOME:
            select_by_user(list, state, 0);
            break;
        case VK_END:
            select_by_user(list, state, static_cast<int>(state.items.size()) - 1);
            break;
        default:
            break;
    }
}

LRESULT handle(HWND list, ChoiceListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(list, state);
            return 0;
        case WM_NCPAINT:
            DefWindowProcA(list, message, wParam, lParam);
            controls::paint_vertical_bar(
                list, scroll_model(list, state),
                state.tracking.pressedLook ? state.tracking.part : ScrollPart::kNone);
            return 0;
        case WM_NCHITTEST: {
            const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const RECT bar = controls::vertical_bar_screen_rect(list);
            if (PtInRect(&bar, screen)) {
                return HTVSCROLL;
            }
            return DefWindowProcA(list, message, wParam, lParam);
        }
        case WM_NCLBUTTONDOWN:
            if (wParam == HTVSCROLL) {
                bar_press(list, state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(list);
            const int index = row_at(state, GET_Y_LPARAM(lParam));
            if (index >= 0) {
                select_by_user(list, state, index);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state.tracking.part == ScrollPart::kThumb) {
                drag_thumb(list, state, lParam);
            }
            return 0;
        case WM_LBUTTONUP:
            if (state.tracking.part != ScrollPart::kNone) {
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            state.tracking = controls::ScrollTracking{};
            request_frame_paint(list);
            return 0;
        case WM_MOUSEWHEEL: {
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            scroll_to(list, state, state.first - notches * kChoiceListWheelRows);
            return 0;
        }
        case WM_KEYDOWN:
            key_down(list, state, wParam);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            state.focused = message == WM_SETFOCUS;
            InvalidateRect(list, nullptr, FALSE);
            return 0;
        case WM_SIZE:
            scroll_to(list, state, state.first);
            request_frame_paint(list);
            return 0;
        default:
            return DefWindowProcA(list, message, wParam, lParam);
    }
}

LRESULT CALLBACK choice_list_proc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    ChoiceListState* state = state_of(list);
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ChoiceListState));
        return DefWindowProcA(list, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(list, GWLP_USERDATA, 0);
        delete state;
        return DefWindowProcA(list, message, wParam, lParam);
    }
    if (state == nullptr) {
        return DefWindowProcA(list, message, wParam, lParam);
    }
    return handle(list, *state, message, wParam, lParam);
}

}  // namespace

void register_choice_list_class() {
    static bool registered = false;
    if (registered) {
        return;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = choice_list_proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kChoiceListClass;
    registered = RegisterClassExA(&windowClass) != 0;
}

void choice_list_set_items(HWND list, std::vector<std::string> items) {
    ChoiceListState* state = state_of(list);
    if (state == nullptr) {
        return;
    }
    state->items = std::move(items);
    state->selected = -1;
    state->first = 0;
    InvalidateRect(list, nullptr, TRUE);
    request_frame_paint(list);
}

int choice_list_count(HWND list) {
    const ChoiceListState* state = state_of(list);
    return state == nullptr ? 0 : static_cast<int>(state->items.size());
}

int choice_list_selected(HWND list) {
    const ChoiceListState* state = state_of(list);
    return state == nullptr ? -1 : state->selected;
}

std::string choice_list_item(HWND list, int index) {
    const ChoiceListState* state = state_of(list);
    if (state == nullptr || index < 0 || index >= static_cast<int>(state->items.size())) {
        return std::string();
    }
    return state->items[static_cast<std::size_t>(index)];
}

void choice_list_select(HWND list, int index) {
    ChoiceListState* state = state_of(list);
    if (state == nullptr) {
        return;
    }
    const int selected = index >= 0 && index < static_cast<int>(state->items.size()) ? index : -1;
    if (selected != state->selected) {
        state->selected = selected;
        InvalidateRect(list, nullptr, TRUE);
    }
    scroll_into_view(list, *state, selected);
}

int choice_list_first_visible(HWND list) {
    const ChoiceListState* state = state_of(list);
    return state == nullptr ? 0 : state->first;
}

RECT choice_list_row_rect(HWND list, int index) {
    const ChoiceListState* state = state_of(list);
    if (state == nullptr || index < state->first || index >= state->first + visible_rows(list) ||
        index >= static_cast<int>(state->items.size())) {
        return RECT{};
    }
    RECT client{};
    GetClientRect(list, &client);
    const int top = (index - state->first) * kChoiceListRowHeight;
    return RECT{0, top, client.right, top + kChoiceListRowHeight};
}

}  // namespace winapi
