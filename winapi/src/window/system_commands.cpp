// The default handling of system keys and window commands: Alt or F10 alone enters
// menu mode, Alt+letter opens a menu, Alt+Space the system menu, Alt+F4 closes; and
// WM_SYSCOMMAND closes, minimizes, restores, moves or opens menus. Keys that reach a
// child window act on its top-level window, the one that has the caption and bar.
#include "window/window_internal.h"

namespace winapi {
namespace {

constexpr LPARAM kAltContext = 0x20000000;  // lParam bit 29: Alt was down
constexpr LPARAM kRepeat = 0x40000000;      // lParam bit 30: the key was already down

// Alt or F10 went down and nothing else happened before its release: the release
// enters menu mode on this top-level window.
struct LoneMenuKey {
    HWND topLevel = nullptr;
    WPARAM key = 0;
};

LoneMenuKey& lone_menu_key() {
    static LoneMenuKey state;
    return state;
}

// Times MessageBeep was called; the displays have no bell of their own.
int& beeps() {
    static int count = 0;
    return count;
}

HWND top_level_handle(HWND window) {
    Window* top = top_level_of(find_window(window));
    return top != nullptr ? top->handle : nullptr;
}

bool close_allowed(HWND topLevel) {
    Window* window = find_window(topLevel);
    return window != nullptr && (window->windowClass->style & CS_NOCLOSE) == 0;
}

}  // namespace

void cancel_lone_menu_key() {
    lone_menu_key() = LoneMenuKey{};
}

int message_beep_count() {
    return beeps();
}

LRESULT default_system_key(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND top = top_level_handle(window);
    if (top == nullptr) {
        return 0;
    }
    LoneMenuKey& lone = lone_menu_key();
    switch (message) {
        case WM_SYSKEYDOWN:
            if (wParam == VK_MENU || wParam == VK_F10) {
                if ((lParam & kRepeat) == 0 && !(lone.topLevel == top && lone.key == wParam)) {
                    lone = LoneMenuKey{top, wParam};
                }
                return 0;
            }
            lone = LoneMenuKey{};
            if (wParam == VK_F4 && (lParam & kAltContext) != 0 && close_allowed(top)) {
                PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSKEYUP:
            if ((wParam == VK_MENU || wParam == VK_F10) && lone.topLevel == top &&
                lone.key == wParam) {
                lone = LoneMenuKey{};
                SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
            } else if (wParam == VK_MENU) {
                lone = LoneMenuKey{};
            }
            return 0;
        case WM_SYSCHAR:
            // Control characters (Alt+Enter, Alt+Escape) choose no menu.
            if ((lParam & kAltContext) != 0 && wParam >= 0x20 && wParam != 0x7F) {
                SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT default_system_command(HWND window, WPARAM wParam, LPARAM lParam) {
    Window* record = find_window(window);
    if (record == nullptr) {
        return 0;
    }
    switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        case SC_MOVE:
            keyboard_move_start(window);
            break;
        case SC_KEYMENU:
            menu_key_command(window, static_cast<UINT>(lParam));
            break;
        case SC_MOUSEMENU:
            if ((wParam & 0x000F) == HTSYSMENU) {
                menu_open_system(*record, false);
            } else if ((wParam & 0x000F) == HTMENU) {
                menu_open_from_bar(*record, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace winapi

BOOL WINAPI MessageBeep(UINT) {
    // FIXME: no display has a bell to ring yet; the beep is only counted.
    ++winapi::beeps();
    return TRUE;
}
