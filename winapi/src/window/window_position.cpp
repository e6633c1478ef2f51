// Moving and sizing windows with their messages, z-order changes through
// SetWindowPos, and the rectangle and point conversions programs ask for.
#include <algorithm>
#include <cstring>

#include "window/window_tree_internal.h"

namespace winapi {
namespace {

// WM_MOVE carries the client area's origin, relative to the parent's client area.
void send_move(Window& window) {
    // For example, a client origin at screen (110,130) inside a parent whose client origin is
    // (100,100) sends (10,30). A top-level window sends its screen position.
    const RECT client = client_screen_rect(window);
    POINT origin{client.left, client.top};
    if (Window* parent = find_window(window.parent)) {
        const RECT parentClient = client_screen_rect(*parent);
        origin.x -= parentClient.left;
        origin.y -= parentClient.top;
    }
    SendMessageA(window.handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

}  // namespace

void send_size(Window& window) {
    const RECT client = client_screen_rect(window);
    // A minimized window reports SIZE_MINIMIZED with lParam 0. Otherwise lParam carries the client
    // width and height, each packed into 16 bits by MAKELPARAM.
    const WPARAM kind = (window.style & WS_MINIMIZE) != 0 ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageA(window.handle, WM_SIZE, kind,
                 kind == SIZE_MINIMIZED
                     ? 0
                     : MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

// WM_SIZE goes before WM_MOVE. A WM_SIZE handler may destroy the window, so it is looked up again
// first.
void send_size_and_move(Window& window) {
    const HWND handle = window.handle;
    send_size(window);
    if (Window* again = find_window(handle)) {
        send_move(*again);
    }
}

// An identical rectangle returns at once with no messages. Otherwise the order is
// WM_WINDOWPOSCHANGING, store the rectangle, WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE only
// for what changed.
void set_window_rect(Window& window, RECT rect, bool repaint, bool tellDisplay) {
    const HWND handle = window.handle;
    const RECT old = window.rect;
    if (std::memcmp(&old, &rect, sizeof(RECT)) == 0) {
        return;
    }
    // For example, (0,0,100,100) becoming (10,0,110,100) counts as moved but not sized.
    const bool moved = old.left != rect.left || old.top != rect.top;
    const bool sized = (old.right - old.left) != (rect.right - rect.left) ||
                       (old.bottom - old.top) != (rect.bottom - rect.top);
    // FIXME: changes a handler makes to the WINDOWPOS are not applied; no program of
    // ours constrains its placement.
    WINDOWPOS position{handle,
                       nullptr,
                       rect.left,
                       rect.top,
                       rect.right - rect.left,
                       rect.bottom - rect.top,
                       static_cast<UINT>(SWP_NOZORDER | SWP_NOACTIVATE | (moved ? 0 : SWP_NOMOVE) |
                                         (sized ? 0 : SWP_NOSIZE))};
    SendMessageA(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    // A WM_WINDOWPOSCHANGING handler may destroy the window, so it is looked up again.
    Window* target = find_window(handle);
    if (target == nullptr) {
        return;
    }
    // The old area is invalidated before the rectangle is replaced, so the parent repaints where
    // the child used to be.
    if (repaint && target->parent != nullptr && (target->style & WS_VISIBLE) != 0) {
        invalidate_parent_area(*target);
    }
    target->rect = rect;
    if (target->parent == nullptr) {
        // The surface is reallocated only when the size changes.
        if (sized) {
            ensure_surface(*target);
        }
        if (tellDisplay) {
            display_window_moved(*target);
        }
    }
    // The whole window is invalidated when a repaint is asked for or the size changed, even when
    // repaint is false.
    if (repaint || sized) {
        invalidate_whole(*target);
    }
    SendMessageA(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    if (moved && (target = find_window(handle)) != nullptr) {
        send_move(*target);
    }
    if (sized && (target = find_window(handle)) != nullptr) {
        send_size(*target);
    }
}

}  // namespace winapi

using namespace winapi;

// Steps run in this order: geometry, z-order, show or hide, activation. The window is looked up
// again after each step that sends messages. A window being destroyed gives FALSE.
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) {
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    RECT rect = window->rect;
    if ((uFlags & SWP_NOMOVE) == 0) {
        // rect_offset keeps the size. For example, (10,10,110,60) moved to X=50, Y=20 is offset by
        // (40,10) and becomes (50,20,150,70).
        rect = rect_offset(rect, X - rect.left, Y - rect.top);
    }
    if ((uFlags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + clamp_side(cx);
        rect.bottom = rect.top + clamp_side(cy);
    }
    set_window_rect(*window, rect, (uFlags & SWP_NOREDRAW) == 0);
    window = find_window(hWnd);
    if (window == nullptr) {
        return TRUE;
    }
    if ((uFlags & SWP_NOZORDER) == 0) {
        // HWND_TOPMOST and HWND_NOTOPMOST are treated like HWND_TOP. A handle not in the table
        // also raises the window to the top.
        if (hWndInsertAfter == HWND_BOTTOM) {
            lower_in_siblings(*window);
        } else if (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST ||
                   hWndInsertAfter == HWND_NOTOPMOST || find_window(hWndInsertAfter) == nullptr) {
            raise_in_siblings(*window);
        } else {
            // Inserting in front of hWndInsertAfter in a bottom-to-top list places the window just
            // below it. A live window that is not a sibling leaves the insert at the list's end,
            // which is the top. Naming the window itself changes nothing.
            std::vector<HWND>& list = siblings_of(*window);
            auto self = std::find(list.begin(), list.end(), hWnd);
            if (self != list.end() && hWndInsertAfter != hWnd) {
                list.erase(self);
                auto after = std::find(list.begin(), list.end(), hWndInsertAfter);
                list.insert(after == list.end() ? list.end() : after, hWnd);
                invalidate_whole(*window);
            }
        }
    }
    if ((uFlags & SWP_SHOWWINDOW) != 0) {
        // SWP_SHOWWINDOW activates the window unless SWP_NOACTIVATE is set; SWP_HIDEWINDOW never
        // activates.
        show_or_hide(*window, true, (uFlags & SWP_NOACTIVATE) == 0);
    } else if ((uFlags & SWP_HIDEWINDOW) != 0) {
        show_or_hide(*window, false, false);
    }
    window = find_window(hWnd);
    // Any visible top-level window is activated unless SWP_NOACTIVATE is set, even when the call
    // only moved it.
    if (window != nullptr && window->parent == nullptr && (uFlags & SWP_NOACTIVATE) == 0 &&
        (window->style & WS_VISIBLE) != 0) {
        activate_window(hWnd);
    }
    return TRUE;
}

// Changes only the geometry: no z-order change and no activation. A negative nWidth clamps to 0,
// so right equals X.
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    set_window_rect(*window, RECT{X, Y, X + clamp_side(nWidth), Y + clamp_side(nHeight)},
                    bRepaint != FALSE);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    *lpRect = window_screen_rect(*window);
    return TRUE;
}

// The result's origin is always (0,0); only the client size comes from the window.
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    const RECT client = client_screen_rect(*window);
    *lpRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

// Subtracts the client origin in screen coordinates. For example, with the client origin at
// (110,130), the screen point (150,150) becomes (40,20).
BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpPoint == nullptr) {
        return FALSE;
    }
    const RECT client = client_screen_rect(*window);
    lpPoint->x -= client.left;
    lpPoint->y -= client.top;
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpPoint == nullptr) {
        return FALSE;
    }
    const RECT client = client_screen_rect(*window);
    lpPoint->x += client.left;
    lpPoint->y += client.top;
    return TRUE;
}
