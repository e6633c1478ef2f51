// Invalid areas and painting: what needs repainting, the paint and window device
// contexts drawing into the top-level window's surface, and presenting the changed
// part of each surface on the display.
#include "gdi/gdi_internal.h"
#include "window/surface_draw.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

// The client area at origin (0, 0), which is the coordinate system that invalid rectangles use.
RECT client_size_rect(const Window& window) {
    const RECT client = client_screen_rect(window);
    return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

// Client origin of `window` in its top-level surface.
POINT surface_origin(const Window& top, const Window& window) {
    // Drawing at client (0, 0) through a DC lands at this point on the surface.
    const RECT client = to_surface(top, client_screen_rect(window));
    return POINT{client.left, client.top};
}

// A hidden window still gets a DC, but with an empty clip, so anything drawn through it is
// discarded. clientLimit is in client coordinates and is shifted by the origin before
// intersecting. For example, origin (10, 30) and limit {0,0,50,20} give {10,30,60,50}.
HDC make_window_dc(Window& window, const RECT* clientLimit) {
    Window* top = top_level_of(&window);
    if (top == nullptr || top->surface == nullptr) {
        return nullptr;
    }
    const POINT origin = surface_origin(*top, window);
    RECT clip{};
    if (is_effectively_visible(&window)) {
        clip = visible_client_clip(window);
        if (clientLimit != nullptr) {
            clip = rect_intersect(clip, rect_offset(*clientLimit, origin.x, origin.y));
        }
    }
    HDC dc = gdi_create_surface_dc(top->surface.get(), origin, clip, window.handle);
    if (dc != nullptr) {
        // The clip is marked dirty when the DC is handed out, not when pixels change, so
        // present_all copies it even if nothing is drawn.
        mark_dirty(*top, clip);
    }
    return dc;
}

}  // namespace

// Clamps the request to the client size and folds it into one invalid rectangle per window. A null
// clientRect means the whole client area.
void invalidate_client(Window& window, const RECT* clientRect, bool erase) {
    RECT area = client_size_rect(window);
    if (clientRect != nullptr) {
        area = rect_intersect(area, *clientRect);
    }
    if (rect_empty(area)) {
        return;
    }
    window.invalid = rect_union(window.invalid, area);
    // The erase flag only accumulates here. It is cleared when ValidateRect empties the invalid
    // area or when BeginPaint takes it.
    window.eraseNeeded = window.eraseNeeded || erase;
    // The parent paints over its children, so they repaint where it does. It
    // paints the whole invalid rectangle, which may have grown beyond `area` into
    // children that no single request touched.
    for (HWND childHandle : window.children) {
        Window* child = find_window(childHandle);
        if (child == nullptr || (child->style & WS_VISIBLE) == 0) {
            continue;
        }
        // child->rect is compared in the parent's client coordinates, the same system as
        // window.invalid.
        const RECT overlap = rect_intersect(window.invalid, child->rect);
        if (rect_empty(overlap)) {
            continue;
        }
        const RECT insets = nonclient_insets(*child);
        // A child that has any nonclient area also gets its frame flagged, since the parent's
        // paint covers it too.
        if (insets.left || insets.top || insets.right || insets.bottom) {
            invalidate_frame(*child);
        }
        // Converts to the child's client coordinates. For example, a child at (20, 40) with insets
        // of 2 on the left and top turns the overlap point (25, 45) into (3, 3).
        const RECT inChild = rect_offset(overlap, -(child->rect.left + insets.left),
                                         -(child->rect.top + insets.top));
        // Passes on the parent's accumulated erase flag, and recurses through every visible
        // descendant that overlaps.
        invalidate_client(*child, &inChild, window.eraseNeeded);
    }
}

void invalidate_frame(Window& window) {
    // Only a flag. The frame is drawn later through paint_frame_now, from BeginPaint or
    // UpdateWindow.
    window.frameNeedsPaint = true;
}

void invalidate_whole(Window& window) {
    invalidate_frame(window);
    invalidate_client(window, nullptr, true);
}

void invalidate_parent_area(Window& window) {
    if (Window* parent = find_window(window.parent)) {
        // window.rect is in the parent's client coordinates, so this invalidates the area the
        // window covers in its parent, with erase.
        invalidate_client(*parent, &window.rect, true);
    }
}

bool needs_paint(const Window& window) {
    return window.frameNeedsPaint || !rect_empty(window.invalid);
}

void paint_frame_now(Window& window) {
    // The flag is cleared before sending, so a WM_NCPAINT handler that flags the frame again keeps
    // that new request. A hidden window's pending frame paint is simply dropped.
    window.frameNeedsPaint = false;
    if (is_effectively_visible(&window)) {
        SendMessageA(window.handle, WM_NCPAINT, 1, 0);
    }
}

void mark_dirty(Window& topLevel, RECT surfaceRect) {
    if (topLevel.surface == nullptr) {
        return;
    }
    const RECT bounds{0, 0, topLevel.surface->width, topLevel.surface->height};
    // Clamped to the surface, then merged into the single dirty rectangle.
    topLevel.dirty = rect_union(topLevel.dirty, rect_intersect(surfaceRect, bounds));
}

void present_all() {
    for (HWND handle : top_level_windows()) {
        Window* top = find_window(handle);
        if (top == nullptr || rect_empty(top->dirty)) {
            continue;
        }
        const RECT dirty = top->dirty;
        // Dirty is cleared even for a hidden window, so its changes are dropped rather than kept
        // for later.
        top->dirty = RECT{};
        if ((top->style & WS_VISIBLE) != 0) {
            display_present(*top, dirty);
        }
    }
}

void ensure_surface(Window& topLevel) {
    // The surface matches the window's outer rectangle, frame included.
    const int width = static_cast<int>(topLevel.rect.right - topLevel.rect.left);
    const int height = static_cast<int>(topLevel.rect.bottom - topLevel.rect.top);
    if (topLevel.surface == nullptr) {
        topLevel.surface = std::make_unique<Surface>(width, height, kFaceColour);
    } else if (topLevel.surface->width != width || topLevel.surface->height != height) {
        // Assigned in place: device contexts hold the surface's address.
        *topLevel.surface = Surface(width, height, kFaceColour);
    }
    // The whole surface is marked dirty on every call, even when the size is unchanged.
    topLevel.dirty = RECT{0, 0, width, height};
}

}  // namespace winapi

using namespace winapi;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (hWnd == nullptr) {
        // A null hWnd invalidates every top-level window's frame and client area with erase.
        // Children follow through invalidate_client's recursion.
        for (HWND handle : top_level_windows()) {
            if (Window* top = find_window(handle)) {
                invalidate_whole(*top);
            }
        }
        return TRUE;
    }
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    invalidate_client(*window, lpRect, bErase != FALSE);
    return TRUE;
}

// Only shrinks the invalid area when lpRect covers a full band across one side. For example,
// invalid {0,0,100,100} with lpRect {0,0,100,30} becomes {0,30,100,100}. A rectangle in the middle
// leaves the invalid area unchanged.
BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    RECT& invalid = window->invalid;
    if (lpRect == nullptr) {
        invalid = RECT{};
    } else if (!rect_empty(invalid)) {
        // The invalid area is one rectangle: a validated band across it shrinks it.
        const RECT& r = *lpRect;
        const bool fullWidth = r.left <= invalid.left && r.right >= invalid.right;
        const bool fullHeight = r.top <= invalid.top && r.bottom >= invalid.bottom;
        if (fullWidth && fullHeight) {
            invalid = RECT{};
        } else if (fullWidth && r.top <= invalid.top && r.bottom > invalid.top) {
            invalid.top = r.bottom;
        } else if (fullWidth && r.bottom >= invalid.bottom && r.top < invalid.bottom) {
            invalid.bottom = r.top;
        } else if (fullHeight && r.left <= invalid.left && r.right > invalid.left) {
            invalid.left = r.right;
        } else if (fullHeight && r.right >= invalid.right && r.left < invalid.right) {
            invalid.right = r.left;
        }
        if (rect_empty(invalid)) {
            // Stores any emptied area as the all-zero rectangle.
            invalid = RECT{};
        }
    }
    if (rect_empty(invalid)) {
        // The erase flag is cleared only when nothing is left invalid.
        window->eraseNeeded = false;
    }
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    if (lpRect != nullptr) {
        *lpRect = window->invalid;
    }
    // The erase argument is ignored. The result only says whether any area is invalid.
    return rect_empty(window->invalid) ? FALSE : TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpPaint == nullptr) {
        return nullptr;
    }
    if (window->frameNeedsPaint) {
        // The frame is painted first. The window is looked up again because the WM_NCPAINT handler
        // may have destroyed it.
        paint_frame_now(*window);
        window = find_window(hWnd);
        if (window == nullptr) {
            return nullptr;
        }
    }
    const RECT paint = window->invalid;
    const bool erase = window->eraseNeeded;
    // The area and the erase flag are taken before any drawing, so invalidations made during
    // WM_PAINT start a fresh request.
    window->invalid = RECT{};
    window->eraseNeeded = false;

    // The DC's clip is limited to the area being painted.
    HDC dc = make_window_dc(*window, &paint);
    gdi_note_dc_handed_out(dc, DcSource::BeginPaint);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    lpPaint->rcPaint = paint;
    if (dc != nullptr && erase) {
        // fErase is TRUE when WM_ERASEBKGND returns 0, meaning the background was not erased and
        // the painter must do it.
        lpPaint->fErase =
            SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    }
    return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (lpPaint == nullptr) {
        return FALSE;
    }
    // The paint DC goes even when its window went away during the paint.
    gdi_give_back_dc(lpPaint->hdc, DcSource::BeginPaint, hWnd);
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return nullptr;  // no screen DC: the layer draws only into windows
    }
    HDC dc = make_window_dc(*window, nullptr);
    gdi_note_dc_handed_out(dc, DcSource::GetDC);
    return dc;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
    // Returns 1 when the DC layer accepted the DC back, and 0 otherwise.
    return gdi_give_back_dc(hDC, DcSource::GetDC, hWnd) ? 1 : 0;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return FALSE;
    }
    if (window->frameNeedsPaint) {
        // As in BeginPaint, the handler may destroy the window, so it is looked up again.
        paint_frame_now(*window);
        window = find_window(hWnd);
    }
    if (window != nullptr && is_effectively_visible(window) && !rect_empty(window->invalid)) {
        // Sent synchronously, only for this window and only when it is visible with something
        // invalid. Children are not painted here.
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    }
    // Presents the dirty area of every top-level window, not only this one.
    present_all();
    return TRUE;
}
