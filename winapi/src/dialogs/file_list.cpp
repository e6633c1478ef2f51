// The file dialogs' list window: one row per entry with its small picture, on the
// layer's list core for scrolling, the scroll bar and selection by mouse and keys.
#include "dialogs/file_list.h"

#include <algorithm>
#include <chrono>

#include "controls/control_support.h"
#include "controls/list_view_core.h"
#include "dialogs/small_icons.h"
#include "gdi/text_internal.h"

namespace winapi {
namespace {

using controls::ListView;
using Clock = std::chrono::steady_clock;

// Two presses on the same row this close together make a double-click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
// Icon and text columns are fixed for every row; the label starts kLabelPadding left of the text,
// so the highlight reaches that many pixels past the name on each side.
constexpr int kIconLeft = 3;
constexpr int kTextLeft = kIconLeft + kSmallIconSide + 4;
constexpr int kLabelPadding = 2;
constexpr int kMessageMargin = 6;

// Per-window state that controls::state_of finds for the list. Entry i is the list core's row i,
// since file_list_set_entries keeps view's count equal to entries.size(). lastPressRow and
// lastPressTime drive press_row's own double-click detection; -1 means no press is waiting for a
// second one.
struct FileListState {
    std::vector<FolderEntry> entries;
    std::string message;
    ListView view;
    int lastPressRow = -1;
    Clock::time_point lastPressTime{};

    // The list core lays out rows with this height, so hit tests and scrolling agree with the
    // geometry that paint_entry draws in.
    FileListState() { view.rowHeight = kFileListRowHeight; }
};

FileListState* state_of(HWND list) {
    return controls::state_of<FileListState>(list);
}

// Notifies in the WM_COMMAND form that standard controls use: the control id in the low word, the
// code in the high word, and the list window as lParam.
void notify(HWND list, WORD code) {
    const HWND parent = GetParent(list);
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), code),
                 reinterpret_cast<LPARAM>(list));
}

// The parent hears kFileListSelChange only when list_window_select returns true. file_list_select,
// the programmatic path, never goes through here and so never notifies.
void select_by_user(HWND list, FileListState& state, int index) {
    if (controls::list_window_select(list, state.view, index)) {
        notify(list, kFileListSelChange);
    }
}

// An entry's row: its small picture, and its name on a highlight as wide as the name.
void paint_entry(HDC dc, const FolderEntry& entry, const RECT& band, bool selected, bool focused,
                 int textHeight) {
    const int top = band.top;
    // The icon is centred vertically in the kFileListRowHeight band and picked by the entry's
    // folder flag.
    draw_small_icon(dc, kIconLeft, top + (kFileListRowHeight - kSmallIconSide) / 2,
                    entry.folder ? SmallIcon::kFolder : SmallIcon::kFile);
    SIZE extent{};
    GetTextExtentPoint32A(dc, entry.name.c_str(), static_cast<int>(entry.name.size()), &extent);
    // The highlight is only as wide as the name plus padding, clipped at the band's right edge so
    // a long name cannot paint past the row. It is inset one pixel at the top and bottom so
    // adjacent selected rows stay visually apart.
    const RECT label{kTextLeft - kLabelPadding, top + 1,
                     std::min<LONG>(kTextLeft + extent.cx + kLabelPadding, band.right),
                     top + kFileListRowHeight - 1};
    if (selected) {
        FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
        if (focused) {
            controls::draw_focus_dots(dc, label);
        }
    }
    // Text colour is chosen after the fill; the TRANSPARENT background mode set in paint lets the
    // highlight show behind the glyphs.
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Centred by the font's height: with tmHeight 13, (18 - 13) / 2 = 2 pixels below the band's
    // top.
    TextOutA(dc, kTextLeft, top + (kFileListRowHeight - textHeight) / 2, entry.name.c_str(),
             static_cast<int>(entry.name.size()));
}

void paint(HWND list, FileListState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list, &paint);
    RECT client{};
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ previousFont = SelectObject(dc, default_gui_font());
    SetBkMode(dc, TRANSPARENT);
    // The grey, word-wrapped message, for example an unreadable folder's reason, is drawn only
    // when there are no entries; a list with entries ignores it.
    if (state.entries.empty() && !state.message.empty()) {
        RECT area{kMessageMargin, kMessageMargin, client.right - kMessageMargin,
                  client.bottom - kMessageMargin};
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, state.message.c_str(), static_cast<int>(state.message.size()), &area,
                  DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // state.view.rows is read on the next line, so the view is synced with the window before it is
    // used.
    controls::list_window_sync_rows(list, state.view);
    controls::paint_list_rows(state.view, client, state.view.rows + 1,
                              [&](int index, const RECT& band, bool selected) {
                                  // Indexes entries directly; this relies on the indexes
                                  // paint_list_rows hands out staying below view.count, which
                                  // equals entries.size().
                                  paint_entry(dc, state.entries[static_cast<std::size_t>(index)],
                                              band, selected, state.view.focused, metrics.tmHeight);
                              });
    // Restores the font that was selected before, so the DC is handed back as it was received.
    SelectObject(dc, previousFont);
    EndPaint(list, &paint);
}

// Focus is taken before the hit test, so a click below the last row still focuses the list and
// then does nothing more.
void press_row(HWND list, FileListState& state, int y) {
    SetFocus(list);
    const int index = controls::list_row_at(state.view, y);
    if (index < 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // Example: a press on row 4 at 0 ms followed by one on row 4 at 300 ms is a double-click; the
    // same second press at 600 ms instead becomes a new first press.
    const bool doubleClick =
        index == state.lastPressRow && now - state.lastPressTime <= kDoubleClickTime;
    // The selection happens before activation, so the parent has already received
    // kFileListSelChange for the row it is then asked to open.
    select_by_user(list, state, index);
    if (doubleClick) {
        state.lastPressRow = -1;  // a third press starts afresh
        notify(list, kFileListActivate);
    } else {
        state.lastPressRow = index;
        state.lastPressTime = now;
    }
}

// Backspace only asks the parent to go up; the list itself does not change. Navigation targets are
// computed from the view, so its rows are synced first.
void key_down(HWND list, FileListState& state, UINT key) {
    if (key == VK_BACK) {
        notify(list, kFileListGoUp);
    } else if (controls::is_list_navigation_key(key)) {
        controls::list_window_sync_rows(list, state.view);
        select_by_user(list, state, controls::list_navigation_target(state.view, key));
    }
}

LRESULT handle(HWND list, FileListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The list core gets each message first; only what it declines reaches the switch, and
    // anything the switch does not handle goes to DefWindowProcA.
    if (controls::list_window_message(list, state.view, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_PAINT:
            paint(list, state);
            return 0;
        case WM_LBUTTONDOWN:
            press_row(list, state, GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONDBLCLK: {
            // The class is registered with CS_DBLCLKS, so this message can arrive; a double-click
            // outside any row is ignored.
            const int index = controls::list_row_at(state.view, GET_Y_LPARAM(lParam));
            if (index >= 0) {
                select_by_user(list, state, index);
                notify(list, kFileListActivate);
            }
            return 0;
        }
        case WM_KEYDOWN:
            key_down(list, state, static_cast<UINT>(wParam));
            return 0;
        default:
            return DefWindowProcA(list, message, wParam, lParam);
    }
}

}  // namespace

// The static flag takes the registration's result, so a failed registration is retried on the next
// call while a successful one happens once per process.
void register_file_list_class() {
    static bool registered = false;
    if (!registered) {
        registered = controls::register_list_class(
            kFileListClass, controls::stateful_proc<FileListState, handle>, CS_DBLCLKS);
    }
}

// Does nothing for a window without FileListState. Entries are taken by value and moved in.
void file_list_set_entries(HWND list, std::vector<FolderEntry> entries,
                           const std::string& message) {
    FileListState* state = state_of(list);
    if (state == nullptr) {
        return;
    }
    state->entries = std::move(entries);
    state->message = message;
    state->view.selected = -1;
    state->view.first = 0;
    controls::list_set_count(state->view, static_cast<int>(state->entries.size()));
    // Clears press memory so a press on the same row index of the new list within the double-click
    // time does not activate an entry the user never clicked twice.
    state->lastPressRow = -1;
    // The message is also kept as the window text.
    SetWindowTextA(list, message.c_str());
    controls::repaint_list_window(list, true);
}

int file_list_count(HWND list) {
    const FileListState* state = state_of(list);
    return state == nullptr ? 0 : static_cast<int>(state->entries.size());
}

int file_list_selected(HWND list) {
    const FileListState* state = state_of(list);
    return state == nullptr ? -1 : state->view.selected;
}

const FolderEntry* file_list_entry(HWND list, int index) {
    const FileListState* state = state_of(list);
    // Any index outside 0..count-1 gives nullptr. The returned pointer points into entries and is
    // valid only until the next file_list_set_entries replaces them.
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
    ListView& view = state->view;
    controls::list_window_sync_rows(list, view);
    // Any out-of-range index clears the selection rather than failing; no WM_COMMAND is sent.
    view.selected = (index >= 0 && index < view.count) ? index : -1;
    controls::repaint_list_window(list, controls::list_scroll_into_view(view, view.selected));
}

int file_list_first_visible(HWND list) {
    FileListState* state = state_of(list);
    // A window without list state reports 0 as its first visible row.
    return state != nullptr ? controls::list_window_first_visible(list, state->view) : 0;
}

RECT file_list_row_rect(HWND list, int index) {
    FileListState* state = state_of(list);
    // A window without list state gives an all-zero RECT.
    return state != nullptr ? controls::list_window_row_rect(list, state->view, index) : RECT{};
}

}  // namespace winapi
