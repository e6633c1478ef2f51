// The drop-down-list combo box's state and the parts its files share: the box and its
// messages (combo_box.cpp), the mouse and keys (combo_input.cpp) and the popup list
// (combo_list.cpp). Only the combo box's own files include this.
#pragma once

#include <string>
#include <vector>

#include "controls/list_view_core.h"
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
    // The open list's rows: its selection is the highlighted row, which Enter or a
    // release takes, and it scrolls on its own.
    ListView view;
    bool buttonHeld = false;    // the left button went down on the closed box
    bool fieldPressed = false;  // draws the arrow button pushed in
};

int item_count(const ComboState& state);
void invalidate_field(HWND combo);
// Makes `index` the box's item and tells the parent (nothing for an invalid index).
void choose(HWND combo, ComboState& state, int index);

// --- The popup list (combo_list.cpp) ---------------------------------------------------
// The list view follows the items and the item height after any change to them.
void sync_list_view(ComboState& state);
bool list_shows_bar(const ComboState& state);
// The item under a screen point of the open list, -1 for none.
int list_item_at(const ComboState& state, POINT screen);
void repaint_list(const ComboState& state);
// Sizes and places the open list below the box, or above it near the screen's end.
void place_list(HWND combo, ComboState& state);
void open_list(HWND combo, ComboState& state);
// `takeHover`: the highlighted row becomes the box's item.
void close_list(HWND combo, ComboState& state, bool takeHover);
// Highlights a row of the open list (clamped into the list) and scrolls it into view.
void move_hover(ComboState& state, int index);

// --- Mouse and keys (combo_input.cpp) --------------------------------------------------
void on_key_down(HWND combo, ComboState& state, UINT key);
void on_char(HWND combo, ComboState& state, WPARAM code);
void on_wheel(HWND combo, ComboState& state, int delta);
void on_button_down(HWND combo, ComboState& state, LPARAM lParam);
void on_mouse_move(HWND combo, ComboState& state, LPARAM lParam);
void on_button_up(HWND combo, ComboState& state, LPARAM lParam);

}  // namespace winapi::controls
