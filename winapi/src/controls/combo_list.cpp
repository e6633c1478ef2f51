// The combo box's drop-down list: a top-level popup above every other window that
// draws the items of its combo box, the highlighted row and a classic scroll bar.
// The combo box keeps the mouse captured while it is open and handles all input.
#include <algorithm>

#include "controls/combo_internal.h"
#include "controls/control_support.h"
#include "window/window_internal.h"

namespace winapi::controls {
namespace {

constexpr int kItemTextIndent = 2;

HWND owner_combo(HWND list) {
    return reinterpret_cast<HWND>(GetWindowLongPtrA(list, 0));
}

void paint_list(HWND list) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    const HWND combo = owner_combo(list);
    const ComboState* state = IsWindow(combo) ? state_of<ComboState>(combo) : nullptr;
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(list, &client);
        fill_colour(dc, client, COLOR_WINDOW);
        if (state != nullptr) {
            TextMeasure measure(state->font);
            const int textOffset = std::max(0, (state->itemHeight - measure.height()) / 2);
            TextSetup setup(dc, state->font, GetSysColor(COLOR_WINDOWTEXT));
            const int rows = dropped_rows(*state);
            for (int row = 0; row < rows; ++row) {
                const int index = state->topIndex + row;
                if (index >= static_cast<int>(state->items.size())) {
                    break;
                }
                const RECT band{client.left, row * state->itemHeight, client.right,
                                (row + 1) * state->itemHeight};
                const bool highlighted = index == state->hover;
                if (highlighted) {
                    fill_colour(dc, band, COLOR_HIGHLIGHT);
                }
                SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
                const std::string& text = state->items[static_cast<std::size_t>(index)];
                if (!text.empty()) {
                    TextOutA(dc, band.left + kItemTextIndent, band.top + textOffset, text.data(),
                             static_cast<int>(text.size()));
                }
            }
            // Text reaching past the right edge stays off the scroll bar's side.
        }
    }
    EndPaint(list, &paint);
}

}  // namespace

int dropped_rows(const ComboState& state) {
    return std::clamp(static_cast<int>(state.items.size()), 1, kMaxDroppedItems);
}

bool list_shows_bar(const ComboState& state) {
    return state.listHasBar &&
           (state.barAlwaysShown || static_cast<int>(state.items.size()) > kMaxDroppedItems);
}

ScrollModel list_scroll_model(const ComboState& state) {
    ScrollModel model;
    model.first = state.topIndex;
    model.visible = dropped_rows(state);
    model.total = static_cast<int>(state.items.size());
    return model;
}

int list_item_at(const ComboState& state, POINT screen) {
    if (state.list == nullptr || state.itemHeight <= 0) {
        return -1;
    }
    POINT local = screen;
    ScreenToClient(state.list, &local);
    RECT client{};
    GetClientRect(state.list, &client);
    if (!PtInRect(&client, local)) {
        return -1;
    }
    const int index = state.topIndex + static_cast<int>(local.y) / state.itemHeight;
    return index < static_cast<int>(state.items.size()) ? index : -1;
}

void repaint_list(const ComboState& state) {
    if (state.list == nullptr) {
        return;
    }
    InvalidateRect(state.list, nullptr, FALSE);
    if (Window* window = find_window(state.list)) {
        invalidate_frame(*window);
    }
}

HWND create_combo_list(HWND combo) {
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClassName, "",
                           WS_POPUP | WS_BORDER, 0, 0, 1, 1, nullptr, nullptr, nullptr, combo);
}

LRESULT CALLBACK combo_list_proc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(
                list, 0,
                create != nullptr ? reinterpret_cast<LONG_PTR>(create->lpCreateParams) : 0);
            return DefWindowProcA(list, message, wParam, lParam);
        }
        case WM_PAINT:
            paint_list(list);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCPAINT: {
            DefWindowProcA(list, message, wParam, lParam);
            const HWND combo = owner_combo(list);
            const ComboState* state = IsWindow(combo) ? state_of<ComboState>(combo) : nullptr;
            if (state != nullptr) {
                paint_vertical_bar(
                    list, list_scroll_model(*state),
                    state->tracking.pressedLook ? state->tracking.part : ScrollPart::kNone);
            }
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return 3;  // MA_NOACTIVATE: the list never takes activation from its owner
        default:
            return DefWindowProcA(list, message, wParam, lParam);
    }
}

}  // namespace winapi::controls
