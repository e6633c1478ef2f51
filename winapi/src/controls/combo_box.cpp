// The "ComboBox" class as a drop-down list (CBS_DROPDOWNLIST): a sunken box showing
// the selected item with an arrow button, and a popup list that a click opens.
// Arrows and a typed first letter move the selection. A user's choice sends
// CBN_SELCHANGE to the parent; CB_SETCURSEL sends nothing. This file draws the box
// and answers the messages, one function each; the mouse and keys are in
// combo_input.cpp and the list in combo_list.cpp.
#include <algorithm>
#include <cstring>

#include "controls/combo_internal.h"
#include "controls/control_support.h"

namespace winapi::controls {
namespace {

// Each side of the box gives up this many pixels to draw_sunken_edge's two rings, so the field,
// the arrow button and the item band all sit inside them.
constexpr int kEdge = 2;  // the sunken edge round the box
constexpr int kArrowButtonWidth = 16;
constexpr int kArrowGlyphWidth = 7;
constexpr int kFieldTextIndent = 2;

// A row is the font's cell height (at least 1) plus kItemPadding; a 13-pixel font gives 15.
// sync_list_view copies this into the list view, so it must run first whenever the font changes.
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

// --- Painting ---------------------------------------------------------------------------

void paint_arrow_button(HDC dc, HWND combo, const ComboState& state) {
    // While the mouse holds the box, draw_push_edge draws the pushed-in frame and returns the
    // glyph area moved one pixel down and right.
    const RECT button = arrow_button_rect(combo);
    fill_colour(dc, button, COLOR_BTNFACE);
    const RECT glyph = draw_push_edge(dc, button, state.fieldPressed);
    if (is_enabled(combo)) {
        draw_down_triangle(dc, glyph, kArrowGlyphWidth, COLOR_BTNTEXT);
    } else {
        // A disabled arrow is etched: a highlight-coloured copy one pixel down and right, with the
        // grey one drawn over it.
        RECT shadow = glyph;
        OffsetRect(&shadow, 1, 1);
        draw_down_triangle(dc, shadow, kArrowGlyphWidth, COLOR_BTNHIGHLIGHT);
        draw_down_triangle(dc, glyph, kArrowGlyphWidth, COLOR_GRAYTEXT);
    }
}

// Paints from the back forward: the field background, the focus band and text, the focus dots,
// then the arrow button, the strip beside it and finally the sunken edge over the outer two
// pixels.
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
        // The item band sits one pixel inside the field and stops one pixel short of the arrow
        // button.
        const RECT item{inside.left + 1, inside.top + 1, button.left - 1, inside.bottom - 1};
        // While the list is open the highlight moves to its rows, so the field drops its own.
        const bool highlighted = state.focused && !state.dropped && enabled;
        if (highlighted) {
            fill_colour(dc, item, COLOR_HIGHLIGHT);
        }
        // A selection of -1 leaves the band empty.
        if (state.selected >= 0 && state.selected < item_count(state)) {
            const std::string& text = state.items[static_cast<std::size_t>(state.selected)];
            TextMeasure measure(state.font);
            // Centres the text in the band: for a band from 3 to 17 and a 13-pixel font, top is (3
            // + 17 - 13) / 2 = 3.
            const int top = (item.top + item.bottom - measure.height()) / 2;
            const int colour = !enabled      ? COLOR_GRAYTEXT
                               : highlighted ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_WINDOWTEXT;
            // TextSetup puts back the device context's font, colour and background mode when this
            // block ends.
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
        // Refills the one-pixel gap between the band and the button, which text running past the
        // band would otherwise leave marked.
        fill_colour(dc, RECT{item.right, inside.top, button.left, inside.bottom},
                    enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        draw_sunken_edge(dc, client);
    }
    EndPaint(combo, &paint);
}

// --- Item messages ----------------------------------------------------------------------

LRESULT add_string(HWND combo, ComboState& state, const char* text, int at) {
    // A null string fails with CB_ERR before the size check. Once kMaxComboItems items are held,
    // adding fails with CB_ERRSPACE.
    if (text == nullptr || item_count(state) >= kMaxComboItems) {
        return text == nullptr ? CB_ERR : CB_ERRSPACE;
    }
    // Any position out of range, such as -1 from CB_ADDSTRING, appends. Items are never sorted.
    if (at < 0 || at > item_count(state)) {
        at = item_count(state);
    }
    state.items.insert(state.items.begin() + at, text);
    // Keeps the same item selected: with item 2 selected, inserting at 1 or at 2 moves the
    // selection to 3. A selection of -1 never shifts, because `at` is at least 0 here.
    if (state.selected >= at) {
        ++state.selected;
    }
    // The view's count and rows are updated before place_list, which sizes the open popup from
    // them.
    sync_list_view(state);
    if (state.dropped) {
        place_list(combo, state);
        repaint_list(state);
    }
    // Returns the index where the item landed.
    return at;
}

LRESULT delete_string(HWND combo, ComboState& state, WPARAM wParam) {
    const auto index = static_cast<int>(wParam);
    if (index < 0 || index >= item_count(state)) {
        return CB_ERR;
    }
    state.items.erase(state.items.begin() + index);
    // Deleting the selected item leaves nothing selected. Deleting an earlier item shifts the
    // selection down: with 4 selected, deleting item 1 selects 3.
    if (state.selected == index) {
        state.selected = -1;
    } else if (state.selected > index) {
        --state.selected;
    }
    sync_list_view(state);
    invalidate_field(combo);
    if (state.dropped) {
        place_list(combo, state);
        repaint_list(state);
    }
    // Returns how many items remain.
    return item_count(state);
}

LRESULT set_selection(HWND combo, ComboState& state, WPARAM wParam) {
    // The cast turns a WPARAM of -1 back into -1, which then counts as out of range.
    const auto index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < item_count(state);
    // An index out of range clears the selection, as -1 does.
    state.selected = valid ? index : -1;
    invalidate_field(combo);
    // The open list's highlight follows the new selection and is scrolled into view. As with the
    // field, nothing is sent to the parent.
    if (state.dropped) {
        state.view.selected = state.selected;
        list_scroll_into_view(state.view, state.selected);
        repaint_list(state);
    }
    // Clearing the selection with -1 still returns CB_ERR, since -1 is not a valid index.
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
    // Copies the terminator as well; the returned length does not count it.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// --- Window messages --------------------------------------------------------------------

LRESULT on_capture_changed(HWND combo, ComboState& state, LPARAM lParam) {
    // lParam is the window that now has the capture. close_list clears `dropped` before it
    // releases the capture, so that release finds the list already closed and does not close it
    // again.
    if (state.dropped && reinterpret_cast<HWND>(lParam) != combo) {
        close_list(combo, state, false);
    }
    return 0;
}

// DLGC_WANTCHARS lets typed letters reach on_char, and DLGC_WANTARROWS keeps the arrow keys from
// moving dialog focus.
LRESULT dialog_code(const ComboState& state) {
    // The open list keeps every key: Enter and Escape close it, not the dialog.
    return DLGC_WANTCHARS | DLGC_WANTARROWS | (state.dropped ? DLGC_WANTMESSAGE : 0);
}

// On losing focus the list closes and drops its highlight, and the field redraws without the focus
// band.
LRESULT on_focus(HWND combo, ComboState& state, bool gained) {
    if (!gained) {
        close_list(combo, state, false);
    }
    state.focused = gained;
    invalidate_field(combo);
    return 0;
}

// Disabling the box closes an open list without taking its highlight. The field redraws either
// way, in the enabled or the grey colours.
LRESULT on_enable(HWND combo, ComboState& state, WPARAM enabled) {
    if (enabled == FALSE) {
        close_list(combo, state, false);
    }
    invalidate_field(combo);
    return 0;
}

// As with WM_SETFONT, a nonzero LOWORD of lParam asks for a redraw. The row height is recomputed
// before the view and the popup, which are sized from it.
LRESULT set_font(HWND combo, ComboState& state, WPARAM wParam, LPARAM lParam) {
    state.font = reinterpret_cast<HFONT>(wParam);
    update_item_height(state);
    sync_list_view(state);
    if (state.dropped) {
        place_list(combo, state);
        repaint_list(state);
    }
    if (LOWORD(lParam) != 0) {
        invalidate_field(combo);
    }
    return 0;
}

LRESULT insert_string(HWND combo, ComboState& state, WPARAM wParam, LPARAM lParam) {
    const auto at = static_cast<int>(wParam);
    // Stricter than add_string: only -1 appends, and any other position outside 0..count fails
    // with CB_ERR.
    if (at < -1 || at > item_count(state)) {
        return CB_ERR;
    }
    return add_string(combo, state, reinterpret_cast<const char*>(lParam), at);
}

LRESULT item_text_length(const ComboState& state, WPARAM wParam) {
    const auto index = static_cast<int>(wParam);
    if (index < 0 || index >= item_count(state)) {
        return CB_ERR;
    }
    return static_cast<LRESULT>(state.items[static_cast<std::size_t>(index)].size());
}

LRESULT reset_content(HWND combo, ComboState& state) {
    // Closes the list before clearing, so the capture is released. Resetting view.first and the
    // highlight makes the next opening start at the top.
    close_list(combo, state, false);
    state.items.clear();
    state.selected = -1;
    state.view.selected = -1;
    state.view.first = 0;
    sync_list_view(state);
    invalidate_field(combo);
    return CB_OKAY;
}

// Returns TRUE whether the list opens, closes or was already in that state.
LRESULT show_dropdown(HWND combo, ComboState& state, WPARAM show) {
    if (show != FALSE) {
        open_list(combo, state);
    } else {
        close_list(combo, state, false);
    }
    return TRUE;
}

// A null pointer fails with CB_ERR. An open list reports its screen rectangle, including the
// border; a closed one reports an empty rectangle.
LRESULT dropped_control_rect(const ComboState& state, RECT* rect) {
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

// The window text is the selected item's.
std::string selected_text(const ComboState& state) {
    // Depends on the selection being either -1 or a valid index, which every function that changes
    // it keeps.
    return state.selected >= 0 ? state.items[static_cast<std::size_t>(state.selected)]
                               : std::string();
}

// The popup has no parent window, so it would outlive the box: the list is closed first to release
// the capture, then the popup is destroyed here.
LRESULT on_destroy(HWND combo, ComboState& state) {
    close_list(combo, state, false);
    if (state.list != nullptr) {
        DestroyWindow(state.list);
        state.list = nullptr;
    }
    return 0;
}

// Input first, then the window's own messages, then the item messages.
LRESULT handle(HWND combo, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    // A double click counts as a second press, so it opens or closes the list again.
    switch (message) {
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
            return on_capture_changed(combo, state, lParam);
        case WM_KEYDOWN:
            on_key_down(combo, state, static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            on_char(combo, state, wParam);
            return 0;
        case WM_GETDLGCODE:
            return dialog_code(state);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return on_focus(combo, state, message == WM_SETFOCUS);
        case WM_PAINT:
            paint(combo, state);
            return 0;
        case WM_ERASEBKGND:
            // The background is left unerased because paint covers the whole client area.
            return 1;
        case WM_ENABLE:
            return on_enable(combo, state, wParam);
        case WM_SIZE:
            invalidate_field(combo);
            return 0;
        case WM_SETFONT:
            return set_font(combo, state, wParam, lParam);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case WM_GETTEXT:
            // Copies at most wParam - 1 characters and terminates the buffer; see copy_text_out.
            return copy_text_out(selected_text(state), wParam, reinterpret_cast<char*>(lParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(selected_text(state).size());
        case WM_DESTROY:
            return on_destroy(combo, state);
        case CB_ADDSTRING:
            return add_string(combo, state, reinterpret_cast<const char*>(lParam), -1);
        case CB_INSERTSTRING:
            return insert_string(combo, state, wParam, lParam);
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
        case CB_GETLBTEXTLEN:
            return item_text_length(state, wParam);
        case CB_RESETCONTENT:
            return reset_content(combo, state);
        case CB_SHOWDROPDOWN:
            return show_dropdown(combo, state, wParam);
        case CB_GETDROPPEDSTATE:
            return state.dropped ? TRUE : FALSE;
        case CB_GETITEMHEIGHT:
            return state.itemHeight;
        case CB_GETDROPPEDCONTROLRECT:
            return dropped_control_rect(state, reinterpret_cast<RECT*>(lParam));
        default:
            // Other messages, such as CB_FINDSTRING, get default window handling.
            return DefWindowProcA(combo, message, wParam, lParam);
    }
}

// Reads the creation style once: WS_VSCROLL and CBS_DISABLENOSCROLL decide the popup's scroll bar.
// WS_VSCROLL is then stripped from the box's own style, so the box never draws a scroll bar
// itself.
ComboState* make_state(HWND combo, const CREATESTRUCTA* create) {
    auto* created = new ComboState;
    const auto style = create != nullptr ? static_cast<DWORD>(create->style) : 0;
    created->listHasBar = (style & WS_VSCROLL) != 0;
    created->barAlwaysShown = (style & CBS_DISABLENOSCROLL) != 0;
    update_item_height(*created);
    sync_list_view(*created);
    // The scroll bar belongs to the list, not to the box.
    SetWindowLongA(combo, GWL_STYLE,
                   static_cast<LONG>(static_cast<DWORD>(GetWindowLongA(combo, GWL_STYLE)) &
                                     ~static_cast<DWORD>(WS_VSCROLL)));
    return created;
}

}  // namespace

// Stays within int because add_string refuses items past kMaxComboItems.
int item_count(const ComboState& state) {
    return static_cast<int>(state.items.size());
}

// Does not erase, because paint covers every pixel.
void invalidate_field(HWND combo) {
    InvalidateRect(combo, nullptr, FALSE);
}

// Sends CBN_SELCHANGE even when the index is already selected. The callers in combo_input.cpp skip
// that case themselves.
void choose(HWND combo, ComboState& state, int index) {
    if (index < 0 || index >= item_count(state)) {
        return;
    }
    state.selected = index;
    invalidate_field(combo);
    notify_parent(combo, CBN_SELCHANGE);
}

// stateful_proc builds the state with make_state and passes each message, with that state, to
// handle.
LRESULT CALLBACK combo_proc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    return stateful_proc<ComboState, handle, make_state>(combo, message, wParam, lParam);
}

}  // namespace winapi::controls
