// The window tree's links: the handle table, parents, children and their z-order, and
// the lookups that walk them (by handle, by control id, by point).
#include <algorithm>

#include "window/window_tree_internal.h"

namespace winapi {
namespace {

// A window side shares the surface limit, so no rectangle from clamp_side exceeds what a surface
// can hold.
constexpr int kMaxWindowSide = kMaxSurfaceSide;

}  // namespace

// A function-local static, created on first use and shared by every window file.
WindowTree& window_tree() {
    static WindowTree instance;
    return instance;
}

// For example, clamp_side(-5) is 0, and anything above kMaxWindowSide becomes kMaxWindowSide.
int clamp_side(int side) {
    return std::clamp(side, 0, kMaxWindowSide);
}

// A null or unknown parent handle selects topLevels.
std::vector<HWND>& siblings_of(Window& window) {
    Window* parent = find_window(window.parent);
    return parent != nullptr ? parent->children : window_tree().topLevels;
}

// Moves the window to the end of the list, which is the top. A window already on top or missing
// from its list is left alone. Only visible children are invalidated; top-level windows are not.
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

// Moves the window to the front, which is the bottom. A visible child invalidates its area in the
// parent, since its siblings now cover it.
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

// Walks the parent links upward. The walk ends false at a top-level window or at a parent missing
// from the table.
bool in_subtree(HWND candidate, HWND root) {
    for (Window* w = find_window(candidate); w != nullptr; w = find_window(w->parent)) {
        if (w->handle == root) {
            return true;
        }
    }
    return false;
}

Window* find_window(HWND handle) {
    return window_tree().windows.find(handle);
}

std::size_t window_live_count() {
    return window_tree().windows.size();
}

const std::vector<HWND>& top_level_windows() {
    return window_tree().topLevels;
}

// Returns null if the chain reaches a parent missing from the table.
Window* top_level_of(Window* window) {
    while (window != nullptr && window->parent != nullptr) {
        window = find_window(window->parent);
    }
    return window;
}

// Visible only if the window and every ancestor have WS_VISIBLE set. A broken parent chain counts
// as not visible.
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
}  // namespace winapi

using namespace winapi;

BOOL WINAPI IsWindow(HWND hWnd) {
    return find_window(hWnd) != nullptr ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr ? window->parent : nullptr;
}

// Searches only direct children, bottom to top, and returns the first matching id.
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

// A top-level window gives 0 whatever its id field holds.
int WINAPI GetDlgCtrlID(HWND hWnd) {
    Window* window = find_window(hWnd);
    return window != nullptr && window->parent != nullptr ? static_cast<int>(window->id) : 0;
}

// Checks top-level windows from the top down, testing only their WS_VISIBLE flag.
// deepest_window_at then picks the descendant under the point.
HWND WINAPI WindowFromPoint(POINT Point) {
    const std::vector<HWND>& tops = window_tree().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* top = find_window(*it);
        if (top != nullptr && (top->style & WS_VISIBLE) != 0 &&
            rect_contains(window_screen_rect(*top), Point)) {
            return deepest_window_at(top, Point);
        }
    }
    return nullptr;
}

// Point is in the parent's client coordinates and is converted to screen coordinates. Children are
// tested top-most first, regardless of WS_VISIBLE. If no child contains the point, the parent
// itself is returned.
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
