// An open menu: the popup window under a bar entry, the highlighted item, and the
// input it takes while open. Choosing an item posts WM_COMMAND with the item's id to
// the window that owns the bar; Escape or a click elsewhere closes the popup.
#include "menu/menu_layout.h"
#include "window/surface_draw.h"

namespace winapi {
namespace {

constexpr const char* kPopupClassName = "#32768";  // the platform's popup-menu class

struct MenuTracking {
    HWND owner = nullptr;
    HWND popup = nullptr;
    int openIndex = -1;  // bar entry whose popup is open
    int hover = -1;      // highlighted popup item
    bool closing = false;
};

MenuTracking& tracking() {
    static MenuTracking state;
    return state;
}

const std::vector<resources::MenuItem>* open_items() {
    MenuTracking& state = tracking();
    Window* owner = find_window(state.owner);
    const std::vector<resources::MenuItem>* menu = owner != nullptr ? window_menu(*owner) : nullptr;
    if (menu == nullptr || state.openIndex < 0 ||
        state.openIndex >= static_cast<int>(menu->size())) {
        return nullptr;
    }
    return &(*menu)[static_cast<std::size_t>(state.openIndex)].items;
}

bool selectable(const resources::MenuItem& item) {
    return !item.separator && !item.popup;
}

void paint_popup(HWND hwnd) {
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    Window* window = find_window(hwnd);
    const std::vector<resources::MenuItem>* items = open_items();
    if (window != nullptr && window->surface != nullptr && items != nullptr) {
        Surface& surface = *window->surface;
        const RECT all{0, 0, surface.width, surface.height};
        fill_rect(surface, all, all, kFaceColour);
        draw_raised_border(surface, all, all);
        const std::vector<RECT> rects = popup_item_rects(*items, nullptr);
        const int textHeight = text_height(UiFont::kNormal);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const resources::MenuItem& item = (*items)[i];
            const RECT r = rects[i];
            if (item.separator) {
                const int y = (r.top + r.bottom) / 2 - 1;
                fill_rect(surface, all, RECT{r.left + 1, y, r.right - 1, y + 1}, kShadowColour);
                fill_rect(surface, all, RECT{r.left + 1, y + 1, r.right - 1, y + 2},
                          kHighlightColour);
                continue;
            }
            const bool hot = static_cast<int>(i) == tracking().hover;
            if (hot) {
                fill_rect(surface, all, r, kMenuHighlightColour);
            }
            const COLORREF ink = hot ? kMenuHighlightTextColour : kMenuTextColour;
            std::string accelerator;
            const std::string label = menu_label(item.text, &accelerator);
            const int textTop = r.top + (r.bottom - r.top - textHeight) / 2;
            draw_text(surface, r, r.left + kPopupTextIndent, textTop, label, ink, UiFont::kNormal);
            if (!accelerator.empty()) {
                const int width = text_width(accelerator, UiFont::kNormal);
                draw_text(surface, r, r.right - kPopupRightMargin - width, textTop, accelerator,
                          ink, UiFont::kNormal);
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

void set_bar_hot(int index) {
    if (Window* owner = find_window(tracking().owner)) {
        owner->menuBarHot = index;
        owner->frameNeedsPaint = true;
    }
}

void close_menu() {
    MenuTracking& state = tracking();
    if (state.closing) {
        return;
    }
    state.closing = true;
    const HWND popup = state.popup;
    set_bar_hot(-1);
    state.popup = nullptr;
    state.owner = nullptr;
    state.openIndex = -1;
    state.hover = -1;
    DestroyWindow(popup);
    state.closing = false;
}

void open_popup(HWND owner, int index) {
    MenuTracking& state = tracking();
    if (state.popup != nullptr) {
        const HWND old = state.popup;
        state.popup = nullptr;
        state.closing = true;
        DestroyWindow(old);
        state.closing = false;
    }
    set_bar_hot(-1);
    Window* window = find_window(owner);
    const std::vector<resources::MenuItem>* menu =
        window != nullptr ? window_menu(*window) : nullptr;
    if (menu == nullptr || index < 0 || index >= static_cast<int>(menu->size()) ||
        !ensure_popup_class()) {
        close_menu();
        return;
    }
    state.owner = owner;
    state.openIndex = index;
    state.hover = -1;
    set_bar_hot(index);
    const RECT entry = menu_bar_item_rects(*window)[static_cast<std::size_t>(index)];
    SIZE size{};
    popup_item_rects((*menu)[static_cast<std::size_t>(index)].items, &size);
    state.popup = CreateWindowExA(0, kPopupClassName, "", WS_POPUP, entry.left, entry.bottom + 1,
                                  size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    if (state.popup == nullptr) {
        close_menu();
        return;
    }
    ShowWindow(state.popup, SW_SHOWNA);
}

int popup_item_at(POINT screen) {
    Window* popup = find_window(tracking().popup);
    const std::vector<resources::MenuItem>* items = open_items();
    if (popup == nullptr || items == nullptr) {
        return -1;
    }
    const POINT local{screen.x - popup->rect.left, screen.y - popup->rect.top};
    const std::vector<RECT> rects = popup_item_rects(*items, nullptr);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rect_contains(rects[i], local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int bar_entry_at(POINT screen) {
    Window* owner = find_window(tracking().owner);
    if (owner == nullptr) {
        return -1;
    }
    const std::vector<RECT> rects = menu_bar_item_rects(*owner);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rect_contains(rects[i], screen)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void set_hover(int index) {
    MenuTracking& state = tracking();
    if (state.hover != index) {
        state.hover = index;
        InvalidateRect(state.popup, nullptr, FALSE);
    }
}

void choose(int index) {
    const std::vector<resources::MenuItem>* items = open_items();
    if (items == nullptr || index < 0 || index >= static_cast<int>(items->size()) ||
        !selectable((*items)[static_cast<std::size_t>(index)])) {
        return;
    }
    const UINT id = (*items)[static_cast<std::size_t>(index)].id;
    const HWND owner = tracking().owner;
    close_menu();
    PostMessageA(owner, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void step_hover(int direction) {
    const std::vector<resources::MenuItem>* items = open_items();
    if (items == nullptr || items->empty()) {
        return;
    }
    const int count = static_cast<int>(items->size());
    int index = tracking().hover;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (selectable((*items)[static_cast<std::size_t>(index)])) {
            set_hover(index);
            return;
        }
    }
}

void step_popup(int direction) {
    MenuTracking& state = tracking();
    Window* owner = find_window(state.owner);
    const std::vector<resources::MenuItem>* menu = owner != nullptr ? window_menu(*owner) : nullptr;
    if (menu == nullptr || menu->empty()) {
        return;
    }
    const int count = static_cast<int>(menu->size());
    open_popup(state.owner, (state.openIndex + direction + count) % count);
}

bool handle_key(const InputEvent& event) {
    if (event.kind != InputEvent::Kind::kKeyDown) {
        return true;
    }
    switch (event.virtualKey) {
        case VK_ESCAPE:
            close_menu();
            break;
        case VK_UP:
            step_hover(-1);
            break;
        case VK_DOWN:
            step_hover(1);
            break;
        case VK_LEFT:
            step_popup(-1);
            break;
        case VK_RIGHT:
            step_popup(1);
            break;
        case VK_RETURN:
            choose(tracking().hover);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

bool menu_tracking() {
    return tracking().popup != nullptr;
}

void menu_open_from_bar(Window& window, POINT screen) {
    const std::vector<RECT> rects = menu_bar_item_rects(window);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rect_contains(rects[i], screen)) {
            open_popup(window.handle, static_cast<int>(i));
            return;
        }
    }
}

void menu_window_destroyed(HWND window) {
    MenuTracking& state = tracking();
    if (window == state.popup) {
        state.popup = nullptr;
        if (!state.closing) {
            close_menu();
        }
    } else if (window == state.owner) {
        close_menu();
    }
}

bool menu_filter_input(const InputEvent& event) {
    MenuTracking& state = tracking();
    if (state.popup == nullptr) {
        return false;
    }
    switch (event.kind) {
        case InputEvent::Kind::kKeyDown:
        case InputEvent::Kind::kKeyUp:
        case InputEvent::Kind::kChar:
            return handle_key(event);
        case InputEvent::Kind::kMouseMove: {
            const int entry = bar_entry_at(event.screen);
            if (entry >= 0 && entry != state.openIndex) {
                open_popup(state.owner, entry);
                return true;
            }
            const int item = popup_item_at(event.screen);
            const std::vector<resources::MenuItem>* items = open_items();
            set_hover(item >= 0 && items != nullptr &&
                              selectable((*items)[static_cast<std::size_t>(item)])
                          ? item
                          : -1);
            return true;
        }
        case InputEvent::Kind::kButtonDown: {
            const int entry = bar_entry_at(event.screen);
            if (entry == state.openIndex) {
                close_menu();  // a second click on the open entry closes it
            } else if (entry >= 0) {
                open_popup(state.owner, entry);
            } else if (popup_item_at(event.screen) < 0) {
                Window* popup = find_window(state.popup);
                if (popup == nullptr || !rect_contains(popup->rect, event.screen)) {
                    close_menu();  // a click elsewhere only closes the menu
                }
            }
            return true;
        }
        case InputEvent::Kind::kButtonUp:
            if (event.button == 0) {
                const int item = popup_item_at(event.screen);
                if (item >= 0) {
                    choose(item);
                }
            }
            return true;
        case InputEvent::Kind::kWheel:
            return true;
        case InputEvent::Kind::kClose:
            close_menu();
            return false;
    }
    return true;
}

}  // namespace winapi
