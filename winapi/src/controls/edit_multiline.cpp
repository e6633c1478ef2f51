// Multi-line edit views: the text split into lines at CR LF, lone LF or lone CR,
// word-wrapped at the width unless ES_AUTOHSCROLL is set, shown from a first line
// that the scroll bar, the wheel and the keys move. The position survives hiding.
#include <algorithm>

#include "controls/control_support.h"
#include "controls/edit_internal.h"
#include "controls/utf8_steps.h"

namespace winapi::controls {
namespace {

// The view has a top gap in pixels and no bottom gap.
constexpr int kTopMargin = 1;

RECT view_area(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    area.left += kTextMargin;
    // The right edge never passes the left one, so a very narrow window gives a width of zero,
    // never a negative one.
    area.right = std::max(area.left, area.right - kTextMargin);
    area.top += kTopMargin;
    return area;
}

int visible_lines(HWND window, const EditState& state) {
    const RECT area = view_area(window);
    // Only whole lines count, and at least one. lineHeight is guarded against zero. With an area
    // 100 pixels high and 16-pixel lines: 100 / 16 = 6.
    return std::max(1, static_cast<int>(area.bottom - area.top) / std::max(1, state.lineHeight));
}

bool is_break(char c) {
    return c == '\n' || c == '\r';
}

// Splits one paragraph (no line breaks inside) into lines no wider than `width`,
// breaking after the last space that fits, or inside a word longer than a line.
void wrap_paragraph(const std::string& text, std::size_t start, std::size_t end, int width,
                    const TextMeasure& measure, std::vector<LineSpan>* lines) {
    // x is the width taken so far on the line being built, measured one UTF-8 character at a time.
    std::size_t lineStart = start;
    while (true) {
        int x = 0;
        std::size_t at = lineStart;
        std::size_t lastBreak = 0;  // just after the last space on the line, 0 if none
        while (at < end) {
            // The step is cut at the paragraph end so a character is never read past it.
            const std::size_t next = std::min(utf8_next(text, at), end);
            const int advance = measure.width(text.data() + at, next - at);
            if (text[at] == ' ') {
                x += advance;  // spaces may hang past the edge
                at = next;
                lastBreak = at;
                continue;
            }
            // The at > lineStart test puts at least one character on every line, so the loop still
            // moves forward when the width is narrower than a single character.
            if (x + advance > width && at > lineStart) {
                break;
            }
            x += advance;
            at = next;
        }
        // Reaching the end means the rest fits, and it becomes the paragraph's last line.
        if (at >= end) {
            lines->push_back(LineSpan{lineStart, end});
            return;
        }
        // The line breaks after its last space if it has one, and otherwise at the first character
        // that did not fit. With 10-pixel characters and a width of 45, "ab cdef" stops at 'd' (50
        // > 45) and breaks after the space, giving "ab " and then "cdef".
        const std::size_t lineEnd = lastBreak > lineStart ? lastBreak : at;
        lines->push_back(LineSpan{lineStart, lineEnd});
        lineStart = lineEnd;
    }
}

}  // namespace

// Each paragraph adds at least one LineSpan, and spans never include the break characters. Empty
// text gives one empty line, and text ending in a break gives a final empty line. For "a\n" the
// spans are {0,1} and {2,2}.
void multiline_layout(HWND window, EditState& state) {
    const std::string& text = state.buffer.text();
    TextMeasure measure(state.font);
    // lineHeight is at least one so visible_lines can divide by it.
    state.lineHeight = std::max(1, measure.height());
    state.lines.clear();
    const RECT area = view_area(window);
    // ES_AUTOHSCROLL turns wrapping off, and lines can then run wider than the view.
    const bool wrap = !has_style(window, ES_AUTOHSCROLL);
    const int width = std::max(1, static_cast<int>(area.right - area.left));
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text.size() && !is_break(text[end])) {
            ++end;
        }
        // Empty paragraphs are not wrapped and become one empty span.
        if (wrap && end > start) {
            wrap_paragraph(text, start, end, width, measure, &state.lines);
        } else {
            state.lines.push_back(LineSpan{start, end});
        }
        if (end >= text.size()) {
            break;
        }
        start = end + 1;
        // Only CR followed by LF joins into a single break. LF followed by CR is two breaks and
        // leaves an empty line between them.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;  // CR LF is one break
        }
    }
    // The first line is clamped again because the new layout may have fewer lines than before.
    state.firstLine =
        std::clamp(state.firstLine, 0, multiline_scroll_model(window, state).max_first());
}

ScrollModel multiline_scroll_model(HWND window, const EditState& state) {
    ScrollModel model;
    model.first = state.firstLine;
    model.visible = visible_lines(window, state);
    model.total = static_cast<int>(state.lines.size());
    return model;
}

// The target is clamped to the scrollable range. An unchanged position causes no repaint. A change
// repaints the client and the frame, which holds the scroll bar.
void multiline_scroll_to(HWND window, EditState& state, int firstLine) {
    const int clamped = std::clamp(firstLine, 0, multiline_scroll_model(window, state).max_first());
    if (clamped == state.firstLine) {
        return;
    }
    state.firstLine = clamped;
    InvalidateRect(window, nullptr, FALSE);
    request_frame_paint(window);
}

void multiline_paint(HWND window, EditState& state, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    const bool enabled = is_enabled(window);
    const int background =
        enabled && !has_style(window, ES_READONLY) ? COLOR_WINDOW : COLOR_BTNFACE;
    fill_colour(dc, client, background);
    const RECT area = view_area(window);
    const std::string& text = state.buffer.text();
    {
        TextSetup setup(dc, state.font, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        const int shown = visible_lines(window, state) + 1;  // and the partly shown one
        for (int row = 0; row < shown; ++row) {
            // The index may pass the last line when the view is near the end, and the loop stops
            // there.
            const auto index = static_cast<std::size_t>(state.firstLine + row);
            if (index >= state.lines.size()) {
                break;
            }
            const LineSpan& line = state.lines[index];
            // Lines are drawn from the left edge of the view with no horizontal offset. Empty
            // lines skip TextOutA.
            if (line.end > line.start) {
                TextOutA(dc, area.left, area.top + row * state.lineHeight, text.data() + line.start,
                         static_cast<int>(line.end - line.start));
            }
        }
    }
    // The margin goes over anything a long unwrapped line drew there.
    fill_colour(dc, RECT{area.right, client.top, client.right, client.bottom}, background);
}

bool multiline_key(HWND window, EditState& state, UINT key) {
    // A page is one line less than the view, so one line of the old view stays in sight.
    const int page = std::max(1, visible_lines(window, state) - 1);
    // These keys move only the view, not the caret.
    switch (key) {
        case VK_UP:
            multiline_scroll_to(window, state, state.firstLine - 1);
            return true;
        case VK_DOWN:
            multiline_scroll_to(window, state, state.firstLine + 1);
            return true;
        case VK_PRIOR:
            multiline_scroll_to(window, state, state.firstLine - page);
            return true;
        case VK_NEXT:
            multiline_scroll_to(window, state, state.firstLine + page);
            return true;
        case VK_HOME:
            multiline_scroll_to(window, state, 0);
            return true;
        case VK_END:
            // Passing the line count lets the clamp in multiline_scroll_to settle on the last full
            // page.
            multiline_scroll_to(window, state, static_cast<int>(state.lines.size()));
            return true;
        default:
            return false;
    }
}

void multiline_wheel(HWND window, EditState& state, int delta) {
    // Whole notches scroll; finer wheels add up until they make one.
    state.wheelRemainder += delta;
    // Integer division cuts toward zero, so a remainder keeps the sign of the deltas. Two deltas
    // of 60 give 0 notches and then 1, leaving 0. A delta of -60 followed by +60 cancels out.
    const int notches = state.wheelRemainder / WHEEL_DELTA;
    state.wheelRemainder -= notches * WHEEL_DELTA;
    if (notches != 0) {
        // A positive delta, turned away from the user, lowers firstLine and scrolls toward the
        // top.
        multiline_scroll_to(window, state, state.firstLine - notches * kWheelLines);
    }
}

bool multiline_bar_press(HWND window, EditState& state, POINT screen) {
    const ScrollModel model = multiline_scroll_model(window, state);
    const ScrollLayout layout = scroll_layout(vertical_bar_screen_rect(window), model);
    const ScrollPart part = scroll_part_at(layout, screen);
    // A press off every bar part, or on a view with nothing to scroll, starts no tracking and
    // returns false, so the caller takes no capture.
    if (part == ScrollPart::kNone || !model.scrollable()) {
        return false;
    }
    state.tracking.part = part;
    // A thumb press is drawn unpressed. Arrows and the track are drawn pressed.
    state.tracking.pressedLook = part != ScrollPart::kThumb;
    // The distance from the thumb's top lets a drag keep the thumb at the same point under the
    // pointer.
    state.tracking.grabOffset = static_cast<int>(screen.y - layout.thumb.top);
    if (part != ScrollPart::kThumb) {
        // Arrows and the track scroll once at the press. The thumb only starts tracking.
        multiline_scroll_to(window, state, scroll_after_press(model, part));
    }
    request_frame_paint(window);
    return true;
}

void multiline_bar_drag(HWND window, EditState& state, POINT screen) {
    const ScrollModel model = multiline_scroll_model(window, state);
    const ScrollLayout layout = scroll_layout(vertical_bar_screen_rect(window), model);
    if (state.tracking.part == ScrollPart::kThumb) {
        // The thumb's new top is the pointer's y less the grab distance. scroll_first_for_thumb
        // turns it into a first line, and multiline_scroll_to clamps it.
        multiline_scroll_to(
            window, state,
            scroll_first_for_thumb(layout, model,
                                   static_cast<int>(screen.y) - state.tracking.grabOffset));
        return;
    }
    // Arrows and the track look pressed only while the pointer stays on them.
    const bool over = scroll_part_at(layout, screen) == state.tracking.part;
    if (over != state.tracking.pressedLook) {
        state.tracking.pressedLook = over;
        request_frame_paint(window);
    }
}

void multiline_bar_release(HWND window, EditState& state) {
    // Default tracking stops the drag, and the repaint draws the bar unpressed.
    state.tracking = ScrollTracking{};
    request_frame_paint(window);
}

}  // namespace winapi::controls
