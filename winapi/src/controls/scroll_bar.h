// The classic vertical scroll bar that multi-line edits and the combo box's list
// draw in the non-client strip WS_VSCROLL reserves: geometry, hit testing, drawing,
// and what a press on each part does to the scroll position.
#pragma once

#include "windows.h"

namespace winapi::controls {

// A view of `visible` rows out of `total`, starting at row `first`.
struct ScrollModel {
    int first = 0;
    int visible = 0;
    int total = 0;

    int max_first() const { return total > visible ? total - visible : 0; }
    bool scrollable() const { return total > visible; }
};

enum class ScrollPart { kNone, kLineUp, kLineDown, kPageUp, kPageDown, kThumb };

// The bar's parts, in the same coordinates as the bar rectangle given.
struct ScrollLayout {
    RECT bar{};
    RECT upArrow{};
    RECT downArrow{};
    RECT track{};  // between the arrows
    RECT thumb{};  // empty when nothing can scroll
};

ScrollLayout scroll_layout(const RECT& bar, const ScrollModel& model);
ScrollPart scroll_part_at(const ScrollLayout& layout, POINT point);
// The first row for a thumb dragged so that its top lies at `thumbTop`.
int scroll_first_for_thumb(const ScrollLayout& layout, const ScrollModel& model, int thumbTop);
// The first row after one press on `part` (arrows move a row, the track a page).
int scroll_after_press(const ScrollModel& model, ScrollPart part);

// A press on the bar being followed while the left button is held.
struct ScrollTracking {
    ScrollPart part = ScrollPart::kNone;
    int grabOffset = 0;  // thumb drags: pointer y minus thumb top when grabbed
    bool pressedLook = false;
};

// The window's WS_VSCROLL strip, in screen coordinates (empty without the style).
RECT vertical_bar_screen_rect(HWND window);
// Draws that strip; `pressed` is drawn pushed in.
void paint_vertical_bar(HWND window, const ScrollModel& model, ScrollPart pressed);

}  // namespace winapi::controls
