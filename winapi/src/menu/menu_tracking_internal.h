// Menu mode, shared by its mouse half (menu_tracking.cpp) and its keyboard half
// (menu_keyboard.cpp): which window's menu is in use, which title is selected, and
// the popup open under it.
#pragma once

#include <vector>

#include "menu/menu_layout.h"

namespace winapi {

struct MenuTracking {
    HWND owner = nullptr;  // the top-level window in menu mode; null outside it
    int title = kNoMenuTitle;
    HWND popup = nullptr;
    std::vector<MenuEntry> entries;  // of the open popup
    int highlighted = -1;
    bool keyboardCues = false;
    bool closing = false;  // the popup is being destroyed by the tracking itself
};

MenuTracking& menu_state();

// Titles in keyboard order: the system menu (when the window has one), then the bar.
std::vector<int> menu_titles(const Window& owner);
// Enters menu mode on `owner` (leaving any other) with `title` selected and no popup.
void menu_select_title(HWND owner, int title, bool keyboardCues);
// Opens the popup of `title` of the window in menu mode; with `highlightFirst` the
// first entry that can be chosen is highlighted.
void menu_open_popup(int title, bool highlightFirst);
// Closes the popup and keeps the title selected.
void menu_close_popup();
void menu_end();
// Chooses entry `index` of the open popup: menu mode ends and the command is posted.
// Nothing happens for a separator or a greyed entry.
void menu_choose(int index, LPARAM point);
void menu_set_highlight(int index);
bool menu_entry_selectable(const MenuEntry& entry);
// Keys while menu mode is on; true when the event was taken.
bool menu_filter_key(const InputEvent& event);

}  // namespace winapi
