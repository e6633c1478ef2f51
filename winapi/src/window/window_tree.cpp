// The window tree: creation and destruction with their messages, showing, moving and
// sizing, z-order, activation, focus and capture, and the per-window values that
// Get/SetWindowLongPtrA reach.
#include <algorithm>
#include <cstring>

#include "window/window_internal.h"

namespace winapi {
namespace {

// CW_USEDEFAULT places windows in a cascade, the same way on every display.
constexpr int kCascadeOrigin = 22;
constexpr int kCascadeStep = 22;
constexpr int kCascadeSteps = 8;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kMaxWindowSide = kMaxSurfaceSide;
constexpr int kMaxExtraBytes = 1024;

struct WindowTree {
    HandleTable<Window> windows{kWindowTag};
    std::vector<HWND> topLevels;  // bottom to top
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    // The control that had the focus when another program took the keyboard; it gets
    // it back when its window is activated again.
    HWND focusBeforeDeactivation = nullptr;
    int cascadeIndex = 0;
};

WindowTree& tree() {
    static WindowTree instance;
    return instance;
}

int clamp_side(int side) {
    return std::clamp(side, 0, kMaxWindowSide);
}

std::vector<HWND>& siblings_of(Window& window) {
    Window* parent = find_window(window.parent);
    return parent != nullptr ? parent->children : tree().topLevels;
}

void raise_in_siblings(Window& window) {
    std::vector<HWND>& list = siblings_of(window);
    auto it = std::find(list.begin(), list.end(), window.handle);
    if (it != list.end() && it + 1 != list.end()) {
        list.erase(it);
        list.push_back(window.handle);
        if (window.parent != nullptr && (window.style & WS_VISIBLE) != 0) {
            invalidate_whole(window);
        }
    }
}

void lower_in_siblings(Window& window) {
    std::vector<HWND>& list = siblings_of(window);
    auto it = std::find(list.begin(), list.end(), window.handle);
    if (it != list.end() && it != list.begin()) {
        list.erase(it);
        list.insert(list.begin(), window.handle);
        if (window.parent != nullptr && (window.style & WS_VISIBLE) != 0) {
            invalidate_parent_area(window);
        }
    }
}

bool in_subtree(HWND candidate, HWND root) {
    for (Window* w = find_window(candidate); w != nullptr; w = find_window(w->parent)) {
        if (w->handle == root) {
            return true;
        }
    }
    return false;
}

void change_focus(HWND next) {
    WindowTree& state = tree();
    const HWND previous = state.focus;
    if (previous == next) {
        return;
    }
    state.focus = next;
    if (find_window(previous) != nullptr) {
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
    }
    if (find_window(next) != nullptr && state.focus == next) {
        SendMessageA(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
}

// Menus and drop-down lists (pop-ups without a caption) never take the activation.
bool is_activatable(const Window& window) {
    return (window.style & WS_POPUP) == 0 || has_caption(window);
}

// The top-most shown window, other than `leaving`, that can take the activation.
HWND next_window_to_activate(HWND leaving) {
    const std::vector<HWND>& tops = tree().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* candidate = find_window(*it);
        if (candidate != nullptr && *it != leaving && !candidate->destroying &&
            (candidate->style & WS_VISIBLE) != 0 && (candidate->style & WS_MINIMIZE) == 0 &&
            is_activatable(*candidate)) {
            return *it;
        }
    }
    return nullptr;
}

// After `gone` was hidden or destroyed, focus, capture and activation leave it.
void leave_window(HWND gone) {
    WindowTree& state = tree();
    if (state.capture != nullptr && in_subtree(state.capture, gone)) {
        state.capture = nullptr;
    }
    if (state.focus != nullptr && in_subtree(state.focus, gone)) {
        change_focus(nullptr);
    }
    if (state.active == gone) {
        state.active = nullptr;
        if (HWND next = next_window_to_activate(gone)) {
            activate_window(next);
        }
    }
}

void send_size(Window& window) {
    const RECT client = client_screen_rect(window);
    const WPARAM kind = (window.style & WS_MINIMIZE) != 0 ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageA(window.handle, WM_SIZE, kind,
                 kind == SIZE_MINIMIZED
                     ? 0
                     : MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

// WM_MOVE carries the client area's origin, relative to the parent's client area.
void send_move(Window& window) {
    const RECT client = client_screen_rect(window);
    POINT origin{client.left, client.top};
    if (Window* parent = find_window(window.parent)) {
        const RECT parentClient = client_screen_rect(*parent);
        origin.x -= parentClient.left;
        origin.y -= parentClient.top;
    }
    SendMessageA(window.handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

void send_size_and_move(Window& window) {
    const HWND handle = window.handle;
    send_size(window);
    if (Window* again = find_window(handle)) {
        send_move(*again);
    }
}

void mark_destroying(Window& window) {
    window.destroying = true;
    for (HWND child : window.children) {
        if (Window* c = find_window(child)) {
            mark_destroying(*c);
        }
    }
}

void send_destroy_messages(HWND handle) {
    SendMessageA(handle, WM_DESTROY, 0, 0);
    Window* window = find_window(handle);
    if (window == nullptr) {
        return;
    }
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        send_destroy_messages(child);
    }
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
}

void release_records(HWND handle) {
    Window* window = find_window(handle);
    if (window == nullptr) {
        return;
    }
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        release_records(child);
    }
    std::vector<HWND>& list = siblings_of(*window);
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    if (window->parent == nullptr) {
        display_window_destroyed(*window);
    }
    forget_window_in_queue(handle);
    menu_window_destroyed(handle);
    tree().windows.remove(handle);
}

bool show(Window& window, bool visible, bool activate) {
    const bool wasVisible = (window.style & WS_VISIBLE) != 0;
    const HWND handle = window.handle;
    if (visible == wasVisible) {
        if (visible && activate && window.parent == nullptr) {
            activate_window(handle);
        }
        return wasVisible;
    }
    SendMessageA(handle, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    Window* again = find_window(handle);
    if (again == nullptr) {
        return wasVisible;
    }
    if (visible) {
        again->style |= WS_VISIBLE;
        invalidate_whole(*again);
        if (again->parent == nullptr) {
            display_window_shown(*again, true);
            if (activate) {
                activate_window(handle);
            }
        }
    } else {
        if (again->parent != nullptr) {
            invalidate_parent_area(*again);
        }
        again->style &= ~static_cast<DWORD>(WS_VISIBLE);
        if (again->parent == nullptr) {
            display_window_shown(*again, false);
        }
        leave_window(handle);
    }
    return wasVisible;
}

}  // namespace

Window* find_window(HWND handle) {
    return tree().windows.find(handle);
}

std::size_t window_live_count() {
    return tree().windows.size();
}

const std::vector<HWND>& top_level_windows() {
    return tree().topLevels;
}

Window* top_level_of(Window* window) {
    while (window != nullptr && window->parent != nullptr) {
        window = find_window(window->parent);
    }
    return window;
}

bool is_effectively_visible(const Window* window) {
    while (window != nullptr) {
        if ((window->style & WS_VISIBLE) == 0) {
            return false;
        }
        if (window->parent == nullptr) {
            return true;
        }
        window = find_window(window->parent);
    }
    return false;
}

void destroy_remaining_windows() {
    // A copy: every destruction changes the list.
    const std::vector<HWND> tops = tree().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        DestroyWindow(*it);
    }
}

HWND active_window() {
    return tree().active;
}
HWND focus_window() {
    return tree().focus;
}
HWND capture_window() {
    return tree().capture;
}

namespace {

// The platform's order: the window losing the activation hears of it first
// (WM_NCACTIVATE, WM_ACTIVATE), then the new one, then the focus moves.
void activate(HWND topLevel, bool takeFocus, bool askDisplay, WPARAM how = WA_ACTIVE) {
    WindowTree& state = tree();
    Window* window = find_window(topLevel);
    if (window == nullptr || window->parent != nullptr) {
        return;
    }
    raise_in_siblings(*window);
    const HWND previous = state.active;
    if (previous != topLevel) {
        state.active = topLevel;
        if (Window* old = find_window(previous)) {
            invalidate_frame(*old);
            SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(topLevel));
        }
        if (Window* now = find_window(topLevel); now != nullptr && state.active == topLevel) {
            invalidate_frame(*now);
            SendMessageA(topLevel, WM_NCACTIVATE, TRUE, 0);
            SendMessageA(topLevel, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
        }
        if (takeFocus && state.active == topLevel && !in_subtree(state.focus, topLevel)) {
            const HWND saved = state.focusBeforeDeactivation;
            state.focusBeforeDeactivation = nullptr;
            const Window* control = find_window(saved);
            const bool restore = control != nullptr && in_subtree(saved, topLevel) &&
                                 !control->destroying && is_effectively_visible(control) &&
                                 (control->style & WS_DISABLED) == 0;
            change_focus(restore ? saved : topLevel);
        }
    }
    Window* now = find_window(topLevel);
    if (askDisplay && now != nullptr && state.active == topLevel &&
        (now->style & WS_VISIBLE) != 0 && (now->style & WS_MINIMIZE) == 0) {
        display_window_activated(*now);
    }
}

}  // namespace

void activate_window(HWND topLevel, bool takeFocus) {
    activate(topLevel, takeFocus, true);
}

void activate_window_on_click(HWND topLevel) {
    activate(topLevel, true, true, WA_CLICKACTIVE);
}

void activate_window_from_display(HWND topLevel) {
    Window* window = find_window(topLevel);
    // A report that comes late, for a window hidden or disabled (a modal box's owner)
    // since, changes nothing.
    if (window == nullptr || window->parent != nullptr || window->destroying ||
        (window->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE || !is_activatable(*window)) {
        return;
    }
    activate(topLevel, true, false);
}

void deactivate_all_windows() {
    WindowTree& state = tree();
    const HWND previous = state.active;
    if (find_window(previous) == nullptr) {
        return;
    }
    state.active = nullptr;
    if (in_subtree(state.focus, previous)) {
        state.focusBeforeDeactivation = state.focus;
    }
    if (Window* old = find_window(previous)) {
        invalidate_frame(*old);
        SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (state.active == nullptr) {
        change_focus(nullptr);
    }
}

void set_window_minimized(Window& topLevel, bool minimized, bool activate, bool tellDisplay) {
    const HWND handle = topLevel.handle;
    if (topLevel.parent != nullptr || ((topLevel.style & WS_MINIMIZE) != 0) == minimized) {
        return;
    }
    WindowTree& state = tree();
    if (minimized) {
        topLevel.style |= WS_MINIMIZE;
        if (tellDisplay) {
            display_window_minimized(topLevel, true);
        }
        SendMessageA(handle, WM_SIZE, SIZE_MINIMIZED, 0);
        // The activation goes to the next window; with none left, to no window of ours.
        if (state.active == handle) {
            if (HWND next = next_window_to_activate(handle)) {
                activate_window(next);
            } else {
                deactivate_all_windows();
            }
        }
        return;
    }
    topLevel.style &= ~static_cast<DWORD>(WS_MINIMIZE);
    if (tellDisplay) {
        display_window_minimized(topLevel, false);
    }
    invalidate_whole(topLevel);
    send_size(topLevel);
    if (activate && find_window(handle) != nullptr) {
        activate_window(handle);
    }
}

void set_window_rect(Window& window, RECT rect, bool repaint, bool tellDisplay) {
    const HWND handle = window.handle;
    const RECT old = window.rect;
    if (std::memcmp(&old, &rect, sizeof(RECT)) == 0) {
        return;
    }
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
    Window* target = find_window(handle);
    if (target == nullptr) {
        return;
    }
    if (repaint && target->parent != nullptr && (target->style & WS_VISIBLE) != 0) {
        invalidate_parent_area(*target);
    }
    target->rect = rect;
    if (target->parent == nullptr) {
        if (sized) {
            ensure_surface(*target);
        }
        if (tellDisplay) {
            display_window_moved(*target);
        }
    }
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

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) {
    std::shared_ptr<const WindowClass> windowClass = find_window_class(lpClassName);
    if (windowClass == nullptr) {
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    Window* parent = child ? find_window(hWndParent) : nullptr;
    if (child && (parent == nullptr || parent->destroying)) {
        return nullptr;
    }
    WindowTree& state = tree();

    auto record = std::make_unique<Window>();
    Window& window = *record;
    window.windowClass = windowClass;
    window.proc = windowClass->proc;
    window.style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
    window.exStyle = dwExStyle;
    window.instance = hInstance;
    window.parent = child ? hWndParent : nullptr;
    window.extraBytes.assign(
        static_cast<std::size_t>(std::min(windowClass->extraWindowBytes, kMaxExtraBytes)), 0);
    if (child) {
        window.id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(hMenu));
    } else {
        window.menuId = windowClass->menuId;
        if ((dwStyle & WS_POPUP) == 0) {
            window.style |= WS_CAPTION | WS_CLIPSIBLINGS;
        }
    }

    int x = X;
    int y = Y;
    if (X == CW_USEDEFAULT) {
        if (child) {
            x = y = 0;
        } else {
            x = y = kCascadeOrigin + kCascadeStep * (state.cascadeIndex++ % kCascadeSteps);
        }
    }
    int width = nWidth;
    int height = nHeight;
    if (nWidth == CW_USEDEFAULT) {
        width = child ? 0 : kDefaultWidth;
        height = child ? 0 : kDefaultHeight;
    }
    width = clamp_side(width);
    height = clamp_side(height);
    window.rect = RECT{x, y, x + width, y + height};

    const HWND handle = to_handle<HWND>(state.windows.insert(std::move(record)));
    Window* created = find_window(handle);
    created->handle = handle;
    if (parent != nullptr) {
        parent->children.push_back(handle);
    } else {
        state.topLevels.push_back(handle);
        ensure_surface(*created);
        display_window_created(*created);
    }

    CREATESTRUCTA create{};
    create.lpCreateParams = lpParam;
    create.hInstance = hInstance;
    create.hMenu = hMenu;
    create.hwndParent = hWndParent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(dwStyle);
    create.lpszName = lpWindowName;
    create.lpszClass = lpClassName;
    create.dwExStyle = dwExStyle;

    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    Window* ready = find_window(handle);
    if (ready == nullptr) {
        return nullptr;
    }
    if (ready->parent == nullptr) {
        display_window_title(*ready);  // the text WM_NCCREATE took, for window lists
    }
    send_size_and_move(*ready);
    if ((dwStyle & WS_VISIBLE) != 0) {
        if (Window* again = find_window(handle)) {
            show(*again, true, true);
        }
    }
    return find_window(handle) != nullptr ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    if (window->destroying) {
        return TRUE;  // already on its way out: a handler destroying it again changes nothing
    }
    if ((window->style & WS_VISIBLE) != 0) {
        if (window->parent != nullptr) {
            invalidate_parent_area(*window);
        } else {
            display_window_shown(*window, false);
        }
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    mark_destroying(*window);
    leave_window(hWnd);
    send_destroy_messages(hWnd);
    leave_window(hWnd);
    release_records(hWnd);
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    const bool minimize = nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED ||
                          nCmdShow == SW_SHOWMINNOACTIVE || nCmdShow == SW_FORCEMINIMIZE;
    const bool restore =
        nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWDEFAULT;
    const bool visible = nCmdShow != SW_HIDE;
    // A minimized window is shown without the activation, which goes elsewhere.
    const bool activate =
        nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_HIDE && !minimize;
    const bool wasVisible = show(*window, visible, activate && !restore);
    window = find_window(hWnd);
    if (window != nullptr && window->parent == nullptr && (minimize || restore)) {
        set_window_minimized(*window, minimize, activate);
        window = find_window(hWnd);
        if (restore && window != nullptr) {
            activate_window(hWnd);
        }
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) {
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    RECT rect = window->rect;
    if ((uFlags & SWP_NOMOVE) == 0) {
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
        if (hWndInsertAfter == HWND_BOTTOM) {
            lower_in_siblings(*window);
        } else if (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST ||
                   hWndInsertAfter == HWND_NOTOPMOST || find_window(hWndInsertAfter) == nullptr) {
            raise_in_siblings(*window);
        } else {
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
        show(*window, true, (uFlags & SWP_NOACTIVATE) == 0);
    } else if ((uFlags & SWP_HIDEWINDOW) != 0) {
        show(*window, false, false);
    }
    window = find_window(hWnd);
    if (window != nullptr && window->parent == nullptr && (uFlags & SWP_NOACTIVATE) == 0 &&
        (window->style & WS_VISIBLE) != 0) {
        activate_window(hWnd);
    }
    return TRUE;
}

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

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    const RECT client = client_screen_rect(*window);
    *lpRect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
    return find_window(hWnd) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    return is_effectively_visible(find_window(hWnd)) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (wasDisabled == (bEnable == FALSE)) {
        return wasDisabled ? TRUE : FALSE;
    }
    if (bEnable) {
        window->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
        window->style |= WS_DISABLED;
        if (in_subtree(tree().focus, hWnd)) {
            change_focus(nullptr);
        }
        if (in_subtree(tree().capture, hWnd)) {
            tree().capture = nullptr;
        }
    }
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr ? window->parent : nullptr;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* window = find_window(hDlg);
    if (window == nullptr) {
        return nullptr;
    }
    for (HWND child : window->children) {
        Window* c = find_window(child);
        if (c != nullptr && c->id == nIDDlgItem) {
            return child;
        }
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr && window->parent != nullptr ? static_cast<int>(window->id) : 0;
}

HWND WINAPI SetFocus(HWND hWnd) {
    const HWND previous = tree().focus;
    if (hWnd == nullptr) {
        change_focus(nullptr);
        return previous;
    }
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying || (window->style & WS_DISABLED) != 0) {
        return nullptr;
    }
    Window* top = top_level_of(window);
    if (top != nullptr && tree().active != top->handle && (top->style & WS_VISIBLE) != 0) {
        activate_window(top->handle, false);
    }
    change_focus(hWnd);
    return previous;
}

HWND WINAPI GetFocus(void) {
    return tree().focus;
}

HWND WINAPI GetActiveWindow(void) {
    return tree().active;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
    const HWND previous = tree().active;
    Window* window = find_window(hWnd);
    if (window == nullptr || window->parent != nullptr) {
        return nullptr;
    }
    activate_window(hWnd);
    return previous;
}

HWND WINAPI GetForegroundWindow(void) {
    return tree().active;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    Window* top = top_level_of(find_window(hWnd));
    if (top == nullptr) {
        return FALSE;
    }
    activate_window(top->handle);
    return TRUE;
}

HWND WINAPI SetCapture(HWND hWnd) {
    const HWND previous = tree().capture;
    Window* window = find_window(hWnd);
    if (window == nullptr || window->destroying) {
        return nullptr;
    }
    tree().capture = hWnd;
    if (previous != nullptr && previous != hWnd && find_window(previous) != nullptr) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return previous;
}

BOOL WINAPI ReleaseCapture(void) {
    const HWND previous = tree().capture;
    tree().capture = nullptr;
    if (previous != nullptr && find_window(previous) != nullptr) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND WINAPI GetCapture(void) {
    return tree().capture;
}

HWND WINAPI WindowFromPoint(POINT Point) {
    const std::vector<HWND>& tops = tree().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* top = find_window(*it);
        if (top != nullptr && (top->style & WS_VISIBLE) != 0 &&
            rect_contains(window_screen_rect(*top), Point)) {
            return deepest_window_at(top, Point);
        }
    }
    return nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    Window* parent = find_window(hWndParent);
    if (parent == nullptr) {
        return nullptr;
    }
    const RECT client = client_screen_rect(*parent);
    const POINT screen{Point.x + client.left, Point.y + client.top};
    if (!rect_contains(window_screen_rect(*parent), screen)) {
        return nullptr;
    }
    for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it) {
        Window* child = find_window(*it);
        if (child != nullptr && rect_contains(window_screen_rect(*child), screen)) {
            return *it;
        }
    }
    return hWndParent;
}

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

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return 0;
    }
    switch (nIndex) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(window->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(window->parent);
        case GWLP_USERDATA:
            return window->userData;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
        case GWLP_ID:
            return window->id;
        default:
            break;
    }
    if (nIndex >= 0 &&
        static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) <= window->extraBytes.size()) {
        LONG_PTR value = 0;
        std::memcpy(&value, window->extraBytes.data() + nIndex, sizeof(value));
        return value;
    }
    return 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return 0;
    }
    const LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
    switch (nIndex) {
        case GWLP_WNDPROC:
            if (dwNewLong == 0) {
                return 0;
            }
            window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
            return previous;
        case GWLP_USERDATA:
            window->userData = dwNewLong;
            return previous;
        case GWL_STYLE: {
            // Visibility changes only through ShowWindow, as the tree depends on it.
            const DWORD visible = window->style & WS_VISIBLE;
            window->style =
                (static_cast<DWORD>(dwNewLong) & ~static_cast<DWORD>(WS_VISIBLE)) | visible;
            invalidate_frame(*window);
            return previous;
        }
        case GWL_EXSTYLE:
            window->exStyle = static_cast<DWORD>(dwNewLong);
            invalidate_frame(*window);
            return previous;
        case GWLP_ID:
            window->id = dwNewLong;
            return previous;
        case GWLP_HINSTANCE:
            window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
            return previous;
        default:
            break;
    }
    if (nIndex >= 0 &&
        static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) <= window->extraBytes.size()) {
        std::memcpy(window->extraBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return previous;
    }
    return 0;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (find_window(hWnd) == nullptr) {
        return FALSE;
    }
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE
                                                                                      : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (lpString == nullptr || nMaxCount <= 0) {
        return 0;
    }
    lpString[0] = '\0';
    if (find_window(hWnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
    if (find_window(hWnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpClassName == nullptr || nMaxCount <= 0) {
        return 0;
    }
    const std::string& name = window->windowClass->name;
    const std::size_t count = std::min(name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name.data(), count);
    lpClassName[count] = '\0';
    return static_cast<int>(count);
}
