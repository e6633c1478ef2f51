// Where windows and their parts lie: the classic frame's thickness by style, screen
// and surface coordinates, clipping by ancestors, hit testing, and the platform's
// small rectangle helpers and system metrics.
#include <algorithm>
#include <climits>

#include "window/window_internal.h"

namespace winapi {

// When the two rectangles do not overlap, the result is all zeros rather than inverted.
// {0,0,10,10} and {20,20,30,30} give {20,20,10,10}, which is empty and returned as {0,0,0,0}.
RECT rect_intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r)) {
        return RECT{};
    }
    return r;
}

// The result is the bounding box of two non-empty rectangles. {0,0,5,5} and {10,10,20,20} give
// {0,0,20,20}, gap included.
RECT rect_union(const RECT& a, const RECT& b) {
    if (rect_empty(a)) {
        return rect_empty(b) ? RECT{} : b;
    }
    if (rect_empty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT rect_offset(RECT r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

bool has_caption(const Window& window) {
    // Both bits of WS_CAPTION must be set; WS_BORDER alone does not count as a caption.
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        return true;
    }
    // An overlapped window always gets a caption from the system.
    return (window.style & (WS_CHILD | WS_POPUP)) == 0;
}

namespace {

// The frame that style bits name, with or without a caption and a menu bar: what
// AdjustWindowRectEx adds, and with the caption the system gives an overlapped
// window, a real window's frame.
RECT frame_insets(DWORD style, DWORD exStyle, bool caption, bool menu) {
    // A caption or dialog frame gives a 3-pixel border, or 4 with WS_THICKFRAME. Then come
    // WS_THICKFRAME alone (4) and WS_BORDER (1). The edge styles add to that. For an overlapped
    // 350 x 350 window with a menu and no sizing frame: border 3, top 3+19+19=41, so the client
    // area is 344 wide and 350-41-3=306 high.
    int border = 0;
    if (caption || (style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
        border = (style & WS_THICKFRAME) != 0 ? kSizingFrame : kFixedFrame;
    } else if ((style & WS_THICKFRAME) != 0) {
        border = kSizingFrame;
    } else if ((style & WS_BORDER) != 0) {
        border = kThinBorder;
    }
    if ((exStyle & WS_EX_STATICEDGE) != 0) {
        border += kStaticEdge;
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        border += kClientEdge;
    }
    RECT insets{border, border, border, border};
    // The caption and the menu bar only thicken the top. The scroll bars take from the right and
    // bottom inside the border.
    if (caption) {
        insets.top += kCaptionHeight;
    }
    if (menu) {
        insets.top += kMenuBarHeight;
    }
    if ((style & WS_VSCROLL) != 0) {
        insets.right += kScrollBarWidth;
    }
    if ((style & WS_HSCROLL) != 0) {
        insets.bottom += kScrollBarWidth;
    }
    return insets;
}

}  // namespace

// A window is treated as having a menu bar whenever its menuId is non-zero.
RECT nonclient_insets(const Window& window) {
    return frame_insets(window.style, window.exStyle, has_caption(window), window.menuId != 0);
}

// A top-level window's rect is already in screen coordinates. A child's rect is shifted by its
// parent's client origin, which recurses up through each ancestor.
RECT window_screen_rect(const Window& window) {
    RECT r = window.rect;
    const Window* parent = find_window(window.parent);
    if (parent != nullptr) {
        const RECT origin = client_screen_rect(*parent);
        r = rect_offset(r, origin.left, origin.top);
    }
    return r;
}

// Each client edge is moved inward by its frame inset, and the result is clamped so right ≥ left
// and bottom ≥ top.
RECT client_screen_rect(const Window& window) {
    const RECT outer = window_screen_rect(window);
    const RECT insets = nonclient_insets(window);
    RECT r{outer.left + insets.left, outer.top + insets.top, outer.right - insets.right,
           outer.bottom - insets.bottom};
    // A frame thicker than the window leaves an empty client area, never a negative one.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// The surface's origin is the top-level window's outer top-left corner. Screen point (110,120) on
// a window at (100,100) becomes (10,20).
RECT to_surface(const Window& topLevel, RECT screenRect) {
    return rect_offset(screenRect, -topLevel.rect.left, -topLevel.rect.top);
}

// A window whose top-level has no surface yet gets an empty clip. Each ancestor's client area can
// only shrink the clip, and the surface bounds cut it last.
RECT visible_client_clip(const Window& window) {
    Window* top = top_level_of(const_cast<Window*>(&window));
    if (top == nullptr || top->surface == nullptr) {
        return RECT{};
    }
    RECT clip = client_screen_rect(window);
    for (const Window* ancestor = find_window(window.parent); ancestor != nullptr;
         ancestor = find_window(ancestor->parent)) {
        clip = rect_intersect(clip, client_screen_rect(*ancestor));
    }
    clip = to_surface(*top, clip);
    return rect_intersect(clip, RECT{0, 0, top->surface->width, top->surface->height});
}

// The bar spans between the side borders directly above the client area. Its bottom stops at
// client.top - 1, so it covers the 18-pixel bar and leaves out the 1-pixel line below it.
RECT menu_bar_screen_rect(const Window& window) {
    if (window.menuId == 0) {
        return RECT{};
    }
    const RECT client = client_screen_rect(window);
    const RECT outer = window_screen_rect(window);
    const RECT insets = nonclient_insets(window);
    const int left = outer.left + (insets.left);
    const int right = outer.right - insets.right;
    return RECT{left, client.top - kMenuBarHeight, right, client.top - 1};
}

// A point outside the top-level window gives nullptr, and a point on a window's frame gives that
// window. Children are tried top-most first, and hidden or disabled children are skipped, so a
// click on a disabled control goes to its parent.
HWND deepest_window_at(Window* topLevel, POINT screen) {
    if (topLevel == nullptr || !rect_contains(window_screen_rect(*topLevel), screen)) {
        return nullptr;
    }
    Window* current = topLevel;
    for (;;) {
        if (!rect_contains(client_screen_rect(*current), screen)) {
            return current->handle;
        }
        Window* hit = nullptr;
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) {
            Window* child = find_window(*it);
            if (child != nullptr && (child->style & WS_VISIBLE) != 0 &&
                (child->style & WS_DISABLED) == 0 &&
                rect_contains(window_screen_rect(*child), screen)) {
                hit = child;
                break;
            }
        }
        if (hit == nullptr) {
            return current->handle;
        }
        current = hit;
    }
}

}  // namespace winapi

using namespace winapi;

// The rectangle grows outward by the frame insets, and the caller's client rectangle becomes the
// outer one.
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (lpRect == nullptr) {
        return FALSE;
    }
    // Only the bits given count: unlike CreateWindowEx, no caption is implied for a
    // top-level style without WS_CAPTION.
    const RECT insets = frame_insets(dwStyle, dwExStyle, (dwStyle & WS_CAPTION) == WS_CAPTION,
                                     bMenu != FALSE);
    lpRect->left -= insets.left;
    lpRect->top -= insets.top;
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    return TRUE;
}

// Screen sizes and the drag threshold come from the monitor code; the rest are the fixed frame
// metrics. Any other index returns 0.
int WINAPI GetSystemMetrics(int nIndex) {
    switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CYSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CYFULLSCREEN:
        case SM_XVIRTUALSCREEN:
        case SM_YVIRTUALSCREEN:
        case SM_CXVIRTUALSCREEN:
        case SM_CYVIRTUALSCREEN:
        case SM_CMONITORS:
        case SM_CXDRAG:
        case SM_CYDRAG:
            return screen_metric(nIndex);
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return kScrollBarWidth;
        case SM_CYCAPTION:
            return kCaptionHeight;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return kThinBorder;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return kFixedFrame;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return kSizingFrame;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return kClientEdge;
        case SM_CYMENU:
            return kMenuBarHeight;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return kIconSize;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return kSmallIconSize;
        default:
            return 0;
    }
}

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (lprc == nullptr) {
        return FALSE;
    }
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

// A null pointer counts as empty.
BOOL WINAPI IsRectEmpty(const RECT* lprc) {
    return lprc == nullptr || rect_empty(*lprc);
}

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
    return lprc != nullptr && rect_contains(*lprc, pt);
}

// The destination is written even when the rectangles do not meet, as all zeros, and FALSE is
// returned.
BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) {
        return FALSE;
    }
    *lprcDst = rect_intersect(*lprcSrc1, *lprcSrc2);
    return !rect_empty(*lprcDst);
}

// With both sources empty, the destination becomes all zeros and the call returns FALSE.
BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) {
        return FALSE;
    }
    *lprcDst = rect_union(*lprcSrc1, *lprcSrc2);
    return !rect_empty(*lprcDst);
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (lprc == nullptr) {
        return FALSE;
    }
    *lprc = rect_offset(*lprc, dx, dy);
    return TRUE;
}

// Negative amounts shrink the rectangle. Nothing clamps it, so it can end up inverted.
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (lprc == nullptr) {
        return FALSE;
    }
    lprc->left -= dx;
    lprc->top -= dy;
    lprc->right += dx;
    lprc->bottom += dy;
    return TRUE;
}
