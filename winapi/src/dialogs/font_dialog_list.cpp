// The font dialog's list window: one row of text per item, the selected row in the
// highlight colour, and the scrolling, bar and keys of the layer's list core.
#include "dialogs/font_dialog_list.h"

#include <algorithm>

#include "controls/control_support.h"
#include "controls/list_view_core.h"
#include "gdi/text_internal.h"

namespace winapi {
namespace {

using controls::ListView;

// Pixels between a row's left edge and the start of its text.
constexpr int kTextLeft = 3;

// Each list window's own state: the item texts and the list core's view, which holds the
// selection, the first visible row, the item count, the visible row count and the focus.
// view.count must match items.size(); choice_list_set_items keeps them in step through
// list_set_count.
struct ChoiceListState {
    std::vector<std::string> items;
    ListView view;

    // Every row has the same height, so the core's hit tests, paging and scrolling all work in
    // kChoiceListRowHeight steps.
    ChoiceListState() { view.rowHeight = kChoiceListRowHeight; }
};

// Every public function below gives its empty answer (0, -1, "" or an empty RECT) when this yields
// nullptr.
ChoiceListState* state_of(HWND list) {
    return controls::state_of<ChoiceListState>(list);
}

void paint(HWND list, ChoiceListState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list, &paint);
    RECT client{};
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ previousFont = SelectObject(dc, default_gui_font());
    SetBkMode(dc, TRANSPARENT);
    // The visible row count is brought up to date with the current client height before any row is
    // painted.
    controls::list_window_sync_rows(list, state.view);
    // The callback draws one item per band the core hands it, with the index into items and
    // whether that row is the selection.
    controls::paint_list_rows(
        state.view, client, state.view.rows + 1, [&](int index, const RECT& band, bool selected) {
            // The index comes from the core, which bounds it by view.count, and that equals
            // items.size().
            const std::string& item = state.items[static_cast<std::size_t>(index)];
            if (selected) {
                FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                // The focus dots are drawn only on the selected row, and only while the list has
                // the keyboard focus.
                if (state.view.focused) {
                    controls::draw_focus_dots(dc, band);
                }
            }
            SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT text = band;
            text.left += kTextLeft;
            // DT_NOPREFIX keeps an '&' in a font name as a literal character, and DT_END_ELLIPSIS
            // cuts a name that is too long to fit the band.
            DrawTextA(dc, item.c_str(), static_cast<int>(item.size()), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        });
    // The previous font is selected back before EndPaint releases the DC.
    SelectObject(dc, previousFont);
    EndPaint(list, &paint);
}

// The parent hears of a selection only when list_window_select returns true, and only for the
// user's clicks and keys; choice_list_select never notifies.
void select_by_user(HWND list, ChoiceListState& state, int index) {
    if (controls::list_window_select(list, state.view, index)) {
        SendMessageA(GetParent(list), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(list), kChoiceListSelChange),
                     reinterpret_cast<LPARAM>(list));
    }
}

LRESULT handle(HWND list, ChoiceListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The list core gets the first turn at every message; when it handles one, its result is
    // returned and the switch below is skipped.
    if (controls::list_window_message(list, state.view, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_PAINT:
            paint(list, state);
            return 0;
        case WM_LBUTTONDOWN: {
            // A click takes the focus, so keys pressed afterwards come to this list.
            SetFocus(list);
            const int index = controls::list_row_at(state.view, GET_Y_LPARAM(lParam));
            // A negative index means the click missed every item, as below the last row, and the
            // selection stays as it was.
            if (index >= 0) {
                select_by_user(list, state, index);
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (controls::is_list_navigation_key(static_cast<UINT>(wParam))) {
                // The rows are synced first, so that the navigation target, such as a page down,
                // is worked out against the rows visible now.
                controls::list_window_sync_rows(list, state.view);
                select_by_user(
                    list, state,
                    controls::list_navigation_target(state.view, static_cast<UINT>(wParam)));
            }
            return 0;
        default:
            return DefWindowProcA(list, message, wParam, lParam);
    }
}

}  // namespace

void register_choice_list_class() {
    // The flag becomes true only when registration succeeds, so a failed attempt is tried again on
    // the next call.
    static bool registered = false;
    if (!registered) {
        registered = controls::register_list_class(
            kChoiceListClass, controls::stateful_proc<ChoiceListState, handle>, 0);
    }
}

void choice_list_set_items(HWND list, std::vector<std::string> items) {
    ChoiceListState* state = state_of(list);
    if (state == nullptr) {
        return;
    }
    state->items = std::move(items);
    // A new item set starts with no selection and scrolled to the top, whatever was selected
    // before.
    state->view.selected = -1;
    state->view.first = 0;
    controls::list_set_count(state->view, static_cast<int>(state->items.size()));
    controls::repaint_list_window(list, true);
}

int choice_list_count(HWND list) {
    const ChoiceListState* state = state_of(list);
    return state == nullptr ? 0 : static_cast<int>(state->items.size());
}

int choice_list_selected(HWND list) {
    const ChoiceListState* state = state_of(list);
    return state == nullptr ? -1 : state->view.selected;
}

std::string choice_list_item(HWND list, int index) {
    const ChoiceListState* state = state_of(list);
    // An index outside 0..size-1 gives an empty string rather than failing.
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
    ListView& view = state->view;
    controls::list_window_sync_rows(list, view);
    // Any index outside the items, including -1, clears the selection.
    const int selected = index >= 0 && index < view.count ? index : -1;
    if (selected != view.selected) {
        view.selected = selected;
        controls::repaint_list_window(list, false);
    }
    // The list is scrolled, and repainted again, only when the selected row lies outside the
    // visible rows.
    if (controls::list_scroll_into_view(view, selected)) {
        controls::repaint_list_window(list, true);
    }
}

int choice_list_first_visible(HWND list) {
    ChoiceListState* state = state_of(list);
    return state != nullptr ? controls::list_window_first_visible(list, state->view) : 0;
}

RECT choice_list_row_rect(HWND list, int index) {
    ChoiceListState* state = state_of(list);
    return state != nullptr ? controls::list_window_row_rect(list, state->view, index) : RECT{};
}

}  // namespace winapi
