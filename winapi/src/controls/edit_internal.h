// The edit control's state and the parts its single-line and multi-line files
// share. Only the edit control's own files include this.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "controls/edit_buffer.h"
#include "controls/scroll_bar.h"
#include "windows.h"

namespace winapi::controls {

// A single-line edit takes at most this many bytes from the user unless told
// otherwise with EM_LIMITTEXT (the platform's default).
constexpr std::size_t kDefaultEditLimit = 30000;
// EM_LIMITTEXT with 0 lifts the limit to the platform's largest value.
constexpr std::size_t kLargestEditLimit = 0x7FFFFFFE;
constexpr int kTextMargin = 2;  // between the border and the text, left and right
constexpr int kWheelLines = 3;  // lines scrolled per wheel notch

// One drawn line of a multi-line edit: bytes [start, end) of the text, without
// the line break.
struct LineSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

struct EditState {
    EditBuffer buffer;
    HFONT font = nullptr;
    std::size_t limit = kDefaultEditLimit;
    bool focused = false;
    bool selectingWithMouse = false;
    // The last press of the left button, to see the second press of a double click.
    std::chrono::steady_clock::time_point lastPressTime{};
    POINT lastPressPoint{};
    bool pressCounts = false;  // the last press may start a double click
    std::string pendingBytes;  // the first bytes of a character being typed

    // Single line: x of every character boundary from the text's origin, and the
    // pixels scrolled off to the left.
    bool layoutValid = false;
    std::vector<std::size_t> stops;
    std::vector<int> stopX;
    int scrollX = 0;

    // Multi-line: the wrapped lines, the first one shown and the scroll bar.
    std::vector<LineSpan> lines;
    int firstLine = 0;
    int lineHeight = 1;
    int wheelRemainder = 0;
    ScrollTracking tracking;
};

bool is_multiline(HWND window);
bool has_style(HWND window, DWORD style);

// --- Single line (edit_single_line.cpp) ------------------------------------------------
void layout_line(EditState& state);  // measures the characters once per text and font
int x_of(const EditState& state, std::size_t position);
// The character boundary nearest to a client x.
std::size_t position_at_point(HWND window, EditState& state, int clientX);
// The start of the character under a client x; the text's end beyond its last one.
std::size_t character_at_point(HWND window, EditState& state, int clientX);
// Scrolls so the caret shows, a little further than needed, as the platform does.
void keep_caret_visible(HWND window, EditState& state);
// Without ES_AUTOHSCROLL a single-line field takes no more than its width shows.
bool fits_width(HWND window, EditState& state);
void paint_single_line(HWND window, EditState& state, HDC dc);

// --- Multi-line (edit_multiline.cpp) ---------------------------------------------------
void multiline_layout(HWND window, EditState& state);
ScrollModel multiline_scroll_model(HWND window, const EditState& state);
void multiline_scroll_to(HWND window, EditState& state, int firstLine);
void multiline_paint(HWND window, EditState& state, HDC dc);
// Keys, the wheel and presses on the scroll bar; true when the message was used.
bool multiline_key(HWND window, EditState& state, UINT key);
void multiline_wheel(HWND window, EditState& state, int delta);
bool multiline_bar_press(HWND window, EditState& state, POINT screen);
void multiline_bar_drag(HWND window, EditState& state, POINT screen);
void multiline_bar_release(HWND window, EditState& state);

// --- Typing, keys, mouse and painting (edit_control.cpp) -------------------------------
// The text or the font changed: lay out again, keep the caret in view, redraw.
void text_changed(HWND window, EditState& state);
void selection_changed(HWND window, EditState& state);
// A user's edit that `changed` the text is redrawn and told to the parent.
void after_user_edit(HWND window, EditState& state, bool changed);
// Paint, mouse, key, character and focus messages: true with `result` set when it
// took the message.
bool edit_input_message(HWND window, EditState& state, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result);

// Asks for the frame (borders and scroll bar) to be drawn again.
void request_frame_paint(HWND window);

}  // namespace winapi::controls
