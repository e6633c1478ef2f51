// Where the entries of a menu bar and of a popup menu lie, shared by drawing and
// by the tracking that maps the pointer to an entry.
#pragma once

#include <vector>

#include "resources/resources.h"
#include "window/window_internal.h"

namespace winapi {

constexpr int kMenuBarItemPadding = 6;  // blank on each side of a bar entry's text
constexpr int kPopupBorder = 3;         // raised border and one pixel of face
constexpr int kPopupItemHeight = 17;
constexpr int kPopupSeparatorHeight = 9;
constexpr int kPopupTextIndent = 17;  // room for a check mark, as on the platform
constexpr int kPopupAcceleratorGap = 16;
constexpr int kPopupRightMargin = 17;

// The class menu of `window`, or nullptr.
const std::vector<resources::MenuItem>* window_menu(const Window& window);
// Bar entries in screen coordinates, one per top-level menu entry.
std::vector<RECT> menu_bar_item_rects(const Window& window);
// Popup entries relative to the popup's top-left corner; `size` gets the popup's size.
std::vector<RECT> popup_item_rects(const std::vector<resources::MenuItem>& items, SIZE* size);

}  // namespace winapi
