// The single-line edit's character layout, horizontal scrolling and painting, and
// the frame repaints that both kinds of edit share.
#include <algorithm>

#include "controls/control_support.h"
#include "controls/edit_internal.h"
#include "controls/utf8_steps.h"
#include "window/window_internal.h"

namespace winapi::controls {
namespace {

// Only the sides have margins; the area takes the full client height.
RECT text_area(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    area.left += kTextMargin;
    area.right = std::max(area.left, area.right - kTextMargin);
    return area;
}

int text_top(HWND window, const EditState& state) {
    const RECT area = text_area(window);
    // The line is centred in the height, and pinned to the top when it is taller than the area.
    // With an area 24 pixels high and 16-pixel lines the text starts 4 pixels down.
    return area.top + std::max(0, static_cast<int>(area.bottom - area.top) - state.lineHeight) / 2;
}

// The character boundary nearest to x (text coordinates).
std::size_t position_at(const EditState& state, int x) {
    // stopX is cumulative and never decreases, so upper_bound finds the first boundary to the
    // right of x. Because stopX starts at 0, it returns begin only for a negative x.
    const auto it = std::upper_bound(state.stopX.begin(), state.stopX.end(), x);
    if (it == state.stopX.begin()) {
        return 0;
    }
    if (it == state.stopX.end()) {
        return state.stops.back();
    }
    const auto index = static_cast<std::size_t>(it - state.stopX.begin());
    const int before = state.stopX[index - 1];
    const int after = state.stopX[index];
    // Ties go to the earlier boundary. With boundaries at 0, 10 and 20, x = 14 gives the second
    // boundary (4 <= 6), and x = 17 gives the third.
    return x - before <= after - x ? state.stops[index - 1] : state.stops[index];
}

void draw_run(HDC dc, const std::string& text, std::size_t from, std::size_t to, int x, int y) {
    if (to > from) {
        TextOutA(dc, x, y, text.data() + from, static_cast<int>(to - from));
    }
}

}  // namespace

// stops holds the byte offset of each UTF-8 character boundary, and stopX the width of the text
// before it. Both start with 0, so after a layout back() is always valid. The result is kept until
// something clears layoutValid.
void layout_line(EditState& state) {
    if (state.layoutValid) {
        return;
    }
    const std::string& text = state.buffer.text();
    state.stops.clear();
    state.stopX.clear();
    TextMeasure measure(state.font);
    int x = 0;
    std::size_t at = 0;
    state.stops.push_back(0);
    state.stopX.push_back(0);
    while (at < text.size()) {
        const std::size_t next = utf8_next(text, at);
        x += measure.width(text.data() + at, next - at);
        state.stops.push_back(next);
        state.stopX.push_back(x);
        at = next;
    }
    state.lineHeight = std::max(1, measure.height());
    state.layoutValid = true;
}

int x_of(const EditState& state, std::size_t position) {
    // A position between two boundaries maps to the x of the next boundary. A position past the
    // end gets the full text width.
    const auto it = std::lower_bound(state.stops.begin(), state.stops.end(), position);
    if (it == state.stops.end()) {
        return state.stopX.empty() ? 0 : state.stopX.back();
    }
    return state.stopX[static_cast<std::size_t>(it - state.stops.begin())];
}

void keep_caret_visible(HWND window, EditState& state) {
    layout_line(state);
    const RECT area = text_area(window);
    const int width = std::max(1, static_cast<int>(area.right - area.left));
    const int caretX = x_of(state, state.buffer.caret());
    // Jump example: with a width of 100, scrollX 0 and caretX 250, the view moves to 250 - 100 + 1
    // + 25 = 176.
    const int jump = width / 4;  // scroll a little further, as the platform does
    if (caretX < state.scrollX) {
        state.scrollX = std::max(0, caretX - jump);
    } else if (caretX > state.scrollX + width - 1) {
        state.scrollX = caretX - width + 1 + jump;
    }
    // Never scrolled further than the text needs, nor so far the caret leaves view.
    const int widest = std::max(0, state.stopX.back() + 1 - width);
    state.scrollX = std::clamp(state.scrollX, std::max(0, caretX - width + 1),
                               std::max(widest, caretX - width + 1));
}

// Without ES_AUTOHSCROLL a single-line field takes no more than its width shows.
bool fits_width(HWND window, EditState& state) {
    if (is_multiline(window) || has_style(window, ES_AUTOHSCROLL)) {
        return true;
    }
    layout_line(state);
    const RECT area = text_area(window);
    // The width comparison leaves the last pixel column of the area free.
    return state.stopX.back() <= area.right - area.left - 1;
}

std::size_t position_at_point(HWND window, EditState& state, int clientX) {
    layout_line(state);
    const RECT area = text_area(window);
    // The client x becomes a text x by removing the left margin and adding the scroll. The result
    // is rounded to the nearest boundary.
    return position_at(state, clientX - area.left + state.scrollX);
}

// Unlike position_at_point, this returns the start of the character under x, not the nearest
// boundary. An x past the text gives the end, and an x left of the text gives 0.
std::size_t character_at_point(HWND window, EditState& state, int clientX) {
    layout_line(state);
    const RECT area = text_area(window);
    const int x = clientX - area.left + state.scrollX;
    const auto it = std::upper_bound(state.stopX.begin(), state.stopX.end(), x);
    if (it == state.stopX.begin()) {
        return 0;
    }
    // stopX[i] is where character i starts; the last stop is the text's end.
    return state.stops[static_cast<std::size_t>(it - state.stopX.begin()) - 1];
}

void paint_single_line(HWND window, EditState& state, HDC dc) {
    layout_line(state);
    RECT client{};
    GetClientRect(window, &client);
    const bool enabled = is_enabled(window);
    const int background =
        enabled && !has_style(window, ES_READONLY) ? COLOR_WINDOW : COLOR_BTNFACE;
    fill_colour(dc, client, background);

    const RECT area = text_area(window);
    const int top = text_top(window, state);
    const int originX = area.left - state.scrollX;
    const std::string& text = state.buffer.text();
    // The visible range is found from the scroll, then widened one character on each side below,
    // so characters partly shown at either edge are still drawn.
    const std::size_t first = position_at(state, state.scrollX - 1);
    const std::size_t last = position_at(state, state.scrollX + (area.right - area.left) + 1);
    const std::size_t from = first > 0 ? utf8_previous(text, first) : 0;
    const std::size_t to = utf8_next(text, last);
    const bool showSelection = state.focused && state.buffer.has_selection();
    // With no selection shown, both ends are set to `to`. The run before then covers the whole
    // range and the run after is empty.
    const std::size_t selStart = showSelection ? state.buffer.selection_start() : to;
    const std::size_t selEnd = showSelection ? state.buffer.selection_end() : to;
    {
        TextSetup setup(dc, state.font, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        // The text before and after the selection is drawn in the normal colour, each run clamped
        // to [from, to]. The selected part is drawn last, over a highlight band, in the highlight
        // text colour.
        const std::size_t beforeEnd = std::min(std::max(selStart, from), to);
        draw_run(dc, text, from, beforeEnd, originX + x_of(state, from), top);
        const std::size_t afterStart = std::max(std::min(selEnd, to), from);
        draw_run(dc, text, afterStart, to, originX + x_of(state, afterStart), top);
        if (showSelection) {
            const std::size_t a = std::max(selStart, from);
            const std::size_t b = std::min(selEnd, to);
            if (b > a) {
                const RECT band{originX + x_of(state, a), top, originX + x_of(state, b),
                                top + state.lineHeight};
                fill_colour(dc, band, COLOR_HIGHLIGHT);
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                draw_run(dc, text, a, b, band.left, top);
            }
        }
    }
    // Margins drawn last cover what a scrolled character put outside the text area.
    fill_colour(dc, RECT{client.left, client.top, area.left, client.bottom}, background);
    fill_colour(dc, RECT{area.right, client.top, client.right, client.bottom}, background);
    // The caret is a one-pixel column, drawn only when focused and enabled, and only inside the
    // area or one pixel to its left.
    if (state.focused && enabled) {
        const int caretX = originX + x_of(state, state.buffer.caret());
        if (caretX >= area.left - 1 && caretX <= area.right) {
            fill_colour(dc, RECT{caretX, top, caretX + 1, top + state.lineHeight},
                        COLOR_WINDOWTEXT);
        }
    }
}

bool is_multiline(HWND window) {
    return has_style(window, ES_MULTILINE);
}

bool has_style(HWND window, DWORD style) {
    // True when any one of the given bits is set.
    return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & style) != 0;
}

void request_frame_paint(HWND handle) {
    // A handle missing from the window records is ignored.
    if (Window* window = find_window(handle)) {
        invalidate_frame(*window);
    }
}

}  // namespace winapi::controls
