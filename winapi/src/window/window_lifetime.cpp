// Creating and destroying windows: CreateWindowExA with its default placement and
// creation messages, and DestroyWindow with WM_DESTROY and WM_NCDESTROY down the tree.
#include <algorithm>

#include "window/window_tree_internal.h"

namespace winapi {
namespace {

// CW_USEDEFAULT places windows in a cascade, the same way on every display.
constexpr int kCascadeOrigin = 22;
// Successive default top-level windows land at 22, 44, 66 and so on up to 176 on both axes.
// Because the index is taken modulo kCascadeSteps, the ninth one starts again at 22.
constexpr int kCascadeStep = 22;
constexpr int kCascadeSteps = 8;
// The default size applies only to top-level windows whose nWidth is CW_USEDEFAULT; children in
// that case get 0 by 0.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
// Caps the class's extra window bytes, so a window's extra storage is at most 1024 bytes.
constexpr int kMaxExtraBytes = 1024;

// Flags the whole subtree before any destroy message goes out. While flagged, CreateWindowExA
// refuses new children under it, SetWindowPos and MoveWindow return FALSE, and a nested
// DestroyWindow on any of these windows returns TRUE at once. Children missing from the table are
// skipped.
void mark_destroying(Window& window) {
    window.destroying = true;
    for (HWND child : window.children) {
        if (Window* c = find_window(child)) {
            mark_destroying(*c);
        }
    }
}

// A parent gets WM_DESTROY before its children and WM_NCDESTROY after them. If its record is gone
// after WM_DESTROY, its children get no messages here and it gets no WM_NCDESTROY.
void send_destroy_messages(HWND handle) {
    SendMessageA(handle, WM_DESTROY, 0, 0);
    Window* window = find_window(handle);
    if (window == nullptr) {
        return;
    }
    // The loop runs over a copy, so a handler that reorders this window's children does not
    // disturb it.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        send_destroy_messages(child);
    }
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
}

// Releases children first. Each child therefore still finds its parent's record through
// siblings_of and erases itself from that parent's children, not from topLevels. The record leaves
// the handle table last; after that, find_window on the handle returns null.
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
    window_tree().windows.remove(handle);
}

}  // namespace

void destroy_remaining_windows() {
    // A copy: every destruction changes the list.
    const std::vector<HWND> tops = window_tree().topLevels;
    // topLevels is ordered bottom to top, so this goes from the top-most window down. A window
    // already destroyed as an owned window of an earlier one makes DestroyWindow return FALSE,
    // which is ignored here.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        DestroyWindow(*it);
    }
}

}  // namespace winapi

using namespace winapi;

// An unknown class, or a child whose parent is missing or being destroyed, gives null before
// anything is allocated. Later failures go through DestroyWindow, so the record never stays
// half-registered.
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
    WindowTree& state = window_tree();

    auto record = std::make_unique<Window>();
    Window& window = *record;
    window.windowClass = windowClass;
    window.proc = windowClass->proc;
    // WS_VISIBLE is stripped here and applied at the end through show_or_hide, so a visible window
    // becomes shown only after WM_CREATE succeeds.
    window.style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
    window.exStyle = dwExStyle;
    window.instance = hInstance;
    window.parent = child ? hWndParent : nullptr;
    // A top-level window given a parent is owned: by that window's top-level window.
    if (!child) {
        // If hWndParent is itself a child, the owner is its top-level ancestor. A null or unknown
        // hWndParent leaves the window unowned.
        if (Window* owner = top_level_of(find_window(hWndParent)); owner != nullptr) {
            window.owner = owner->handle;
        }
    }
    window.extraBytes.assign(
        static_cast<std::size_t>(std::min(windowClass->extraWindowBytes, kMaxExtraBytes)), 0);
    if (child) {
        // For a child, hMenu carries the control id that GetDlgItem and GetDlgCtrlID compare
        // against.
        window.id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(hMenu));
    } else {
        window.menuId = windowClass->menuId;
        // Only overlapped top-level windows, neither child nor popup, get a caption and
        // WS_CLIPSIBLINGS added.
        if ((dwStyle & WS_POPUP) == 0) {
            window.style |= WS_CAPTION | WS_CLIPSIBLINGS;
        }
    }

    int x = X;
    int y = Y;
    // Only X is tested for CW_USEDEFAULT, and Y is then ignored. For example, the third such
    // top-level window takes index 2, giving 22 + 22*2 = 66, so it sits at (66,66).
    if (X == CW_USEDEFAULT) {
        if (child) {
            x = y = 0;
        } else {
            x = y = kCascadeOrigin + kCascadeStep * (state.cascadeIndex++ % kCascadeSteps);
        }
    }
    int width = nWidth;
    int height = nHeight;
    // Only nWidth is tested; nHeight is then ignored too.
    if (nWidth == CW_USEDEFAULT) {
        width = child ? 0 : kDefaultWidth;
        height = child ? 0 : kDefaultHeight;
    }
    // Negative sizes become 0, and larger ones are cut to the surface limit.
    width = clamp_side(width);
    height = clamp_side(height);
    window.rect = RECT{x, y, x + width, y + height};

    // The table takes ownership of the record, so the window is reached again through find_window
    // instead of the moved pointer.
    const HWND handle = to_handle<HWND>(state.windows.insert(std::move(record)));
    Window* created = find_window(handle);
    created->handle = handle;
    // Appending puts the new window on top of its siblings' z-order. A top-level window gets its
    // surface and is announced to the display before any message is sent.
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

    // A WM_NCCREATE returning 0, or a WM_CREATE returning -1, fails creation. DestroyWindow still
    // sends WM_DESTROY and WM_NCDESTROY and frees the record.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // A creation handler may have destroyed the window itself, so the window is looked up again
    // here.
    Window* ready = find_window(handle);
    if (ready == nullptr) {
        return nullptr;
    }
    if (ready->parent == nullptr) {
        display_window_title(*ready);  // the text WM_NCCREATE took, for window lists
    }
    // A hidden top-level window defers its first WM_SIZE and WM_MOVE through firstSizePending.
    // Children and visible top-level windows get them now.
    if (ready->parent == nullptr && (dwStyle & WS_VISIBLE) == 0) {
        ready->firstSizePending = true;
    } else {
        send_size_and_move(*ready);
    }
    if ((dwStyle & WS_VISIBLE) != 0) {
        if (Window* again = find_window(handle)) {
            show_or_hide(*again, true, true);
        }
    }
    // Handlers run while showing the window may have destroyed it; in that case the result is
    // null.
    return find_window(handle) != nullptr ? handle : nullptr;
}

// An unknown handle gives FALSE. Otherwise the window is hidden, flagged, loses focus, capture and
// activation, gets its messages, and then has its records released, in that order.
BOOL WINAPI DestroyWindow(HWND hWnd) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    if (window->destroying) {
        return TRUE;  // already on its way out: a handler destroying it again changes nothing
    }
    if (window->parent == nullptr) {
        // Owned windows go first, as on the platform: none outlives its owner.
        const std::vector<HWND> tops = window_tree().topLevels;
        for (HWND top : tops) {
            const Window* owned = find_window(top);
            if (owned != nullptr && owned->owner == hWnd) {
                DestroyWindow(top);
            }
        }
        // An owned window's handler may have destroyed this window, or started destroying it. If
        // the window is gone, the result is FALSE; if it is still in progress, the result is TRUE.
        window = find_window(hWnd);
        if (window == nullptr || window->destroying) {
            return window != nullptr ? TRUE : FALSE;
        }
    }
    // Clears WS_VISIBLE without sending WM_SHOWWINDOW. A child leaves its area to be repainted in
    // the parent, and a top-level window is reported hidden to the display.
    if ((window->style & WS_VISIBLE) != 0) {
        if (window->parent != nullptr) {
            invalidate_parent_area(*window);
        } else {
            display_window_shown(*window, false);
        }
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    // leave_window runs again after the messages because WM_DESTROY handlers may set focus or
    // capture back onto this window.
    mark_destroying(*window);
    leave_window(hWnd);
    send_destroy_messages(hWnd);
    leave_window(hWnd);
    release_records(hWnd);
    return TRUE;
}
