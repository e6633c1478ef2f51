// The "Edit" class: a single-line field with caret, mouse and keyboard selection (a
// double click selects a word), typing of UTF-8 text, cut, copy and paste through
// the system clipboard, read-only mode and horizontal scrolling; multi-line
// read-only views live in edit_multiline.cpp. This file handles typing, keys, the
// mouse and painting; edit_messages.cpp answers the other messages. Texts follow the
// platform's buffer and length rules.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "controls/clipboard.h"
#include "controls/control_support.h"
#include "controls/edit_internal.h"
#include "controls/utf8_steps.h"

namespace winapi::controls {
namespace {

// Control characters that WM_CHAR brings for Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Backspace and Delete.
// Codes from kFirstPrintable up to kLastByte, except kDelete, are single bytes of typed text.
constexpr unsigned kCtrlA = 0x01;
constexpr unsigned kCtrlC = 0x03;
constexpr unsigned kCtrlV = 0x16;
constexpr unsigned kCtrlX = 0x18;
constexpr unsigned kBackspace = 0x08;
constexpr unsigned kDelete = 0x7F;
constexpr unsigned kFirstPrintable = 0x20;
constexpr unsigned kLastByte = 0xFF;

// The high bit of GetKeyState's result is set while the key is down, as of the message being
// handled.
bool key_held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

bool is_read_only(HWND window) {
    return has_style(window, ES_READONLY);
}

// A user's insertion: as much of it as the limit and the width allow.
bool user_insert(HWND window, EditState& state, const std::string& insertion) {
    if (is_read_only(window)) {
        return false;
    }
    // Each trial insertion below restarts from this copy of the text, caret and selection.
    const EditBuffer before = state.buffer;
    if (!state.buffer.replace_selection(insertion, state.limit)) {
        return false;
    }
    state.layoutValid = false;
    // The header's rule: without ES_AUTOHSCROLL the field refuses text wider than it shows, so
    // with that style the first attempt always stands.
    if (fits_width(window, state)) {
        return true;
    }
    // Take the longest run of whole characters that still fits.
    std::size_t low = 0;
    std::size_t high = insertion.size();
    while (low < high) {
        // Rounding up and then flooring to a character boundary. If that lands on low or below, no
        // untried boundary is left between low and high.
        const std::size_t middle = utf8_floor(insertion, low + (high - low + 1) / 2);
        if (middle <= low) {
            break;
        }
        state.buffer = before;
        state.buffer.replace_selection(insertion.substr(0, middle), state.limit);
        state.layoutValid = false;
        if (fits_width(window, state)) {
            low = middle;
        } else {
            // A prefix that is too wide rules out itself, so high drops to the character boundary
            // before it.
            high = utf8_previous(insertion, middle);
        }
    }
    // The trials leave the buffer changed, so it is put back before the final insertion. When low
    // is 0 not even one character fits, and the text stays unchanged.
    state.buffer = before;
    state.layoutValid = false;
    if (low == 0) {
        return false;
    }
    return state.buffer.replace_selection(insertion.substr(0, low), state.limit);
}

void flush_pending(HWND window, EditState& state) {
    if (state.pendingBytes.empty()) {
        return;
    }
    // The bytes are cleared before inserting, so any flush reached during the insertion or the
    // parent's EN_CHANGE handling finds nothing pending and inserts nothing twice.
    const std::string bytes = state.pendingBytes;
    state.pendingBytes.clear();
    after_user_edit(window, state, user_insert(window, state, bytes));
}

// Typed text arrives one byte per WM_CHAR; a character's bytes are gathered first.
void typed_byte(HWND window, EditState& state, unsigned char byte) {
    // Continuation bytes have the form 10xxxxxx. For é, C3 starts the pending run because it
    // expects 2 bytes; A9 completes it and both bytes go in as one insertion.
    const bool continuation = (byte & 0xC0) == 0x80;
    if (!state.pendingBytes.empty()) {
        if (continuation) {
            state.pendingBytes.push_back(static_cast<char>(byte));
            const auto lead = static_cast<unsigned char>(state.pendingBytes[0]);
            if (state.pendingBytes.size() >= utf8_expected_length(lead)) {
                flush_pending(window, state);
            }
            return;
        }
        // A byte that is not a continuation ends an unfinished character. Its bytes go in as they
        // are, and the new byte is handled afresh.
        flush_pending(window, state);
    }
    if (utf8_expected_length(byte) > 1) {
        state.pendingBytes.push_back(static_cast<char>(byte));
        return;
    }
    after_user_edit(window, state,
                    user_insert(window, state, std::string(1, static_cast<char>(byte))));
}

// Called only for codes above 0xFF, so there is no one-byte form. For 0x20AC, the three-byte
// branch gives E2 and 82, and the last byte gives AC.
void encode_utf8(unsigned codepoint, std::string* out) {
    if (codepoint < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
    } else if (codepoint < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out->push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out->push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
    }
    // Every form ends with the low six bits.
    out->push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
}

void copy_selection(const EditState& state) {
    if (state.buffer.has_selection()) {
        clipboard_set_text(state.buffer.selected_text());
    }
}

// WM_CHAR codes above a byte are taken as whole code points and encoded here. Codes above 0x10FFFF
// are dropped.
void on_char(HWND window, EditState& state, WPARAM code) {
    const auto character = static_cast<unsigned>(code);
    if (character >= kFirstPrintable && character != kDelete) {
        if (is_multiline(window) || is_read_only(window)) {
            return;
        }
        if (character <= kLastByte) {
            typed_byte(window, state, static_cast<unsigned char>(character));
        } else if (character <= 0x10FFFF) {
            // A partly typed character goes in before the encoded one, keeping the typing order.
            flush_pending(window, state);
            std::string bytes;
            encode_utf8(character, &bytes);
            after_user_edit(window, state, user_insert(window, state, bytes));
        }
        return;
    }
    // Any control character ends a pending character first.
    flush_pending(window, state);
    switch (character) {
        case kCtrlA:
            if (!is_multiline(window)) {
                state.buffer.set_selection(0, state.buffer.text().size());
                selection_changed(window, state);
            }
            break;
        case kCtrlC:
            copy_selection(state);
            break;
        case kCtrlX:
            // Copying works in read-only mode too. The delete happens only when editable, and with
            // a selection present delete_forward removes just the selection.
            copy_selection(state);
            if (!is_read_only(window) && state.buffer.has_selection()) {
                after_user_edit(window, state, state.buffer.delete_forward());
            }
            break;
        case kCtrlV:
            if (!is_multiline(window)) {
                // user_insert itself refuses read-only fields, so paste needs no check here.
                after_user_edit(window, state, user_insert(window, state, clipboard_text()));
            }
            break;
        case kBackspace:
            if (!is_read_only(window) && !is_multiline(window)) {
                after_user_edit(window, state, state.buffer.delete_backward());
            }
            break;
        default:
            break;  // Enter, Tab, Escape and other control characters insert nothing
    }
}

void on_key_down(HWND window, EditState& state, UINT key) {
    // Navigation keys end a pending character before the caret moves.
    flush_pending(window, state);
    if (is_multiline(window)) {
        multiline_key(window, state, key);
        return;
    }
    const bool shift = key_held(VK_SHIFT);
    EditBuffer& buffer = state.buffer;
    switch (key) {
        case VK_LEFT:
            // With a selection and no Shift, the arrow collapses the selection to that edge
            // instead of stepping.
            if (buffer.has_selection() && !shift) {
                buffer.move_caret(buffer.selection_start(), false);
            } else {
                buffer.move_caret(buffer.previous_position(), shift);
            }
            selection_changed(window, state);
            break;
        case VK_RIGHT:
            if (buffer.has_selection() && !shift) {
                buffer.move_caret(buffer.selection_end(), false);
            } else {
                buffer.move_caret(buffer.next_position(), shift);
            }
            selection_changed(window, state);
            break;
        case VK_HOME:
            buffer.move_caret(0, shift);
            selection_changed(window, state);
            break;
        case VK_END:
            buffer.move_caret(buffer.text().size(), shift);
            selection_changed(window, state);
            break;
        case VK_DELETE:
            if (!is_read_only(window)) {
                // Without a selection Shift+Delete copies nothing and still deletes the next
                // character.
                if (shift) {
                    copy_selection(state);  // Shift+Delete cuts
                }
                after_user_edit(window, state, buffer.delete_forward());
            }
            break;
        case VK_INSERT:
            // Ctrl+Insert copies and Shift+Insert pastes, with Ctrl taking precedence when both
            // are held.
            if (key_held(VK_CONTROL)) {
                copy_selection(state);
            } else if (shift) {
                after_user_edit(window, state, user_insert(window, state, clipboard_text()));
            }
            break;
        default:
            break;
    }
}

// --- Mouse ------------------------------------------------------------------------------

// A second press this soon and this near the first makes a double click; the queue
// does not tell them apart, so the field does, as the file list does.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
constexpr int kDoubleClickDistance = 4;

bool second_press_of_double_click(EditState& state, LPARAM lParam) {
    const auto now = std::chrono::steady_clock::now();
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A press counts as second when the last one may start a pair, came within 500 ms, and was no
    // more than 4 pixels away on each axis. For example, (10,5) then (13,8) 300 ms later
    // qualifies.
    const bool second = state.pressCounts && now - state.lastPressTime <= kDoubleClickTime &&
                        std::abs(point.x - state.lastPressPoint.x) <= kDoubleClickDistance &&
                        std::abs(point.y - state.lastPressPoint.y) <= kDoubleClickDistance;
    // After a pair the next press cannot pair with its second press.
    state.pressCounts = !second;  // a third press starts afresh
    state.lastPressTime = now;
    state.lastPressPoint = point;
    return second;
}

void select_word(HWND window, EditState& state, LPARAM lParam) {
    // Reached both from the field's own detection and from WM_LBUTTONDBLCLK. Clearing pressCounts
    // keeps a following press from completing another pair.
    state.pressCounts = false;
    state.buffer.select_word_at(character_at_point(window, state, GET_X_LPARAM(lParam)));
    selection_changed(window, state);
}

void on_button_down(HWND window, EditState& state, WPARAM flags, LPARAM lParam) {
    if (GetFocus() != window) {
        SetFocus(window);
    }
    if (is_multiline(window)) {
        return;
    }
    // Shift with a double press extends the selection as a plain Shift+click does, instead of
    // selecting a word.
    if (second_press_of_double_click(state, lParam) && (flags & MK_SHIFT) == 0) {
        select_word(window, state, lParam);
        return;
    }
    const std::size_t position = position_at_point(window, state, GET_X_LPARAM(lParam));
    state.buffer.move_caret(position, (flags & MK_SHIFT) != 0);
    state.selectingWithMouse = true;
    // Capture keeps drag moves and the release coming when the pointer leaves the field.
    SetCapture(window);
    selection_changed(window, state);
}

void on_mouse_move(HWND window, EditState& state, LPARAM lParam) {
    // A scroll bar drag takes the moves first; its code works in screen coordinates.
    if (state.tracking.part != ScrollPart::kNone) {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &screen);
        multiline_bar_drag(window, state, screen);
        return;
    }
    if (!state.selectingWithMouse) {
        return;
    }
    const std::size_t position = position_at_point(window, state, GET_X_LPARAM(lParam));
    // The field redraws only when the drag crosses a character boundary.
    if (position != state.buffer.caret()) {
        state.buffer.move_caret(position, true);
        selection_changed(window, state);
    }
}

void on_button_up(HWND window, EditState& state) {
    // Ending a scroll bar drag releases the capture taken for it.
    if (state.tracking.part != ScrollPart::kNone) {
        multiline_bar_release(window, state);
        ReleaseCapture();
        return;
    }
    if (state.selectingWithMouse) {
        state.selectingWithMouse = false;
        ReleaseCapture();
    }
}

// --- Painting ---------------------------------------------------------------------------

void paint(HWND window, EditState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr) {
        if (is_multiline(window)) {
            multiline_paint(window, state, dc);
        } else {
            paint_single_line(window, state, dc);
        }
    }
    EndPaint(window, &paint);
}

LRESULT on_set_focus(HWND window, EditState& state) {
    state.focused = true;
    // FALSE redraws without erasing the background, so caret and selection update without flicker
    // of the field's fill.
    InvalidateRect(window, nullptr, FALSE);
    notify_parent(window, EN_SETFOCUS);
    return 0;
}

LRESULT on_kill_focus(HWND window, EditState& state) {
    // A partly typed character is inserted rather than held across focus changes. A mouse
    // selection also ends here.
    flush_pending(window, state);
    state.focused = false;
    state.selectingWithMouse = false;
    InvalidateRect(window, nullptr, FALSE);
    notify_parent(window, EN_KILLFOCUS);
    return 0;
}

LRESULT on_double_click(HWND window, EditState& state, LPARAM lParam) {
    if (!is_multiline(window)) {
        select_word(window, state, lParam);
    }
    return 0;
}

}  // namespace

void text_changed(HWND window, EditState& state) {
    // Clearing layoutValid makes the next measure start again from the new text or font.
    state.layoutValid = false;
    if (is_multiline(window)) {
        multiline_layout(window, state);
    } else {
        keep_caret_visible(window, state);
    }
    InvalidateRect(window, nullptr, FALSE);
}

void selection_changed(HWND window, EditState& state) {
    if (!is_multiline(window)) {
        keep_caret_visible(window, state);
    }
    InvalidateRect(window, nullptr, FALSE);
}

void after_user_edit(HWND window, EditState& state, bool changed) {
    // EN_CHANGE goes to the parent only when the text really changed; the redraw is requested
    // before it.
    if (changed) {
        text_changed(window, state);
        notify_parent(window, EN_CHANGE);
    }
}

bool edit_input_message(HWND window, EditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
    // Messages not taken here return false, for edit_messages.cpp to answer. Taken ones report 0
    // unless their handler sets a result.
    result = 0;
    switch (message) {
        case WM_PAINT:
            paint(window, state);
            return true;
        case WM_LBUTTONDOWN:
            on_button_down(window, state, wParam, lParam);
            return true;
        case WM_LBUTTONDBLCLK:
            result = on_double_click(window, state, lParam);
            return true;
        case WM_MOUSEMOVE:
            on_mouse_move(window, state, lParam);
            return true;
        case WM_LBUTTONUP:
            on_button_up(window, state);
            return true;
        case WM_KEYDOWN:
            on_key_down(window, state, static_cast<UINT>(wParam));
            return true;
        case WM_CHAR:
            on_char(window, state, wParam);
            return true;
        case WM_SETFOCUS:
            result = on_set_focus(window, state);
            return true;
        case WM_KILLFOCUS:
            result = on_kill_focus(window, state);
            return true;
        default:
            return false;
    }
}

}  // namespace winapi::controls
