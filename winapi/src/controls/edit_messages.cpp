// The edit control's answers to the messages that are not typing, keys or the mouse
// on the text: its frame and scroll bar, size, font, text and selection, and the EM_
// messages. One function each, and the window procedure that sends input to
// edit_control.cpp.
#include <algorithm>

#include "controls/control_support.h"
#include "controls/edit_internal.h"

namespace winapi::controls {
namespace {

// --- Frame and scroll bar ---------------------------------------------------------------

LRESULT nc_paint(HWND window, EditState& state, WPARAM wParam, LPARAM lParam) {
    DefWindowProcA(window, WM_NCPAINT, wParam, lParam);
    if (has_style(window, WS_VSCROLL)) {
        paint_vertical_bar(window, multiline_scroll_model(window, state),
                           state.tracking.pressedLook ? state.tracking.part : ScrollPart::kNone);
    }
    return 0;
}

LRESULT nc_hit_test(HWND window, WPARAM wParam, LPARAM lParam) {
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT bar = vertical_bar_screen_rect(window);
    if (PtInRect(&bar, screen)) {
        return HTVSCROLL;
    }
    return DefWindowProcA(window, WM_NCHITTEST, wParam, lParam);
}

LRESULT nc_button_down(HWND window, EditState& state, WPARAM hitTest, LPARAM lParam) {
    if (hitTest == HTVSCROLL &&
        multiline_bar_press(window, state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        SetCapture(window);
    }
    return 0;
}

LRESULT on_capture_changed(HWND window, EditState& state) {
    state.selectingWithMouse = false;
    if (state.tracking.part != ScrollPart::kNone) {
        // Losing capture ends both a mouse selection and any scroll bar tracking, whether the
        // button was released or another window took the capture, so no drag goes on without the
        // mouse input.
        multiline_bar_release(window, state);
    }
    return 0;
}

// Single-line fields do not scroll by wheel and hand the message to the default procedure;
// multi-line fields turn the delta into whole-line scrolling.
LRESULT on_wheel(HWND window, EditState& state, WPARAM wParam, LPARAM lParam) {
    if (!is_multiline(window)) {
        return DefWindowProcA(window, WM_MOUSEWHEEL, wParam, lParam);
    }
    multiline_wheel(window, state, GET_WHEEL_DELTA_WPARAM(wParam));
    return 0;
}

LRESULT on_size(HWND window, EditState& state) {
    // A new size changes the width that lines wrap to and what fits in view, so the text-change
    // path runs again, and the frame is repainted because the scroll bar it holds may change.
    text_changed(window, state);
    request_frame_paint(window);
    return 0;
}

// --- Text, font and selection -----------------------------------------------------------

LRESULT set_text(HWND window, EditState& state, const char* text) {
    // Any bytes held back in pendingBytes are dropped so they cannot join the new text.
    state.pendingBytes.clear();
    // A null pointer sets empty text.
    state.buffer.set_text(text != nullptr ? text : "");
    // Both scroll positions go back to the start of the text.
    state.scrollX = 0;
    state.firstLine = 0;
    text_changed(window, state);
    request_frame_paint(window);
    // EN_CHANGE is sent here only for single-line fields; a multi-line field gets no notification
    // from this path.
    if (!is_multiline(window)) {
        notify_parent(window, EN_CHANGE);
    }
    return TRUE;
}

LRESULT get_selection(const EditState& state, WPARAM wParam, LPARAM lParam) {
    // Both ends go to whichever of the two DWORD pointers are non-null, and are also packed into
    // the result as low and high words, so only the returned value cuts ends above 65535.
    const auto start = static_cast<DWORD>(state.buffer.selection_start());
    const auto end = static_cast<DWORD>(state.buffer.selection_end());
    if (auto* out = reinterpret_cast<DWORD*>(wParam)) {
        *out = start;
    }
    if (auto* out = reinterpret_cast<DWORD*>(lParam)) {
        *out = end;
    }
    return MAKELRESULT(start, end);
}

void set_selection(HWND window, EditState& state, WPARAM wParam, LPARAM lParam) {
    // Both parameters are read as signed ints. A negative start drops the selection and keeps the
    // caret. Otherwise start becomes the anchor and end the caret, each clamped to the text size,
    // and a negative end means the end of the text. For 5 bytes of text, (2, -1) selects 2 to 5
    // and (7, 1) gives anchor 5 and caret 1.
    const auto start = static_cast<long long>(static_cast<int>(wParam));
    const auto end = static_cast<long long>(static_cast<int>(lParam));
    const std::size_t size = state.buffer.text().size();
    if (start < 0) {
        state.buffer.move_caret(state.buffer.caret(), false);  // deselect, caret stays
    } else {
        const std::size_t anchor = std::min(static_cast<std::size_t>(start), size);
        const std::size_t caret = end < 0 ? size : std::min(static_cast<std::size_t>(end), size);
        state.buffer.set_selection(anchor, caret);
    }
    selection_changed(window, state);
}

LRESULT set_font(HWND window, EditState& state, WPARAM wParam, LPARAM lParam) {
    // The handle is stored as given, null included.
    state.font = reinterpret_cast<HFONT>(wParam);
    // Clearing layoutValid makes the next layout_line measure the single-line stops again with the
    // new font.
    state.layoutValid = false;
    // A multi-line field lays its lines out now, because its height and wrap points depend on the
    // font.
    if (is_multiline(window)) {
        multiline_layout(window, state);
        request_frame_paint(window);
    }
    // The client is repainted only when the low word of lParam asks for it.
    if (LOWORD(lParam) != 0) {
        InvalidateRect(window, nullptr, FALSE);
    }
    return 0;
}

LRESULT replace_selection(HWND window, EditState& state, const char* insertion) {
    // A null pointer changes nothing. Otherwise the buffer's result goes through after_user_edit,
    // as a typed edit does, with kLargestEditLimit as the cap passed to the buffer.
    if (insertion != nullptr) {
        after_user_edit(window, state,
                        state.buffer.replace_selection(insertion, kLargestEditLimit));
    }
    return 0;
}

LRESULT limit_text(EditState& state, WPARAM limit) {
    // A zero limit means kLargestEditLimit. Text already longer than a new limit stays as it is.
    state.limit = limit == 0 ? kLargestEditLimit : static_cast<std::size_t>(limit);
    return 0;
}

LRESULT set_read_only(HWND window, WPARAM readOnly) {
    // Only the ES_READONLY bit changes. The repaint follows because the paint functions use the
    // button-face background for read-only fields.
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE,
                   readOnly != 0 ? (style | ES_READONLY) : (style & ~ES_READONLY));
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

LRESULT line_count(HWND window, const EditState& state) {
    // A multi-line field with no lines laid out still counts one line. A single-line field always
    // reports one.
    return is_multiline(window) ? static_cast<LRESULT>(std::max<std::size_t>(1, state.lines.size()))
                                : 1;
}

LRESULT scroll_lines(HWND window, EditState& state, LPARAM lines) {
    if (!is_multiline(window)) {
        return FALSE;
    }
    // Only the vertical count in lParam is used. multiline_scroll_to clamps the target, so a count
    // past either end stops at the first or the last page.
    multiline_scroll_to(window, state, state.firstLine + static_cast<int>(lines));
    return TRUE;
}

// The creation text fills the buffer; a multi-line field starts with the larger limit.
EditState* make_state(HWND /*window*/, const CREATESTRUCTA* create) {
    // The state is allocated with new and returned to stateful_proc.
    auto* created = new EditState;
    // A window name that is a resource ordinal, as IS_INTRESOURCE tests, is not text and is
    // skipped.
    if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
        created->buffer.set_text(create->lpszName);
    }
    if ((create != nullptr) && (create->style & ES_MULTILINE) != 0) {
        created->limit = kLargestEditLimit;
    }
    return created;
}

LRESULT handle(HWND window, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // edit_input_message gets the first chance at every message. When it takes one, its result is
    // returned and the switch below never sees it.
    if (edit_input_message(window, state, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_ERASEBKGND:
            // Erasing is reported done because both paint functions fill the whole client
            // themselves.
            return 1;
        case WM_NCPAINT:
            return nc_paint(window, state, wParam, lParam);
        case WM_NCHITTEST:
            return nc_hit_test(window, wParam, lParam);
        case WM_NCLBUTTONDOWN:
            return nc_button_down(window, state, wParam, lParam);
        case WM_SIZE:
            return on_size(window, state);
        case WM_CAPTURECHANGED:
            return on_capture_changed(window, state);
        case WM_MOUSEWHEEL:
            return on_wheel(window, state, wParam, lParam);
        case WM_GETDLGCODE:
            // The field asks a dialog for characters and arrow keys and tells it that it supports
            // EM_SETSEL.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_ENABLE:
            // Enabling and disabling change the background and text colours, so the client is
            // repainted.
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_SETTEXT:
            return set_text(window, state, reinterpret_cast<const char*>(lParam));
        case WM_GETTEXT:
            // wParam is the size of the caller's buffer and lParam its address.
            return copy_text_out(state.buffer.text(), wParam, reinterpret_cast<char*>(lParam));
        case WM_GETTEXTLENGTH:
            // The length is the byte count of the stored text.
            return static_cast<LRESULT>(state.buffer.text().size());
        case WM_SETFONT:
            return set_font(window, state, wParam, lParam);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state.font);
        case EM_GETSEL:
            return get_selection(state, wParam, lParam);
        case EM_SETSEL:
            set_selection(window, state, wParam, lParam);
            return 0;
        case EM_REPLACESEL:
            return replace_selection(window, state, reinterpret_cast<const char*>(lParam));
        case EM_LIMITTEXT:
            return limit_text(state, wParam);
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(state.limit);
        case EM_SETREADONLY:
            return set_read_only(window, wParam);
        case EM_GETLINECOUNT:
            return line_count(window, state);
        case EM_GETFIRSTVISIBLELINE:
            return is_multiline(window) ? state.firstLine : 0;
        case EM_LINESCROLL:
            return scroll_lines(window, state, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // stateful_proc takes the message with make_state as the state maker and handle as the
    // handler.
    return stateful_proc<EditState, handle, make_state>(window, message, wParam, lParam);
}

}  // namespace winapi::controls
