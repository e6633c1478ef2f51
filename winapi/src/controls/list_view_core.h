// The one scrolling list of equal rows behind the layer's lists: the file dialogs'
// list, the font dialog's lists and the combo box's drop-down list. It keeps which
// rows show and which is selected, follows presses on the classic scroll bar, the
// wheel and the navigation keys, and draws the rows through a painter the list gives
// for each row's content. The first part knows no window, so it is tested as a table;
// the second part serves the lists that are child windows of their own.
#pragma once

#include <functional>

#include "controls/scroll_bar.h"
#include "windows.h"

namespace winapi::controls {

constexpr int kListWheelRows = 3;  // rows one wheel notch scrolls

struct ListView {
    int count = 0;      // rows in the list
    int first = 0;      // the row at the top of the view
    int rows = 1;       // whole rows the view shows, at least 1
    int selected = -1;  // the selected row (the caret), -1 for none
    int rowHeight = 1;  // pixels
    bool focused = false;
    int wheelRemainder = 0;  // wheel movement short of a notch, kept for the next turn
    ScrollTracking tracking;
};

// --- The list without a window -----------------------------------------------------------

ScrollModel list_scroll_model(const ListView& view);
// Each returns true when the rows shown changed.
bool list_scroll_to(ListView& view, int first);
bool list_scroll_into_view(ListView& view, int index);
// A new row count or view height: the top row and the selection stay in range.
bool list_set_count(ListView& view, int count);
bool list_set_rows(ListView& view, int rows);

bool is_list_navigation_key(UINT key);
// The row a navigation key leads to, within the list; -1 for an empty list. From no
// selection, Up, Down and Page Up lead to the first row.
int list_navigation_target(const ListView& view, UINT key);
// Adds a wheel turn and returns the whole notches it makes (positive away from the
// user), keeping the rest for the next turn.
int list_take_wheel_notches(ListView& view, int delta);

// The row at a y in the view's coordinates, -1 above the list or past its last row.
int list_row_at(const ListView& view, int y);
// A row's band in the view's coordinates, `width` wide; empty when not among the whole
// rows shown.
RECT list_row_rect(const ListView& view, int index, int width);

// A press at `screen` on the bar laid out in `bar` (screen coordinates). A bar that
// cannot scroll ignores it, as a disabled bar does. True when the press was taken.
bool list_bar_press(ListView& view, const RECT& bar, POINT screen);
// The pointer moved while a press is followed: a dragged thumb scrolls, a pressed
// arrow or track looks pressed only under the pointer. True when the look changed.
bool list_bar_drag(ListView& view, const RECT& bar, POINT screen);

// Draws one row: `band` is its strip across the client, `selected` tells the
// selected row.
using ListRowPainter = std::function<void(int index, const RECT& band, bool selected)>;
// Paints up to `rowsToPaint` rows from the top one (one more than `rows` shows the
// partly visible row at the bottom).
void paint_list_rows(const ListView& view, const RECT& client, int rowsToPaint,
                     const ListRowPainter& painter);

// --- Lists that are windows --------------------------------------------------------------

// Whole rows in the window's client, at least 1.
int list_rows_in_client(HWND window, const ListView& view);
// The view follows the window's height; true when the top row had to move. The
// functions below do it themselves; an owner does it before reading `rows`.
bool list_window_sync_rows(HWND window, ListView& view);
// The first row shown, and a row's rectangle in the client, once the rows are in step.
int list_window_first_visible(HWND window, ListView& view);
RECT list_window_row_rect(HWND window, ListView& view, int index);
// The WS_VSCROLL strip drawn for the view, its pressed part pushed in.
void paint_list_bar(HWND window, const ListView& view);
// Redraws the rows, and the scroll bar when `scrolled`.
void repaint_list_window(HWND window, bool scrolled);
// Registers a list window class: white background, arrow cursor and room in the
// window bytes for the list's state record (see stateful_proc).
bool register_list_class(const char* className, WNDPROC procedure, UINT style);

// A child list window: selects a row the user chose (clamped into the list) and
// scrolls it into view. True when the selection changed, for the owner to tell.
bool list_window_select(HWND window, ListView& view, int index);
// The messages every child list window answers alike (scroll bar, wheel, focus,
// size, dialog code): true with `result` set when it took the message. Keys and
// presses on rows are the owner's.
bool list_window_message(HWND window, ListView& view, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT& result);

}  // namespace winapi::controls
