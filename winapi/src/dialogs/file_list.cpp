// The file dialogs' list window: one row per entry with its small picture, a classic
// scroll bar in the WS_VSCROLL strip, and selection by mouse and keys.
#include "dialogs/file_list.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "controls/control_support.h"
#include "controls/scroll_bar.h"
#include "dialogs/small_icons.h"
#include "gdi/text_internal.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

using controls::ScrollLayout;
using controls::ScrollModel;
using controls::ScrollPart;
using Clock = std::chrono::steady_clock;

// Two presses on the same row this close together make a double-click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
constexpr int kIconLeft = 3;
constexpr int kTextLeft = kIconLeft + kSmallIconSide + 4;
constexpr int kLabelPadding = 2;
constexpr int kMessageMargin = 6;

struct FileListState {
    std::vector<FolderEntry> entries;
    std::string message;
    int selected = -1;
    int first = 0;
    bool focused = false;
    controls::ScrollTracking tracking;
    int lastPressRow = -1;
    Clock::time_point lastPressTime{};
};

FileListState* state_of(HWND list) {
    return reinterpret_cast<FileListState*>(GetWindowLongPtrA(list, GWLP_USERDATA));
}

int visible_rows(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    return std::max(1, static_cast<int>(client.bottom) / kFileListRowHeight);
}

ScrollModel scroll_model(HWND list, const FileListState& state) {
    ScrollModel model;
    model.first = state.first;
    model.visible = visible_rows(list);
    model.total = static_cast<int>(state.entries.size());
    return model;
}

void request_frame_paint(HWND list) {
    if (Window* window = find_window(list)) {
        invalidate_frame(*window);
    }
}

void scroll_to(HWND list, FileListState& state, int first) {
    const int clamped = std::clamp(first, 0, scroll_model(list, state).max_first());
    if (clamped != state.first) {
        state.first = clamped;
        InvalidateRect(list, nullptr, TRUE);
        request_frame_paint(list);
    }
}

void scroll_into_view(HWND list, FileListState& state, int index) {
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

void notify(HWND list, WORD code) {
    const HWND parent = GetParent(list);
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), code),
                 reinterpret_cast<LPARAM>(list));
}

void select_by_user(HWND list, FileListState& state, int index) {
    if (state.entries.empty()) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(state.entries.size()) - 1);
    scroll_into_view(list, state, index);
    if (index != state.selected) {
        state.selected = index;
        InvalidateRect(list, nullptr, TRUE);
        notify(list, kFileListSelChange);
    }
}

int row_at(const FileListState& state, int y) {
    if (y < 0) {
        return -1;
    }
    const int index = state.first + y / kFileListRowHeight;
    return index < static_cast<int>(state.entries.size()) ? index : -1;
}

void paint(HWND list, FileListState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list, &paint);
    RECT client{};
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ previousFont = SelectObject(dc, default_gui_font());
    SetBkMode(dc, TRANSPARENT);
    if (state.entries.empty() && !state.message.empty()) {
        RECT area{kMessageMargin, kMessageMargin, client.right - kMessageMargin,
                  client.bottom - kMessageMargin};
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, state.message.c_str(), static_cast<int>(state.message.size()), &area,
                  DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int rows = visible_rows(list) + 1;
    for (int row = 0; row < rows; ++row) {
        const int index = state.first + row;
        if (index >= static_cast<int>(state.entries.size())) {
            break;
        }
        const FolderEntry& entry = state.entries[static_cast<std::size_t>(index)];
        const int top = row * kFileListRowHeight;
        draw_small_icon(dc, kIconLeft, top + (kFileListRowHeight - kSmallIconSide) / 2,
                        entry.folder ? SmallIcon::kFolder : SmallIcon::kFile);
        SIZE extent{};
        GetTextExtentPoint32A(dc, entry.name.c_str(), static_cast<int>(entry.name.size()), &extent);
        const RECT label{kTextLeft - kLabelPadding, top + 1,
                         std::min<LONG>(kTextLeft + extent.cx + kLabelPadding, client.right),
                         top + kFileListRowHeight - 1};
        const bool selected = index == state.selected;
        if (selected) {
            FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
            if (state.focused) {
                controls::draw_focus_dots(dc, label);
            }
        }
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOutA(dc, kTextLeft, top + (kFileListRowHeight - metrics.tmHeight) / 2,
                 entry.name.c_str(), static_cast<int>(entry.name.size()));
    }
    SelectObject(dc, previousFont);
    EndPaint(list, &paint);
}

// A press on the scroll bar strip, at screen coordinates.
void bar_press(HWND list, FileListState& state, POINT screen) {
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

void drag_thumb(HWND list, FileListState& state, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(list, &screen);
    const ScrollModel model = scroll_model(list, state);
    const ScrollLayout layout =
        controls::scroll_layout(controls::vertical_bar_screen_rect(list), model);
    scroll_to(
        list, state,
        controls::scroll_first_for_thumb(layout, model, screen.y - state.tracking.grabOffset));
}

void press_row(HWND list, FileListState& state, int y) {
    SetFocus(list);
    const int index = row_at(state, y);
    if (index < 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    const bool doubleClick =
        index == state.lastPressRow && now - state.lastPressTime <= kDoubleClickTime;
    select_by_user(list, state, index);
    if (doubleClick) {
        state.lastPressRow = -1;  // a third press starts afresh
        notify(list, kFileListActivate);
    } else {
        state.lastPressRow = index;
        state.lastPressTime = now;
    }
}

void key_down(HWND list, FileListState& state, WPARAM key) {
    const int page = std::max(1, visible_rows(list) - 1);
    const int count = static_cast<int>(state.entries.size());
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
            select_by_user(list, state, count - 1);
            break;
        case VK_BACK:
            notify(list, kFileListGoUp);
            break;
        default:
            break;
    }
}

LRESULT CALLBACK file_list_proc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    FileListState* state = state_of(list);
    switch (message) {
        case WM_NCCREATE:
            SetWindowLongPtrA(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new FileListState));
            return DefWindowProcA(list, message, wParam, lParam);
        case WM_NCDESTROY:
            SetWindowLongPtrA(list, GWLP_USERDATA, 0);
            delete state;
            return DefWindowProcA(list, message, wParam, lParam);
        default:
            break;
    }
    if (state == nullptr) {
        return DefWindowProcA(list, message, wParam, lParam);
    }
    switch (message) {
        case WM_PAINT:
            paint(list, *state);
            return 0;
        case WM_NCPAINT:
            DefWindowProcA(list, message, wParam, lParam);
            controls::paint_vertical_bar(
                list, scroll_model(list, *state),
                state->tracking.pressedLook ? state->tracking.part : ScrollPart::kNone);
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
                bar_press(list, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            return 0;
        case WM_LBUTTONDOWN:
            press_row(list, *state, GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            if (row_at(*state, GET_Y_LPARAM(lParam)) >= 0) {
                select_by_user(list, *state, row_at(*state, GET_Y_LPARAM(lParam)));
                notify(list, kFileListActivate);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (state->tracking.part == ScrollPart::kThumb) {
                drag_thumb(list, *state, lParam);
            }
            return 0;
        case WM_LBUTTONUP:
            if (state->tracking.part != ScrollPart::kNone) {
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            state->tracking = controls::ScrollTracking{};
            request_frame_paint(list);
            return 0;
        case WM_MOUSEWHEEL: {
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            scroll_to(list, *state, state->first - notches * kFileListWheelRows);
            return 0;
        }
        case WM_KEYDOWN:
            key_down(list, *state, wParam);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            state->focused = message == WM_SETFOCUS;
            InvalidateRect(list, nullptr, FALSE);
            return 0;
        case WM_SIZE:
            scroll_to(list, *state, state->first);
            request_frame_paint(list);
            return 0;
        default:
            return DefWindowProcA(list, message, wParam, lParam);
    }
}

}  // namespace

void register_file_list_class() {
    static bool registered = false;
    if (registered) {
        return;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = file_list_proc;
    windowClass.style = CS_DBLCLKS;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kFileListClass;
    registered = RegisterClassExA(&windowClass) != 0;
}

void file_list_set_entries(HWND list, std::vector<FolderEntry> entries,
                           const std::string& message) {
    FileListState* state = state_of(list);
    if (state == nullptr) {
        return;
    }
    state->entries = std::move(entries);
    state->message = message;
    state->selected = -1;
    state->first = 0;
    state->lastPressRow = -1;
    SetWindowTextA(list, message.c_str());
    InvalidateRect(list, nullptr, TRUE);
    request_frame_paint(list);
}

int file_list_count(HWND list) {
    const FileListState* state = state_of(list);
    return state == nullptr ? 0 : static_cast<int>(state->entries.size());
}

int file_list_selected(HWND list) {
    const FileListState* state = state_of(list);
    return state == nullptr ? -1 : state->selected;
}

const FolderEntry* file_list_entry(HWND list, int index) {
    const FileListState* state = state_of(list);
    if (state == nullptr || index < 0 || index >= static_cast<int>(state->entries.size())) {
        return nullptr;
    }
    return &state->entries[static_cast<std::size_t>(index)];
}

void file_list_select(HWND list, int index) {
    FileListState* state = state_of(list);
    if (state == nullptr) {
        return;
    }
    state->selected = (index >= 0 && index < static_cast<int>(state->entries.size())) ? index : -1;
    scroll_into_view(list, *state, state->selected);
    InvalidateRect(list, nullptr, TRUE);
}

int file_list_first_visible(HWND list) {
    const FileListState* state = state_of(list);
    return state == nullptr ? 0 : state->first;
}

RECT file_list_row_rect(HWND list, int index) {
    const FileListState* state = state_of(list);
    if (state == nullptr || index < state->first || index >= state->first + visible_rows(list) ||
        index >= static_cast<int>(state->entries.size())) {
        return RECT{};
    }
    RECT client{};
    GetClientRect(list, &client);
    const int top = (index - state->first) * kFileListRowHeight;
    return RECT{0, top, client.right, top + kFileListRowHeight};
}

}  // namespace winapi
