// The default handling every window procedure falls back on: texts with the
// platform's buffer rules, background erase with the class brush, the class cursor,
// the frame, closing, the caption's boxes and menu bar, and (system_commands.cpp)
// the system keys and window commands.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

// Brush values up to this one are system colour indices plus one.
constexpr std::uintptr_t kLastSystemColourBrush = 31;

// The caption box that the left button went down on, so that releasing over the
// same box of the same window counts as a click.
struct CaptionPress {
    HWND window = nullptr;
    int hit = HTNOWHERE;
};

CaptionPress& caption_press() {
    static CaptionPress press;
    return press;
}

// The command of a caption box clicked (pressed and released over it); 0 for a box
// its window's style leaves disabled.
WPARAM caption_box_command(const Window& window, int hit) {
    switch (hit) {
        case HTCLOSE:
            return SC_CLOSE;
        case HTMINBUTTON:
            return (window.style & WS_MINIMIZEBOX) != 0 ? SC_MINIMIZE : 0;
        case HTMAXBUTTON:
            return (window.style & WS_MAXIMIZEBOX) != 0 ? SC_MAXIMIZE : 0;
        default:
            return 0;
    }
}

LRESULT erase_background(Window& window, HDC dc) {
    HBRUSH brush = window.windowClass->background;
    if (brush == nullptr || dc == nullptr) {
        return 0;
    }
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value <= kLastSystemColourBrush) {
        brush = gdi_system_colour_brush(static_cast<int>(value) - 1);
    }
    RECT client{};
    GetClientRect(window.handle, &client);
    return FillRect(dc, &client, brush) != 0 ? 1 : 0;
}

LRESULT set_text(Window& window, const char* text) {
    window.text = text != nullptr ? text : "";
    if (has_caption(window)) {
        invalidate_frame(window);
        if (window.parent == nullptr) {
            display_window_title(window);
        }
    }
    return TRUE;
}

LRESULT get_text(const Window& window, WPARAM size, char* buffer) {
    if (size == 0 || buffer == nullptr) {
        return 0;
    }
    const std::size_t count = std::min(window.text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, window.text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT set_cursor(HWND hWnd, Window& window, WPARAM wParam, LPARAM lParam) {
    // The parent decides first, as it may want one cursor over all its children.
    if (window.parent != nullptr &&
        SendMessageA(window.parent, WM_SETCURSOR, wParam, lParam) != 0) {
        return TRUE;
    }
    Window* again = find_window(hWnd);
    if (again == nullptr || reinterpret_cast<HWND>(wParam) != hWnd) {
        return FALSE;
    }
    const int hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        if (again->windowClass->cursor != nullptr) {
            SetCursor(again->windowClass->cursor);
        }
        return TRUE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

}  // namespace
}  // namespace winapi

using namespace winapi;

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return 0;
    }
    switch (Msg) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (create != nullptr && create->lpszName != nullptr &&
                !IS_INTRESOURCE(create->lpszName)) {
                window->text = create->lpszName;
            }
            return TRUE;
        }
        case WM_NCHITTEST:
            return nonclient_hit_test(*window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT:
            draw_nonclient(*window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hWnd, &paint);
            EndPaint(hWnd, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return erase_background(*window, reinterpret_cast<HDC>(wParam));
        case WM_SETTEXT:
            return set_text(*window, reinterpret_cast<const char*>(lParam));
        case WM_GETTEXT:
            return get_text(*window, wParam, reinterpret_cast<char*>(lParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_SETCURSOR:
            return set_cursor(hWnd, *window, wParam, lParam);
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return default_system_key(hWnd, Msg, wParam, lParam);
        case WM_SYSCOMMAND:
            return default_system_command(hWnd, wParam, lParam);
        case WM_NCLBUTTONDOWN:
            caption_press() = CaptionPress{hWnd, static_cast<int>(wParam)};
            if (wParam == HTCAPTION) {
                caption_drag_start(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            if (wParam == HTMENU || wParam == HTSYSMENU) {
                SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU | wParam, lParam);
            }
            return 0;
        case WM_NCLBUTTONUP: {
            const CaptionPress press = caption_press();
            caption_press() = CaptionPress{};
            if (press.window == hWnd && press.hit == static_cast<int>(wParam)) {
                const WPARAM command = caption_box_command(*window, press.hit);
                if (command != 0) {
                    SendMessageA(hWnd, WM_SYSCOMMAND, command, lParam);
                }
            }
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_NCACTIVATE:
            return TRUE;  // the frame is redrawn from the activation state
        default:
            return 0;
    }
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam) {
    if (lpPrevWndFunc == nullptr) {
        return 0;
    }
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}
