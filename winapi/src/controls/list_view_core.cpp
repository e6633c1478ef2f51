// The scrolling list core: positions and selection as plain numbers first, then the
// few messages a list window answers the same way whoever owns it.
#include "controls/list_view_core.h"

#include <algorithm>

#include "controls/control_support.h"
#include "window/window_internal.h"

namespace winapi::controls {

// The list model counts items and whole rows; first is the top item.
ScrollModel list_scroll_model(const ListView& view) {
    ScrollModel model;
    model.first = view.first;
    model.visible = view.rows;
    model.total = view.count;
    return model;
}

// Returns whether first changed, so callers repaint only when the view moved. Nothing is painted
// here.
bool list_scroll_to(ListView& view, int first) {
    const int clamped = std::clamp(first, 0, list_scroll_model(view).max_first());
    if (clamped == view.first) {
        return false;
    }
    view.first = clamped;
    return true;
}

bool list_scroll_into_view(ListView& view, int index) {
    if (index < 0) {
        return false;
    }
    if (index < view.first) {
        return list_scroll_to(view, index);
    }
    if (index >= view.first + view.rows) {
        // An item below the view becomes its bottom row. With first 10, 5 rows and index 17, the
        // view starts at 13 and shows 13 to 17.
        return list_scroll_to(view, index - view.rows + 1);
    }
    return false;
}

bool list_set_count(ListView& view, int count) {
    // A negative count becomes 0.
    view.count = std::max(0, count);
    // The selection moves down to the new last item. With no items it becomes -1, meaning none,
    // and a -1 selection stays -1.
    view.selected = std::min(view.selected, view.count - 1);
    // first is clamped again for the new count.
    return list_scroll_to(view, view.first);
}

bool list_set_rows(ListView& view, int rows) {
    view.rows = std::max(1, rows);
    return list_scroll_to(view, view.first);
}

bool is_list_navigation_key(UINT key) {
    switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            return true;
        default:
            return false;
    }
}

int list_navigation_target(const ListView& view, UINT key) {
    // An empty list has no target and returns -1. No other case does.
    if (view.count <= 0) {
        return -1;
    }
    // A page keeps one row of the old view in sight.
    const int page = std::max(1, view.rows - 1);
    const int from = view.selected;
    int target = from;
    switch (key) {
        case VK_UP:
            // With no selection (-1), Up and Page Up go to item 0, Down goes to 0, and Page Down
            // goes to page - 1 before the clamp.
            target = from < 0 ? 0 : from - 1;
            break;
        case VK_DOWN:
            target = from + 1;
            break;
        case VK_PRIOR:
            target = from < 0 ? 0 : from - page;
            break;
        case VK_NEXT:
            target = from + page;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = view.count - 1;
            break;
        default:
            break;
    }
    // With 10 rows the page is 9, so Page Down from item 3 gives 12, clamped to the last item.
    return std::clamp(target, 0, view.count - 1);
}

// The remainder carries over between calls as in the edit control. The notches returned are
// positive when the wheel turns away from the user.
int list_take_wheel_notches(ListView& view, int delta) {
    view.wheelRemainder += delta;
    const int notches = view.wheelRemainder / WHEEL_DELTA;
    view.wheelRemainder -= notches * WHEEL_DELTA;
    return notches;
}

int list_row_at(const ListView& view, int y) {
    // y is in client pixels from the top. A negative y or a zero row height gives -1.
    if (y < 0 || view.rowHeight <= 0) {
        return -1;
    }
    const int index = view.first + y / view.rowHeight;
    // Points below the last item give -1.
    return index < view.count ? index : -1;
}

RECT list_row_rect(const ListView& view, int index, int width) {
    // Rows outside the view or past the count get an empty rectangle. Rows stack down from client
    // y = 0.
    if (index < view.first || index >= view.first + view.rows || index >= view.count) {
        return RECT{};
    }
    const int top = (index - view.first) * view.rowHeight;
    return RECT{0, top, width, top + view.rowHeight};
}

// Same start as the edit bar press, but first is set here without painting. The caller repaints
// and takes the capture when this returns true.
bool list_bar_press(ListView& view, const RECT& bar, POINT screen) {
    const ScrollModel model = list_scroll_model(view);
    const ScrollLayout layout = scroll_layout(bar, model);
    const ScrollPart part = scroll_part_at(layout, screen);
    if (part == ScrollPart::kNone || !model.scrollable()) {
        return false;
    }
    view.tracking.part = part;
    view.tracking.pressedLook = part != ScrollPart::kThumb;
    view.tracking.grabOffset = static_cast<int>(screen.y - layout.thumb.top);
    if (part != ScrollPart::kThumb) {
        view.first = scroll_after_press(model, part);
    }
    return true;
}

// Returns true when something to repaint changed: the thumb moved the view, or an arrow or the
// track changed between pressed and unpressed look.
bool list_bar_drag(ListView& view, const RECT& bar, POINT screen) {
    const ScrollModel model = list_scroll_model(view);
    const ScrollLayout layout = scroll_layout(bar, model);
    if (view.tracking.part == ScrollPart::kThumb) {
        return list_scroll_to(
            view, scroll_first_for_thumb(layout, model,
                                         static_cast<int>(screen.y) - view.tracking.grabOffset));
    }
    // With no press being tracked a mouse move changes nothing.
    if (view.tracking.part == ScrollPart::kNone) {
        return false;
    }
    const bool over = scroll_part_at(layout, screen) == view.tracking.part;
    if (over == view.tracking.pressedLook) {
        return false;
    }
    view.tracking.pressedLook = over;
    return true;
}

void paint_list_rows(const ListView& view, const RECT& client, int rowsToPaint,
                     const ListRowPainter& painter) {
    // rowsToPaint may be one more than rows, to cover a partly shown row. The loop stops at the
    // last item.
    for (int row = 0; row < rowsToPaint; ++row) {
        const int index = view.first + row;
        if (index >= view.count) {
            break;
        }
        const RECT band{client.left, row * view.rowHeight, client.right,
                        (row + 1) * view.rowHeight};
        painter(index, band, index == view.selected);
    }
}

// --- Lists that are windows --------------------------------------------------------------

int list_rows_in_client(HWND window, const ListView& view) {
    RECT client{};
    GetClientRect(window, &client);
    // Only whole rows count, and at least one. A zero row height is treated as one pixel.
    return std::max(1, static_cast<int>(client.bottom) / std::max(1, view.rowHeight));
}

void paint_list_bar(HWND window, const ListView& view) {
    paint_vertical_bar(window, list_scroll_model(view),
                       view.tracking.pressedLook ? view.tracking.part : ScrollPart::kNone);
}

bool register_list_class(const char* className, WNDPROC procedure, UINT style) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.style = style;
    // Each window of the class gets kStateBytes of extra window memory.
    windowClass.cbWndExtra = kStateBytes;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The system-colour brush value is the colour index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = className;
    // Returns false when RegisterClassExA fails, as it does for a class name already registered.
    return RegisterClassExA(&windowClass) != 0;
}

void repaint_list_window(HWND window, bool scrolled) {
    // The client is repainted with erase. The frame is added only when the view scrolled.
    InvalidateRect(window, nullptr, TRUE);
    if (!scrolled) {
        return;
    }
    // The scroll bar lives in the frame, which an invalid client alone does not redraw.
    if (Window* record = find_window(window)) {
        invalidate_frame(*record);
    }
}

bool list_window_sync_rows(HWND window, ListView& view) {
    // Returns whether fitting the rows to the client moved first.
    return list_set_rows(view, list_rows_in_client(window, view));
}

int list_window_first_visible(HWND window, ListView& view) {
    // Rows are synced first so the answer matches the current client height.
    list_window_sync_rows(window, view);
    return view.first;
}

RECT list_window_row_rect(HWND window, ListView& view, int index) {
    list_window_sync_rows(window, view);
    RECT client{};
    GetClientRect(window, &client);
    // The rectangle spans the full client width.
    return list_row_rect(view, index, client.right);
}

namespace {

POINT lparam_point(LPARAM lParam) {
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void follow_drag(HWND window, ListView& view, LPARAM lParam) {
    POINT screen = lparam_point(lParam);
    // Mouse moves come in client coordinates, and the bar rectangle is in screen coordinates.
    ClientToScreen(window, &screen);
    // Without a press being tracked, list_bar_drag returns false and nothing is repainted.
    if (list_bar_drag(view, vertical_bar_screen_rect(window), screen)) {
        repaint_list_window(window, true);
    }
}

}  // namespace

bool list_window_select(HWND window, ListView& view, int index) {
    list_window_sync_rows(window, view);
    if (view.count == 0) {
        return false;
    }
    // Out-of-range indexes are clamped to the first or the last item.
    index = std::clamp(index, 0, view.count - 1);
    // The item is scrolled into view even when it is already selected.
    if (list_scroll_into_view(view, index)) {
        repaint_list_window(window, true);
    }
    if (index == view.selected) {
        return false;
    }
    view.selected = index;
    repaint_list_window(window, false);
    // Returns true only when the selection changed, and false for an empty list.
    return true;
}

// Returns true when the message was answered, with the answer in result. result starts at 0, so
// handled cases with no value return 0.
bool list_window_message(HWND window, ListView& view, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_NCPAINT:
            DefWindowProcA(window, message, wParam, lParam);
            // Rows are synced before the bar is painted so its model matches the current size.
            list_window_sync_rows(window, view);
            paint_list_bar(window, view);
            return true;
        case WM_NCHITTEST: {
            const RECT bar = vertical_bar_screen_rect(window);
            const POINT screen = lparam_point(lParam);
            if (!PtInRect(&bar, screen)) {
                // Points off the bar return false, leaving the hit test to the owner.
                return false;
            }
            result = HTVSCROLL;
            return true;
        }
        case WM_NCLBUTTONDOWN:
            list_window_sync_rows(window, view);
            // wParam holds the hit-test code from WM_NCHITTEST.
            if (wParam == HTVSCROLL &&
                list_bar_press(view, vertical_bar_screen_rect(window), lparam_point(lParam))) {
                repaint_list_window(window, true);
                SetCapture(window);
            }
            return true;
        case WM_MOUSEMOVE:
            list_window_sync_rows(window, view);
            follow_drag(window, view, lParam);
            return true;
        case WM_LBUTTONUP:
            if (view.tracking.part != ScrollPart::kNone) {
                // Releasing the capture brings WM_CAPTURECHANGED, which clears the tracking below.
                ReleaseCapture();
            }
            return true;
        case WM_CAPTURECHANGED:
            // Any loss of capture ends tracking, and the frame repaint draws the bar unpressed.
            view.tracking = ScrollTracking{};
            repaint_list_window(window, true);
            return true;
        case WM_MOUSEWHEEL: {
            list_window_sync_rows(window, view);
            const int notches = list_take_wheel_notches(view, GET_WHEEL_DELTA_WPARAM(wParam));
            // Each notch moves kListWheelRows rows. A positive notch count scrolls toward the top.
            if (list_scroll_to(view, view.first - notches * kListWheelRows)) {
                repaint_list_window(window, true);
            }
            return true;
        }
        case WM_GETDLGCODE:
            result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // One flag serves both messages. The client is repainted without erase.
            view.focused = message == WM_SETFOCUS;
            InvalidateRect(window, nullptr, FALSE);
            return true;
        case WM_SIZE:
            // A new height can change the row count and the scroll range, so the client and the
            // frame are both repainted.
            list_window_sync_rows(window, view);
            repaint_list_window(window, true);
            return true;
        default:
            return false;
    }
}

}  // namespace winapi::controls
