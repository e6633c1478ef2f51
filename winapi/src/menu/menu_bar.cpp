// The menu bar under a window's caption: its layout and its drawing, with the entry
// of the open popup drawn pressed and the entry chosen from the keyboard raised.
#include <algorithm>

#include "menu/menu_layout.h"
#include "window/surface_draw.h"

namespace winapi {

// A menuId of 0 means the window has no menu, and no lookup is made; otherwise find_menu's answer,
// nullptr included, is returned as it is.
const std::vector<resources::MenuItem>* window_menu(const Window& window) {
    return window.menuId != 0 ? resources::find_menu(window.menuId) : nullptr;
}

std::vector<RECT> menu_bar_item_rects(const Window& window) {
    std::vector<RECT> rects;
    const std::vector<resources::MenuItem>* menu = window_menu(window);
    if (menu == nullptr) {
        return rects;
    }
    // Entries are laid left to right from the bar's left edge and are never wrapped, so a long
    // menu can run past bar.right. Each entry is as wide as its label plus padding on both sides:
    // a 30-pixel label gives a 42-pixel entry, and the next entry starts 42 pixels further right.
    const RECT bar = menu_bar_screen_rect(window);
    int x = bar.left;
    for (const resources::MenuItem& item : *menu) {
        const int width =
            text_width(menu_label(item.text, nullptr), UiFont::kNormal) + 2 * kMenuBarItemPadding;
        rects.push_back(RECT{x, bar.top, x + width, bar.bottom});
        x += width;
    }
    return rects;
}

// Every entry gets the same width: the widest label, plus the check-mark indent and the right
// margin, plus the gap and the widest accelerator when any entry has one. For example, labels up
// to 60 pixels and no accelerators give 17 + 60 + 17 = 94, and the popup is 100 wide.
std::vector<RECT> popup_item_rects(const std::vector<MenuEntry>& entries, SIZE* size) {
    std::vector<RECT> rects;
    int labelWidth = 0;
    int acceleratorWidth = 0;
    for (const MenuEntry& item : entries) {
        std::string accelerator;
        const std::string label = menu_label(item.text, &accelerator);
        labelWidth = std::max(labelWidth, text_width(label, UiFont::kNormal));
        if (!accelerator.empty()) {
            acceleratorWidth = std::max(acceleratorWidth, text_width(accelerator, UiFont::kNormal));
        }
    }
    int contentWidth = kPopupTextIndent + labelWidth + kPopupRightMargin;
    if (acceleratorWidth > 0) {
        contentWidth += kPopupAcceleratorGap + acceleratorWidth;
    }
    // Rows are stacked from the top border, 17 pixels for an item and 9 for a separator. Item,
    // separator, item gives 3..20, 20..29 and 29..46, and a height of 46 + 3 = 49.
    int y = kPopupBorder;
    for (const MenuEntry& item : entries) {
        const int height = item.separator ? kPopupSeparatorHeight : kPopupItemHeight;
        rects.push_back(RECT{kPopupBorder, y, kPopupBorder + contentWidth, y + height});
        y += height;
    }
    // The size is optional: painting and hit testing pass nullptr because they need only the
    // rectangles.
    if (size != nullptr) {
        size->cx = contentWidth + 2 * kPopupBorder;
        size->cy = y + kPopupBorder;
    }
    return rects;
}

void draw_menu_bar(Window& window) {
    Window* top = top_level_of(&window);
    // Drawing goes into the top-level window's surface, since the bar is part of its frame.
    if (top == nullptr || top->surface == nullptr || window.menuId == 0) {
        return;
    }
    Surface& surface = *top->surface;
    const RECT bar = to_surface(*top, menu_bar_screen_rect(window));
    // The cleared area reaches one row below bar.bottom. That rectangle, clipped to the surface,
    // is also the clip for every entry and the area marked dirty.
    const RECT clip = rect_intersect(RECT{bar.left, bar.top, bar.right, bar.bottom + 1},
                                     RECT{0, 0, surface.width, surface.height});
    fill_rect(surface, clip, RECT{bar.left, bar.top, bar.right, bar.bottom + 1}, kFaceColour);
    const std::vector<resources::MenuItem>* menu = window_menu(window);
    if (menu != nullptr) {
        const MenuModeView mode = menu_mode_view();
        // Keyboard cues and the popup state apply only when this window owns the current menu
        // mode.
        const bool inMenuMode = mode.owner == window.handle;
        const std::vector<RECT> rects = menu_bar_item_rects(window);
        const int textTop = bar.top + (bar.bottom - bar.top - text_height(UiFont::kNormal)) / 2;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const RECT item = to_surface(*top, rects[i]);
            const bool selected = static_cast<int>(i) == window.menuBarHot;
            // The selected entry is drawn sunken when no menu mode is running for this window or a
            // popup is open. It is drawn raised when only its title is selected, for example after
            // Alt alone.
            const bool pressed = selected && (!inMenuMode || mode.popup != nullptr);
            if (pressed) {
                draw_edge(surface, clip, item, kShadowColour, kHighlightColour);
            } else if (selected) {
                draw_edge(surface, clip, item, kHighlightColour, kShadowColour);
            }
            // A sunken entry's text moves one pixel right and down.
            const int shift = pressed ? 1 : 0;
            // Mnemonics are underlined only in a mode entered from the keyboard, and bar entries
            // are never drawn greyed.
            draw_menu_text(surface, rect_intersect(clip, item),
                           item.left + kMenuBarItemPadding + shift, textTop + shift,
                           (*menu)[i].text, kMenuTextColour, inMenuMode && mode.keyboardCues, false,
                           false);
        }
    }
    mark_dirty(*top, clip);
}

}  // namespace winapi
