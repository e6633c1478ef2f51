// Menu mode: a title of the bar (or the system menu) selected, the popup window under
// it, the highlighted entry, and the pointer while the mode lasts. Choosing an entry
// posts WM_COMMAND with its id to the window that owns the bar, or WM_SYSCOMMAND for
// the system menu; a click elsewhere ends the mode without a command.
#include <algorithm>

#include "menu/menu_tracking_internal.h"

namespace winapi {
namespace {

// The class is registered on first use by ensure_popup_class.
constexpr const char* kPopupClassName = "#32768";  // the platform's popup-menu class

void paint_popup(HWND hwnd) {
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    Window* window = find_window(hwnd);
    const MenuTracking& state = menu_state();
    // Only the window recorded as the current popup is drawn. Any other window of this class gets
    // just the BeginPaint/EndPaint pair.
    if (window != nullptr && window->surface != nullptr && hwnd == state.popup) {
        Surface& surface = *window->surface;
        const RECT all{0, 0, surface.width, surface.height};
        fill_rect(surface, all, all, kFaceColour);
        draw_raised_border(surface, all, all);
        // The rectangles come from the same layout as popup_item_at, so what is drawn matches what
        // the pointer hits.
        const std::vector<RECT> rects = popup_item_rects(state.entries, nullptr);
        const int textHeight = text_height(UiFont::kNormal);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const MenuEntry& entry = state.entries[i];
            const RECT r = rects[i];
            if (entry.separator) {
                // A separator is two one-pixel lines, shadow over highlight, centred and inset one
                // pixel: a 20..29 row puts them at y 23 and 24.
                const int y = (r.top + r.bottom) / 2 - 1;
                fill_rect(surface, all, RECT{r.left + 1, y, r.right - 1, y + 1}, kShadowColour);
                fill_rect(surface, all, RECT{r.left + 1, y + 1, r.right - 1, y + 2},
                          kHighlightColour);
                continue;
            }
            const bool hot = static_cast<int>(i) == state.highlighted;
            if (hot) {
                fill_rect(surface, all, r, kMenuHighlightColour);
            }
            const COLORREF ink = hot ? kMenuHighlightTextColour : kMenuTextColour;
            const int textTop = r.top + (r.bottom - r.top - textHeight) / 2;
            // Text is clipped to its own entry's rectangle, so a long label cannot spill into its
            // neighbours.
            draw_menu_text(surface, r, r.left + kPopupTextIndent, textTop, entry.text, ink,
                           state.keyboardCues, entry.greyed, hot);
            std::string accelerator;
            menu_label(entry.text, &accelerator);
            if (!accelerator.empty()) {
                const int width = text_width(accelerator, UiFont::kNormal);
                // Accelerators are right-aligned against the right margin, measured entry by entry
                // so their right ends line up.
                draw_menu_text(surface, r, r.right - kPopupRightMargin - width, textTop,
                               accelerator, ink, false, entry.greyed, hot);
            }
        }
        mark_dirty(*window, all);
    }
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paint_popup(hwnd);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        return 1;  // the paint covers every pixel
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Registration happens once. When it fails, menu_open_popup ends the mode.
bool ensure_popup_class() {
    if (find_window_class(kPopupClassName) != nullptr) {
        return true;
    }
    WNDCLASSEXA popupClass{};
    popupClass.cbSize = sizeof(popupClass);
    popupClass.lpfnWndProc = popup_proc;
    popupClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    popupClass.lpszClassName = kPopupClassName;
    return RegisterClassExA(&popupClass) != 0;
}

// The bar shows the selected title; the frame repaints when it changes.
void show_title(int title) {
    if (Window* owner = find_window(menu_state().owner)) {
        // The system-menu and no-title values are negative and become -1, so the bar shows no
        // entry selected for them.
        owner->menuBarHot = title >= 0 ? title : -1;
        invalidate_frame(*owner);
    }
}

void destroy_popup() {
    MenuTracking& state = menu_state();
    const HWND popup = state.popup;
    // The state is emptied before DestroyWindow, so code reached while the window is destroyed
    // sees no popup. `closing` is set for just that span and read by menu_window_destroyed.
    state.popup = nullptr;
    state.entries.clear();
    state.highlighted = -1;
    if (popup != nullptr) {
        state.closing = true;
        DestroyWindow(popup);
        state.closing = false;
    }
}

std::vector<MenuEntry> entries_of(const Window& owner, int title) {
    if (title == kSystemMenuTitle) {
        return system_menu_entries(owner);
    }
    std::vector<MenuEntry> entries;
    const std::vector<resources::MenuItem>* menu = window_menu(owner);
    // A missing menu or an out-of-range title yields no entries. Resource items are never greyed
    // here.
    if (menu == nullptr || title < 0 || title >= static_cast<int>(menu->size())) {
        return entries;
    }
    for (const resources::MenuItem& item : (*menu)[static_cast<std::size_t>(title)].items) {
        MenuEntry entry;
        entry.text = item.text;
        entry.id = item.id;
        entry.separator = item.separator;
        entry.submenu = item.popup;
        entries.push_back(entry);
    }
    return entries;
}

// Under the bar entry, or under the caption's left end for the system menu; kept in
// the work area of its screen.
POINT popup_origin(const Window& owner, int title, SIZE size) {
    RECT anchor{};
    if (title == kSystemMenuTitle) {
        const RECT caption = caption_screen_rect(owner);
        // The system menu is anchored to a zero-width rectangle at the caption's left edge,
        // spanning the caption's height.
        anchor = RECT{caption.left, caption.top, caption.left, caption.bottom};
    } else {
        const std::vector<RECT> rects = menu_bar_item_rects(owner);
        // The index is not checked: menu_open_popup gets here only after entries_of returned
        // entries, which requires a valid title.
        anchor = rects[static_cast<std::size_t>(title)];
        // The anchor reaches one row below the entry, the row the bar's fill also clears.
        anchor.bottom += 1;
    }
    return drop_down_origin(anchor, size);
}

int popup_item_at(POINT screen) {
    const MenuTracking& state = menu_state();
    Window* popup = find_window(state.popup);
    if (popup == nullptr) {
        return -1;
    }
    // The screen point is made popup-relative through the popup's window rectangle. Points on the
    // border fall in no entry and give -1.
    const POINT local{screen.x - popup->rect.left, screen.y - popup->rect.top};
    const std::vector<RECT> rects = popup_item_rects(state.entries, nullptr);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rect_contains(rects[i], local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The title under the pointer: a bar entry, the system-menu icon, or kNoMenuTitle.
int title_at(POINT screen) {
    Window* owner = find_window(menu_state().owner);
    if (owner == nullptr) {
        return kNoMenuTitle;
    }
    const std::vector<RECT> rects = menu_bar_item_rects(*owner);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Bar entries are tested before the system icon.
        if (rect_contains(rects[i], screen)) {
            return static_cast<int>(i);
        }
    }
    if ((owner->style & WS_SYSMENU) != 0 && has_caption(*owner) &&
        rect_contains(system_icon_screen_rect(*owner), screen)) {
        return kSystemMenuTitle;
    }
    return kNoMenuTitle;
}

bool filter_mouse(const InputEvent& event) {
    MenuTracking& state = menu_state();
    switch (event.kind) {
        case InputEvent::Kind::kMouseMove: {
            const int title = title_at(event.screen);
            // With a popup open, moving onto another bar title switches popups without
            // highlighting an entry. With only a title selected, moving over titles changes
            // nothing.
            if (state.popup != nullptr && title >= 0 && title != state.title) {
                menu_open_popup(title, false);
                return true;
            }
            const int item = popup_item_at(event.screen);
            // The highlight follows the pointer over selectable entries and is cleared elsewhere.
            // A valid item implies a popup, so entries is indexed safely.
            if (item >= 0 && menu_entry_selectable(state.entries[static_cast<std::size_t>(item)])) {
                menu_set_highlight(item);
            } else if (state.popup != nullptr) {
                menu_set_highlight(-1);
            }
            return true;
        }
        case InputEvent::Kind::kButtonDown: {
            const int title = title_at(event.screen);
            if (title != kNoMenuTitle) {
                // A press on a title selected without a popup opens that popup.
                if (title == state.title && state.popup != nullptr) {
                    menu_end();  // a second click on the open title closes it
                } else {
                    menu_open_popup(title, false);
                }
                return true;
            }
            Window* popup = find_window(state.popup);
            // A press inside the popup does nothing; the choice is made on release.
            if (popup == nullptr || !rect_contains(popup->rect, event.screen)) {
                menu_end();  // a click elsewhere only ends the menu
            }
            return true;
        }
        case InputEvent::Kind::kButtonUp:
            // Only a release of button 0 over an entry chooses. menu_choose ignores separators and
            // greyed entries.
            if (event.button == 0) {
                const int item = popup_item_at(event.screen);
                if (item >= 0) {
                    menu_choose(item, MAKELPARAM(event.screen.x, event.screen.y));
                }
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

MenuTracking& menu_state() {
    // One state serves the whole process, so only one menu mode can exist at a time.
    static MenuTracking state;
    return state;
}

std::vector<int> menu_titles(const Window& owner) {
    std::vector<int> titles;
    // The order is the system menu first (when the window has WS_SYSMENU and a caption), then bar
    // indices: a window with both and three titles gives {-1, 0, 1, 2}.
    if ((owner.style & WS_SYSMENU) != 0 && has_caption(owner)) {
        titles.push_back(kSystemMenuTitle);
    }
    const std::vector<resources::MenuItem>* menu = window_menu(owner);
    const int count = menu != nullptr ? static_cast<int>(menu->size()) : 0;
    for (int i = 0; i < count; ++i) {
        titles.push_back(i);
    }
    return titles;
}

bool menu_entry_selectable(const MenuEntry& entry) {
    return !entry.separator && !entry.submenu && !entry.greyed;
}

void menu_select_title(HWND owner, int title, bool keyboardCues) {
    MenuTracking& state = menu_state();
    // Switching owners ends the old mode first, so the old bar drops its selection.
    if (state.owner != nullptr && state.owner != owner) {
        menu_end();
    }
    destroy_popup();
    state.owner = owner;
    state.title = title;
    state.keyboardCues = keyboardCues;
    show_title(title);
}

void menu_open_popup(int title, bool highlightFirst) {
    MenuTracking& state = menu_state();
    destroy_popup();
    Window* owner = find_window(state.owner);
    // The owner must already be set, normally by menu_select_title; without it the mode ends.
    if (owner == nullptr || !ensure_popup_class()) {
        menu_end();
        return;
    }
    state.title = title;
    state.entries = entries_of(*owner, title);
    // A title with no entries stays selected, but no popup is created.
    if (state.entries.empty()) {
        show_title(title);
        return;
    }
    SIZE size{};
    popup_item_rects(state.entries, &size);
    const POINT origin = popup_origin(*owner, title, size);
    show_title(title);
    // Without highlightFirst the highlight stays at -1, as left by destroy_popup.
    if (highlightFirst) {
        const auto first =
            std::find_if(state.entries.begin(), state.entries.end(),
                         [](const MenuEntry& e) { return menu_entry_selectable(e); });
        state.highlighted =
            first != state.entries.end() ? static_cast<int>(first - state.entries.begin()) : -1;
    }
    const HWND popup = CreateWindowExA(0, kPopupClassName, "", WS_POPUP, origin.x, origin.y,
                                       size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    // The owner is read again after CreateWindowExA. If the mode ended meanwhile, the new window
    // is destroyed and the mode is ended.
    if (popup == nullptr || menu_state().owner == nullptr) {
        DestroyWindow(popup);
        menu_end();
        return;
    }
    // state.popup is set only now, so paint_popup draws nothing for this window before this point.
    // SW_SHOWNA shows it without activating it.
    state.popup = popup;
    ShowWindow(popup, SW_SHOWNA);
}

void menu_close_popup() {
    destroy_popup();
    // The popup goes, but its title stays selected on the bar.
    show_title(menu_state().title);
}

void menu_end() {
    MenuTracking& state = menu_state();
    // Repeated calls do nothing.
    if (state.owner == nullptr && state.popup == nullptr) {
        return;
    }
    // The title is cleared before the owner, because show_title finds the window through
    // state.owner.
    show_title(-1);
    destroy_popup();
    state.owner = nullptr;
    state.title = kNoMenuTitle;
    state.keyboardCues = false;
}

void menu_set_highlight(int index) {
    MenuTracking& state = menu_state();
    // Repaint only when the highlight actually changes.
    if (state.highlighted != index) {
        state.highlighted = index;
        InvalidateRect(state.popup, nullptr, FALSE);
    }
}

void menu_choose(int index, LPARAM point) {
    MenuTracking& state = menu_state();
    // Enter with no highlight (-1), a separator, a submenu or a greyed entry chooses nothing.
    if (index < 0 || index >= static_cast<int>(state.entries.size()) ||
        !menu_entry_selectable(state.entries[static_cast<std::size_t>(index)])) {
        return;
    }
    // The id, owner and kind are copied first because menu_end clears the state.
    const UINT id = state.entries[static_cast<std::size_t>(index)].id;
    const HWND owner = state.owner;
    const bool system = state.title == kSystemMenuTitle;
    menu_end();
    // The command is posted, not sent, so it arrives after the mode has ended. The click point
    // travels only with WM_SYSCOMMAND.
    if (system) {
        PostMessageA(owner, WM_SYSCOMMAND, static_cast<WPARAM>(id), point);
    } else {
        PostMessageA(owner, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
}

void menu_cancel() {
    menu_end();
}

bool menu_tracking() {
    return menu_state().owner != nullptr;
}

MenuModeView menu_mode_view() {
    const MenuTracking& state = menu_state();
    MenuModeView view;
    view.owner = state.owner;
    view.title = state.title;
    view.popup = state.popup;
    // This points into the live state and stays valid only until the state next changes.
    view.entries = &state.entries;
    view.highlighted = state.highlighted;
    view.keyboardCues = state.keyboardCues;
    return view;
}

void menu_open_from_bar(Window& window, POINT screen) {
    const std::vector<RECT> rects = menu_bar_item_rects(window);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // A point outside every entry opens nothing.
        if (rect_contains(rects[i], screen)) {
            menu_select_title(window.handle, static_cast<int>(i), false);
            menu_open_popup(static_cast<int>(i), false);
            return;
        }
    }
}

void menu_open_system(Window& window, bool fromKeyboard) {
    // This is the same condition under which menu_titles lists the system menu.
    if ((window.style & WS_SYSMENU) == 0 || !has_caption(window)) {
        return;
    }
    menu_select_title(window.handle, kSystemMenuTitle, fromKeyboard);
    menu_open_popup(kSystemMenuTitle, fromKeyboard);
}

void menu_window_destroyed(HWND window) {
    MenuTracking& state = menu_state();
    if (window == state.popup) {
        state.popup = nullptr;
        // A popup destroyed by other code ends the whole mode; one destroyed by destroy_popup does
        // not.
        if (!state.closing) {
            menu_end();
        }
    } else if (window == state.owner) {
        menu_end();
    }
}

bool menu_filter_input(const InputEvent& event) {
    if (!menu_tracking()) {
        // With no mode running, the event goes on to normal handling.
        return false;
    }
    switch (event.kind) {
        case InputEvent::Kind::kKeyDown:
        case InputEvent::Kind::kKeyUp:
        case InputEvent::Kind::kChar:
            return menu_filter_key(event);
        case InputEvent::Kind::kClose:
            menu_end();
            // The mode ends, but false lets the close request go on to normal handling.
            return false;
        default:
            // Every other event is taken by the mouse filter, which consumes it while the mode
            // lasts.
            return filter_mouse(event);
    }
}

}  // namespace winapi
