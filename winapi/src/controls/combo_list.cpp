// The combo box's drop-down list: a top-level popup above every other window that
// draws the items of its combo box, the highlighted row and a classic scroll bar.
// The combo box keeps the mouse captured while it is open and handles all input;
// the rows, their scrolling and the bar are the layer's list core.
#include <algorithm>

#include "controls/combo_internal.h"
#include "controls/control_support.h"
#include "window/window_internal.h"

namespace winapi::controls {
namespace {

// Left margin of each row's text, in pixels.
constexpr int kItemTextIndent = 2;

// Slot 0 of the popup's window bytes holds the combo box's handle, stored at WM_NCCREATE from the
// create parameter that open_list passes.
HWND owner_combo(HWND list) {
    return reinterpret_cast<HWND>(GetWindowLongPtrA(list, 0));
}

// Returns null once the combo box is gone, so the popup then paints only its background and frame.
const ComboState* owner_state(HWND list) {
    const HWND combo = owner_combo(list);
    return IsWindow(combo) ? state_of<ComboState>(combo) : nullptr;
}

// Centres the text in each row: a 15-pixel row and a 13-pixel font give an offset of 1.
// paint_list_rows calls the lambda once for each visible row, with its band and whether it is
// highlighted.
void paint_items(HDC dc, const RECT& client, const ComboState& state) {
    TextMeasure measure(state.font);
    const int textOffset = std::max(0, (state.itemHeight - measure.height()) / 2);
    TextSetup setup(dc, state.font, GetSysColor(COLOR_WINDOWTEXT));
    paint_list_rows(
        state.view, client, state.view.rows, [&](int index, const RECT& band, bool highlighted) {
            if (highlighted) {
                fill_colour(dc, band, COLOR_HIGHLIGHT);
            }
            // Sets the colour for each row. TextSetup still restores the original colour when
            // painting ends.
            SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            const std::string& text = state.items[static_cast<std::size_t>(index)];
            if (!text.empty()) {
                TextOutA(dc, band.left + kItemTextIndent, band.top + textOffset, text.data(),
                         static_cast<int>(text.size()));
            }
        });
    // Text reaching past the right edge stays off the scroll bar's side.
}

void paint_list(HWND list) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    // The owner is looked up before the background is filled, so a popup with no owner is still
    // cleared.
    const ComboState* state = owner_state(list);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(list, &client);
        fill_colour(dc, client, COLOR_WINDOW);
        if (state != nullptr) {
            paint_items(dc, client, *state);
        }
    }
    EndPaint(list, &paint);
}

}  // namespace

// Shows as many rows as there are items, between 1 and kMaxDroppedItems: no items still give one
// empty row, and 45 items give 30.
void sync_list_view(ComboState& state) {
    state.view.rowHeight = std::max(1, state.itemHeight);
    list_set_count(state.view, item_count(state));
    list_set_rows(state.view, std::clamp(item_count(state), 1, kMaxDroppedItems));
}

// Shown only when the box was made with WS_VSCROLL, and then either always (CBS_DISABLENOSCROLL)
// or once the items outnumber the rows, as 31 would.
bool list_shows_bar(const ComboState& state) {
    return state.listHasBar && (state.barAlwaysShown || item_count(state) > kMaxDroppedItems);
}

int list_item_at(const ComboState& state, POINT screen) {
    if (state.list == nullptr || state.itemHeight <= 0) {
        return -1;
    }
    POINT local = screen;
    ScreenToClient(state.list, &local);
    RECT client{};
    GetClientRect(state.list, &client);
    // Points on the border or the scroll bar fall outside the client area and count as no item.
    if (!PtInRect(&client, local)) {
        return -1;
    }
    return list_row_at(state.view, static_cast<int>(local.y));
}

void repaint_list(const ComboState& state) {
    if (state.list != nullptr) {
        repaint_list_window(state.list, true);
    }
}

// The style is set before AdjustWindowRectEx, so the border, and the bar when there is one, are
// added around the rows. The popup is never narrower than the box, and gets wider when the bar
// needs room.
void place_list(HWND combo, ComboState& state) {
    RECT box{};
    GetWindowRect(combo, &box);
    const DWORD style = WS_POPUP | WS_BORDER | (list_shows_bar(state) ? WS_VSCROLL : 0);
    SetWindowLongA(state.list, GWL_STYLE, static_cast<LONG>(style));
    RECT outer{0, 0, box.right - box.left, state.view.rows * state.itemHeight};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const int width = std::max(static_cast<int>(box.right - box.left),
                               static_cast<int>(outer.right - outer.left));
    const int height = outer.bottom - outer.top;
    // Below the box, or above it when the work area ends first.
    const POINT origin = winapi::drop_down_origin(box, SIZE{width, height});
    // SWP_NOACTIVATE keeps activation and focus with the box's window, which goes on receiving the
    // keys.
    SetWindowPos(state.list, HWND_TOP, origin.x, origin.y, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The popup is created the first time the list opens and kept afterwards. CBN_DROPDOWN goes out
// before any state changes. The capture is taken last, so from then on every mouse message goes to
// the box.
void open_list(HWND combo, ComboState& state) {
    if (state.dropped) {
        return;
    }
    if (state.list == nullptr || !IsWindow(state.list)) {
        // WS_EX_TOPMOST keeps the list above other windows. The combo box's handle is the create
        // parameter that WM_NCCREATE stores.
        state.list =
            CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClassName, "",
                            WS_POPUP | WS_BORDER, 0, 0, 1, 1, nullptr, nullptr, nullptr, combo);
        if (state.list == nullptr) {
            return;
        }
    }
    notify_parent(combo, CBN_DROPDOWN);
    state.dropped = true;
    sync_list_view(state);
    state.view.selected = state.selected;
    // The selected item comes first, as far as the list allows.
    state.view.first = 0;
    list_scroll_to(state.view, state.selected);
    state.view.tracking = ScrollTracking{};
    place_list(combo, state);
    repaint_list(state);
    SetCapture(combo);
    invalidate_field(combo);
}

void close_list(HWND combo, ComboState& state, bool takeHover) {
    if (!state.dropped) {
        return;
    }
    state.dropped = false;  // first: releasing the capture below comes back here
    state.buttonHeld = false;
    state.fieldPressed = false;
    state.view.tracking = ScrollTracking{};
    // The highlight is read before anything else can move it.
    const int chosen = state.view.selected;
    ShowWindow(state.list, SW_HIDE);
    if (GetCapture() == combo) {
        ReleaseCapture();
    }
    invalidate_field(combo);
    // CBN_CLOSEUP reaches the parent before any CBN_SELCHANGE. choose ignores a highlight of -1,
    // so closing an empty list selects nothing.
    notify_parent(combo, CBN_CLOSEUP);
    if (takeHover) {
        choose(combo, state, chosen);
    }
}

// An empty list has no row to highlight, so the call does nothing.
void move_hover(ComboState& state, int index) {
    if (item_count(state) == 0) {
        return;
    }
    state.view.selected = std::clamp(index, 0, item_count(state) - 1);
    list_scroll_into_view(state.view, state.view.selected);
    repaint_list(state);
}

LRESULT CALLBACK combo_list_proc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The owner's handle is stored before default handling, so every later message can find
        // its combo box.
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(
                list, 0,
                create != nullptr ? reinterpret_cast<LONG_PTR>(create->lpCreateParams) : 0);
            return DefWindowProcA(list, message, wParam, lParam);
        }
        case WM_PAINT:
            paint_list(list);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCPAINT: {
            // Default handling draws the border first; the scroll bar is then painted from the
            // list view over the non-client area.
            DefWindowProcA(list, message, wParam, lParam);
            if (const ComboState* state = owner_state(list)) {
                paint_list_bar(list, state->view);
            }
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return 3;  // MA_NOACTIVATE: the list never takes activation from its owner
        default:
            return DefWindowProcA(list, message, wParam, lParam);
    }
}

}  // namespace winapi::controls
