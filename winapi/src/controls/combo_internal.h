// The drop-down-list combo box's state and the parts the box and its popup list
// share. Only the combo box's own files include this.
#pragma once

#include <string>
#include <vector>

#include "controls/scroll_bar.h"
#include "windows.h"

namespace winapi::controls {

constexpr int kMaxDroppedItems = 30;     // rows the open list shows at most
constexpr int kMaxComboItems = 1000000;  // more items fail with CB_ERRSPACE
constexpr int kItemPadding = 2;          // added to the font's cell height per row

struct ComboState {
    std::vector<std::string> items;
    int selected = -1;
    HFONT font = nullptr;
    int itemHeight = 0;
    bool focused = false;
    bool listHasBar = false;      // WS_VSCROLL was given: the open list has a scroll bar
    bool barAlwaysShown = false;  // CBS_DISABLENOSCROLL

    HWND list = nullptr;  // the popup, made on first opening
    bool dropped = false;
    int hover = -1;  // highlighted row of the open list
    int topIndex = 0;
    bool buttonHeld = false;    // the left button went down on the closed box
    bool fieldPressed = false;  // draws the arrow button pushed in
    int wheelRemainder = 0;
    ScrollTracking tracking;
};

// --- The popup list (combo_list.cpp) ---------------------------------------------------
HWND create_combo_list(HWND combo);
int dropped_rows(const ComboState& state);
bool list_shows_bar(const ComboState& state);
ScrollModel list_scroll_model(const ComboState& state);
// The item under a screen point of the open list, -1 for none.
int list_item_at(const ComboState& state, POINT screen);
void repaint_list(const ComboState& state);

}  // namespace winapi::controls
