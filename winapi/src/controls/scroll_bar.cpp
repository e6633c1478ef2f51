// The classic scroll bar: raised arrow buttons, a dithered track and a raised thumb
// sized by the visible share, drawn straight into the window surface's non-client
// strip as the frame itself is.
#include "controls/scroll_bar.h"

#include <algorithm>

#include "window/surface_draw.h"
#include "window/window_internal.h"

namespace winapi::controls {
namespace {

// A thumb is never shorter than this, and a track shorter than this gets no thumb at all, so the
// bar then looks as if it cannot scroll.
constexpr int kMinThumbLength = 8;
constexpr int kArrowWidth = 7;  // the arrow glyph: 7 pixels wide, 4 high
constexpr COLORREF kTrackDark = 0x00000000;
constexpr COLORREF kTrackDarkAlternate = 0x00404040;

// Fills the part of `area` inside both `clip` and the surface with a checkerboard: pixels where x
// + y is even get `even`, the rest `odd`. Clamping to the surface keeps x and y non-negative, so
// the parity test holds.
void dither(Surface& surface, const RECT& clip, const RECT& area, COLORREF even, COLORREF odd) {
    const RECT r =
        rect_intersect(rect_intersect(area, clip), RECT{0, 0, surface.width, surface.height});
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) {
            surface.at(x, y) = ((x + y) % 2 == 0) ? even : odd;
        }
    }
}

// Draws the triangle as 4 one-pixel rows centred in the box, each row inset by one more pixel per
// side. For up, row 0 is inset 3 (one pixel wide) and row 3 spans all 7. A `shift` of 1 moves the
// glyph one pixel right and down.
void draw_arrow_glyph(Surface& surface, const RECT& clip, const RECT& box, bool up, COLORREF colour,
                      int shift) {
    const int rows = (kArrowWidth + 1) / 2;
    const int left = (box.left + box.right - kArrowWidth) / 2 + shift;
    const int top = (box.top + box.bottom - rows) / 2 + shift;
    for (int row = 0; row < rows; ++row) {
        const int inset = up ? rows - 1 - row : row;
        fill_rect(surface, clip,
                  RECT{left + inset, top + row, left + kArrowWidth - inset, top + row + 1}, colour);
    }
}

// A pressed button gets a flat shadow outline instead of the raised border, so it looks pushed in.
void draw_button(Surface& surface, const RECT& clip, const RECT& box, bool pressed) {
    fill_rect(surface, clip, box, kFaceColour);
    if (pressed) {
        draw_edge(surface, clip, box, kShadowColour, kShadowColour);
    } else {
        draw_raised_border(surface, clip, box);
    }
}

// A disabled arrow is etched: a highlight copy one pixel down and right, with the shadow copy
// drawn over it in place.
void draw_arrow_button(Surface& surface, const RECT& clip, const RECT& box, bool up, bool enabled,
                       bool pressed) {
    draw_button(surface, clip, box, pressed);
    if (enabled) {
        draw_arrow_glyph(surface, clip, box, up, kDarkShadowColour, pressed ? 1 : 0);
    } else {
        draw_arrow_glyph(surface, clip, box, up, kHighlightColour, 1);
        draw_arrow_glyph(surface, clip, box, up, kShadowColour, 0);
    }
}

}  // namespace

// For a 16×100 bar, the arrows are 16 high and the track is 68. With visible 10 of total 40, the
// thumb is 68*10/40 = 17 and its travel is 51. At first 15 of max_first 30, the thumb sits
// 51*15/30 = 25 pixels down the track.
ScrollLayout scroll_layout(const RECT& bar, const ScrollModel& model) {
    ScrollLayout layout;
    layout.bar = bar;
    const int width = bar.right - bar.left;
    const int height = bar.bottom - bar.top;
    // Arrows are square; a bar too short for two squares shares its height.
    const int arrow = std::max(0, std::min(width, height / 2));
    layout.upArrow = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
    layout.downArrow = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    layout.track = RECT{bar.left, bar.top + arrow, bar.right, bar.bottom - arrow};
    const int trackLength = layout.track.bottom - layout.track.top;
    // The thumb stays empty here, which scroll_part_at treats as a track that takes no presses.
    if (!model.scrollable() || trackLength < kMinThumbLength) {
        return layout;
    }
    // Done in 64 bits so that track length times row count cannot overflow.
    const long long share = static_cast<long long>(trackLength) * model.visible / model.total;
    const int thumbLength =
        std::min(trackLength, std::max(kMinThumbLength, static_cast<int>(share)));
    const int travel = trackLength - thumbLength;
    // A first row out of range still places the thumb within the track.
    const int first = std::clamp(model.first, 0, model.max_first());
    const int offset = static_cast<int>(static_cast<long long>(travel) * first / model.max_first());
    layout.thumb = RECT{bar.left, layout.track.top + offset, bar.right,
                        layout.track.top + offset + thumbLength};
    return layout;
}

// The arrows are tested before the track. With no thumb, the track answers kNone.
ScrollPart scroll_part_at(const ScrollLayout& layout, POINT point) {
    if (rect_contains(layout.upArrow, point)) {
        return ScrollPart::kLineUp;
    }
    if (rect_contains(layout.downArrow, point)) {
        return ScrollPart::kLineDown;
    }
    if (!rect_contains(layout.track, point) || rect_empty(layout.thumb)) {
        return ScrollPart::kNone;
    }
    if (point.y < layout.thumb.top) {
        return ScrollPart::kPageUp;
    }
    if (point.y >= layout.thumb.bottom) {
        return ScrollPart::kPageDown;
    }
    return ScrollPart::kThumb;
}

// This is the inverse of scroll_layout's placement. For a travel of 51, a max_first of 30 and a
// thumb top 25 pixels down, it gives (25*30 + 25)/51 = 15. An offset beyond the travel is clamped,
// so dragging past either end stops at the first or last row.
int scroll_first_for_thumb(const ScrollLayout& layout, const ScrollModel& model, int thumbTop) {
    const int thumbLength = layout.thumb.bottom - layout.thumb.top;
    const int travel = (layout.track.bottom - layout.track.top) - thumbLength;
    if (travel <= 0 || !model.scrollable()) {
        return model.first;
    }
    const int offset = std::clamp(thumbTop - static_cast<int>(layout.track.top), 0, travel);
    // Rounded to the nearest row, so the thumb follows the pointer evenly.
    const long long first =
        (static_cast<long long>(offset) * model.max_first() + travel / 2) / travel;
    return static_cast<int>(first);
}

// A page is one row less than the view, so one row stays in sight. With 10 visible rows, the view
// moves 9; with 1 visible row, it still moves 1. The result is always within 0..max_first.
int scroll_after_press(const ScrollModel& model, ScrollPart part) {
    const int page = std::max(1, model.visible - 1);
    int first = model.first;
    switch (part) {
        case ScrollPart::kLineUp:
            first -= 1;
            break;
        case ScrollPart::kLineDown:
            first += 1;
            break;
        case ScrollPart::kPageUp:
            first -= page;
            break;
        case ScrollPart::kPageDown:
            first += page;
            break;
        default:
            break;
    }
    return std::clamp(first, 0, model.max_first());
}

// The strip lies just right of the client, as tall as the client.
RECT vertical_bar_screen_rect(HWND handle) {
    const Window* window = find_window(handle);
    if (window == nullptr || (window->style & WS_VSCROLL) == 0) {
        return RECT{};
    }
    const RECT client = client_screen_rect(*window);
    return RECT{client.right, client.top, client.right + kScrollBarWidth, client.bottom};
}

void paint_vertical_bar(HWND handle, const ScrollModel& model, ScrollPart pressed) {
    Window* window = find_window(handle);
    Window* top = top_level_of(window);
    if (window == nullptr || top == nullptr || top->surface == nullptr ||
        !is_effectively_visible(window) || (window->style & WS_VSCROLL) == 0) {
        return;
    }
    Surface& surface = *top->surface;
    RECT clip{0, 0, surface.width, surface.height};
    // A child's bar is clipped to what its parent's client shows, so it cannot paint outside the
    // parent.
    if (Window* parent = find_window(window->parent)) {
        clip = visible_client_clip(*parent);
    }
    const RECT bar = to_surface(*top, vertical_bar_screen_rect(handle));
    clip = rect_intersect(clip, bar);
    if (rect_empty(clip)) {
        return;
    }
    const ScrollLayout layout = scroll_layout(bar, model);
    // A bar that cannot scroll draws its arrows etched and its track with no thumb.
    const bool enabled = model.scrollable();
    draw_arrow_button(surface, clip, layout.upArrow, true, enabled, pressed == ScrollPart::kLineUp);
    draw_arrow_button(surface, clip, layout.downArrow, false, enabled,
                      pressed == ScrollPart::kLineDown);
    dither(surface, clip, layout.track, kHighlightColour, kFaceColour);
    if (!rect_empty(layout.thumb)) {
        // Only the track between the thumb and the pressed end is darkened, in a dark
        // checkerboard.
        if (pressed == ScrollPart::kPageUp) {
            dither(surface, clip, RECT{bar.left, layout.track.top, bar.right, layout.thumb.top},
                   kTrackDark, kTrackDarkAlternate);
        } else if (pressed == ScrollPart::kPageDown) {
            dither(surface, clip,
                   RECT{bar.left, layout.thumb.bottom, bar.right, layout.track.bottom}, kTrackDark,
                   kTrackDarkAlternate);
        }
        draw_button(surface, clip, layout.thumb, false);
    }
    // Only the clipped bar area is marked for update.
    mark_dirty(*top, clip);
}

}  // namespace winapi::controls
