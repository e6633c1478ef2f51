// The font dialog's lists of families, styles and sizes: a plain list of texts in a
// window of its own class, with a classic scroll bar and selection by click and keys.
// It tells its parent of a selection the user made through WM_COMMAND with its id
// and kChoiceListSelChange.
#pragma once

#include <string>
#include <vector>

#include "controls/list_view_core.h"
#include "windows.h"

namespace winapi {

constexpr const char* kChoiceListClass = "qkChoiceList";
constexpr WORD kChoiceListSelChange = 1;
constexpr int kChoiceListRowHeight = 16;
constexpr int kChoiceListWheelRows = controls::kListWheelRows;

void register_choice_list_class();

// Replaces the items; the selection is cleared and the list scrolled to the top.
void choice_list_set_items(HWND list, std::vector<std::string> items);
int choice_list_count(HWND list);
int choice_list_selected(HWND list);  // -1 for none
std::string choice_list_item(HWND list, int index);
// Selects without notifying (-1 clears) and scrolls the item into view.
void choice_list_select(HWND list, int index);
int choice_list_first_visible(HWND list);
// The row of an item in client coordinates; empty when it is scrolled out of view.
RECT choice_list_row_rect(HWND list, int index);

}  // namespace winapi
