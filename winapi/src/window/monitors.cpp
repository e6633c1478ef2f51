// The screens of the desktop as the display reports them now: the screen metrics,
// the work area, the monitor functions, and the one rule by which menus, lists,
// boxes and dialogs find the screen they belong on.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "window/window_internal.h"

namespace winapi {
namespace {

// Monitor handles are small numbers above this base, in the display's order.
constexpr std::uintptr_t kMonitorHandleBase = 0x10000;
// Pixels the pointer may go either way from a press before it is a drag.
constexpr int kDragThreshold = 4;

// Index 0 maps to base + 1, so no monitor handle is ever null; GetMonitorInfoA subtracts the same
// base and 1 to get the index back.
HMONITOR monitor_handle(std::size_t index) {
    return reinterpret_cast<HMONITOR>(kMonitorHandleBase + index + 1);
}

// Products are formed in long long so that large gaps cannot overflow.
long long squared_gap(long gapX, long gapY) {
    return static_cast<long long>(gapX) * gapX + static_cast<long long>(gapY) * gapY;
}

// How far `area` lies from `bounds` (0 when they meet).
long long distance(const RECT& bounds, const RECT& area) {
    // A gap is positive only when area lies wholly to one side of bounds, because right edges are
    // exclusive. For example, with area's right edge at 1900 and a screen starting at 1920, gapX
    // is 21, gapY is 0 and the distance is 441.
    const long gapX = std::max({0L, static_cast<long>(bounds.left - area.right + 1),
                                static_cast<long>(area.left - bounds.right + 1)});
    const long gapY = std::max({0L, static_cast<long>(bounds.top - area.bottom + 1),
                                static_cast<long>(area.top - bounds.bottom + 1)});
    return squared_gap(gapX, gapY);
}

long long overlap(const RECT& a, const RECT& b) {
    // Disjoint rectangles give an empty intersection and count as sharing nothing.
    const RECT common = rect_intersect(a, b);
    if (rect_empty(common)) {
        return 0;
    }
    return static_cast<long long>(common.right - common.left) * (common.bottom - common.top);
}

// The index of the screen sharing most of `area` with it; when none does, the nearest
// (or, for MONITOR_DEFAULTTOPRIMARY, the primary; for MONITOR_DEFAULTTONULL none: -1).
int monitor_index(const std::vector<DisplayMonitor>& screens, const RECT& area, DWORD flags) {
    int best = -1;
    long long bestOverlap = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const long long shared = overlap(screens[i].bounds, area);
        // A strict comparison keeps the earlier screen on a tie, and a screen sharing nothing is
        // never picked here.
        if (shared > bestOverlap) {
            best = static_cast<int>(i);
            bestOverlap = shared;
        }
    }
    // Only when no screen shares any of the area do the flags matter.
    if (best >= 0 || flags == MONITOR_DEFAULTTONULL) {
        return best;
    }
    if (flags == MONITOR_DEFAULTTOPRIMARY) {
        // Index 0 is the primary screen, as GetMonitorInfoA reports it.
        return 0;
    }
    best = 0;
    // The nearest screen is chosen by squared gap, and ties keep the lower index.
    for (std::size_t i = 1; i < screens.size(); ++i) {
        if (distance(screens[i].bounds, area) < distance(screens[best].bounds, area)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

// A one-pixel rectangle lets a bare point overlap the screen that contains it.
RECT point_rect(POINT p) {
    return RECT{p.x, p.y, p.x + 1, p.y + 1};
}

RECT virtual_screen() {
    RECT all{};
    for (const DisplayMonitor& screen : display_monitors()) {
        all = rect_union(all, screen.bounds);
    }
    return all;
}

}  // namespace

DisplayMonitor monitor_of_rect(const RECT& screenRect) {
    const std::vector<DisplayMonitor> screens = display_monitors();
    // An empty rectangle stands for its top-left point; falling back to the nearest screen means
    // some screen is always returned.
    const RECT area = rect_empty(screenRect)
                          ? point_rect(POINT{screenRect.left, screenRect.top})
                          : screenRect;
    return screens[static_cast<std::size_t>(
        monitor_index(screens, area, MONITOR_DEFAULTTONEAREST))];
}

RECT place_in_work_area(const RECT& work, RECT placed) {
    const int width = placed.right - placed.left;
    const int height = placed.bottom - placed.top;
    // The far edge is clamped first and the near edge second, so an item wider than the work area
    // sticks to its left edge. With work 0..1920, left 1800 and width 300, left becomes 1620.
    const int left = std::max<int>(work.left, std::min<int>(placed.left, work.right - width));
    const int top = std::max<int>(work.top, std::min<int>(placed.top, work.bottom - height));
    return RECT{left, top, left + width, top + height};
}

RECT centred_on_owner(HWND owner, int width, int height) {
    const Window* top = top_level_of(find_window(owner));
    // Without an owner the box is centred on the primary screen's work area. With an owner
    // spanning 100..900 and width 400, left is (100+900-400)/2 = 300.
    const RECT ownerRect = top != nullptr ? top->rect : RECT{};
    const DisplayMonitor screen =
        top != nullptr ? monitor_of_rect(ownerRect) : display_monitors().front();
    const RECT around = top != nullptr ? ownerRect : screen.work;
    const int left = (around.left + around.right - width) / 2;
    const int topEdge = (around.top + around.bottom - height) / 2;
    return place_in_work_area(screen.work, RECT{left, topEdge, left + width, topEdge + height});
}

POINT drop_down_origin(const RECT& anchor, SIZE size) {
    const RECT work = monitor_of_rect(anchor).work;
    POINT origin{anchor.left, anchor.bottom};
    // When the item would pass below the work area it opens above the anchor if that fits (anchor
    // top 980 and height 200 give 780); otherwise it is pushed as low as it fits, but never above
    // the work area's top.
    if (origin.y + size.cy > work.bottom) {
        origin.y = anchor.top - size.cy >= work.top
                       ? anchor.top - size.cy
                       : std::max<int>(work.top, work.bottom - static_cast<int>(size.cy));
    }
    const RECT placed = place_in_work_area(
        work, RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy});
    // Only the horizontal position is taken from the clamp; the vertical one was already settled
    // above.
    return POINT{placed.left, origin.y};
}

int screen_metric(int index) {
    const std::vector<DisplayMonitor> screens = display_monitors();
    const DisplayMonitor& primary = screens.front();
    const RECT all = virtual_screen();
    switch (index) {
        case SM_CXSCREEN:
            return primary.bounds.right - primary.bounds.left;
        case SM_CYSCREEN:
            return primary.bounds.bottom - primary.bounds.top;
        case SM_CXFULLSCREEN:
            return primary.work.right - primary.work.left;
        case SM_CYFULLSCREEN:
            // The caption height is taken off the primary screen's work-area height.
            return primary.work.bottom - primary.work.top - kCaptionHeight;
        case SM_XVIRTUALSCREEN:
            return all.left;
        case SM_YVIRTUALSCREEN:
            return all.top;
        case SM_CXVIRTUALSCREEN:
            return all.right - all.left;
        case SM_CYVIRTUALSCREEN:
            return all.bottom - all.top;
        case SM_CMONITORS:
            return static_cast<int>(screens.size());
        case SM_CXDRAG:
        case SM_CYDRAG:
            return kDragThreshold;
        default:
            return 0;
    }
}

}  // namespace winapi

using namespace winapi;

BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT, PVOID pvParam, UINT) {
    // Only the work area is answered, and it is always the primary screen's.
    if (uiAction != SPI_GETWORKAREA || pvParam == nullptr) {
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = display_monitors().front().work;
    return TRUE;
}

HMONITOR WINAPI MonitorFromRect(LPCRECT lprc, DWORD dwFlags) {
    if (lprc == nullptr) {
        return nullptr;
    }
    const std::vector<DisplayMonitor> screens = display_monitors();
    const RECT area = rect_empty(*lprc) ? point_rect(POINT{lprc->left, lprc->top}) : *lprc;
    const int index = monitor_index(screens, area, dwFlags);
    // With MONITOR_DEFAULTTONULL and no screen overlapping, the index is -1 and the handle null.
    return index >= 0 ? monitor_handle(static_cast<std::size_t>(index)) : nullptr;
}

HMONITOR WINAPI MonitorFromPoint(POINT pt, DWORD dwFlags) {
    const RECT area = point_rect(pt);
    return MonitorFromRect(&area, dwFlags);
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
    const Window* top = top_level_of(find_window(hwnd));
    if (top == nullptr) {
        // An unknown window gets the primary screen's handle unless null was asked for.
        return dwFlags == MONITOR_DEFAULTTONULL ? nullptr : monitor_handle(0);
    }
    return MonitorFromRect(&top->rect, dwFlags);
}

BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
    const auto value = reinterpret_cast<std::uintptr_t>(hMonitor);
    const std::vector<DisplayMonitor> screens = display_monitors();
    // A handle is valid only from base + 1 to base + the number of screens, and only against the
    // screens the display reports right now.
    if (lpmi == nullptr || lpmi->cbSize < sizeof(MONITORINFO) || value <= kMonitorHandleBase ||
        value - kMonitorHandleBase > screens.size()) {
        return FALSE;
    }
    const std::size_t index = value - kMonitorHandleBase - 1;
    lpmi->rcMonitor = screens[index].bounds;
    lpmi->rcWork = screens[index].work;
    // Only index 0 carries the primary flag.
    lpmi->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
