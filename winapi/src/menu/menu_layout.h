// Where the entries of a menu bar and of a popup menu lie, shared by drawing and
// by the tracking that maps the pointer and the keys to an entry.
#pragma once

#include <string>
#include <vector>

#include "resources/resources.h"
#include "window/surface_draw.h"
#include "window/window_internal.h"

namespace winapi {

constexpr int kMenuBarItemPadding = 6;  // blank on each side of a bar entry's text
constexpr int kPopupBorder = 3;         // raised border and one pixel of face
constexpr int kPopupItemHeight = 17;
constexpr int kPopupSeparatorHeight = 9;
constexpr int kPopupTextIndent = 17;  // room for a check mark, as on the platform
constexpr int kPopupAcceleratorGap = 16;
constexpr int kPopupRightMargin = 17;

// One entry of an open popup: a resource item, or a command of the system menu.
struct MenuEntry {
    std::string text;  // as written: "&" marks the mnemonic, "\t" the accelerator text
    UINT id = 0;
    bool separator = false;
    bool submenu = false;  // nested popups are shown but cannot be opened
    bool greyed = false;
};

// The class menu of `window`, or nullptr.
const std::vector<resources::MenuItem>* window_menu(const Window& window);
// Bar entries in screen coordinates, one per top-level menu entry.
std::vector<RECT> menu_bar_item_rects(const Window& window);
// Popup entries relative to the popup's top-left corner; `size` gets the popup's size.
std::vector<RECT> popup_item_rects(const std::vector<MenuEntry>& entries, SIZE* size);

// The window menu of `window` (Restore, Move, Minimize, Maximize, Close), with the
// commands its state and styles rule out greyed; see system_menu.cpp for the rules.
std::vector<MenuEntry> system_menu_entries(const Window& window);

// The character a menu text answers to: the one after a single "&", or else 0.
char explicit_mnemonic(const std::string& text);
// Indices of the entries that answer `character` (any case): those whose mnemonic it
// is; when no entry has it as mnemonic, those without a mnemonic whose text starts
// with it. Separators never answer.
std::vector<int> entries_answering(const std::vector<std::string>& texts, char character);

// A menu text drawn at (x, y) with its "&" removed; the mnemonic underlined when
// `underline`, embossed in grey when `greyed` (and not `highlighted`).
void draw_menu_text(Surface& surface, const RECT& clip, int x, int y, const std::string& text,
                    COLORREF colour, bool underline, bool greyed, bool highlighted);

constexpr int kSystemMenuTitle = -1;  // the system menu stands left of the first title
constexpr int kNoMenuTitle = -2;

// What menu mode shows now, for drawing the bar and for the test support.
struct MenuModeView {
    HWND owner = nullptr;                             // null when no menu is in use
    int title = kNoMenuTitle;                         // the selected bar entry, or kSystemMenuTitle
    HWND popup = nullptr;                             // the open popup, if any
    const std::vector<MenuEntry>* entries = nullptr;  // the open popup's entries
    int highlighted = -1;
    bool keyboardCues = false;  // entered from the keyboard: mnemonics underlined
};
MenuModeView menu_mode_view();

}  // namespace winapi
