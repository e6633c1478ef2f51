// The non-client area the layer draws for every window: the classic fixed frame,
// the caption with icon, title and boxes, the menu bar, borders and client edges,
// and the hit test that tells these parts apart.
#include <string>
#include <vector>

#include "resources/resources.h"
#include "window/surface_draw.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

// The caption rectangle, the centring of the caption buttons and icon, and the centring of the
// title text all use this height rather than kCaptionHeight.
constexpr int kCaptionBarHeight = kCaptionHeight - 1;
constexpr int kCaptionTextIndent = 2;
constexpr int kCaptionButtonGap = 2;

// Returns the static edge's thickness only when WS_EX_STATICEDGE is set, and 0 otherwise, so
// callers can subtract it without testing the style.
int static_edge(const Window& window) {
    return (window.exStyle & WS_EX_STATICEDGE) != 0 ? kStaticEdge : 0;
}

// Returns the client edge's thickness only when WS_EX_CLIENTEDGE is set, and 0 otherwise.
int client_edge(const Window& window) {
    return (window.exStyle & WS_EX_CLIENTEDGE) != 0 ? kClientEdge : 0;
}

// The border's thickness, without the edges that lie inside it.
int frame_thickness(const Window& window) {
    // Relies on the left inset being the border plus both edges. For example, a left inset of 5
    // with only a client edge of 2 gives a frame of 3.
    return nonclient_insets(window).left - static_edge(window) - client_edge(window);
}

// The caption bar, in screen coordinates.
RECT caption_rect(const Window& window) {
    const RECT outer = window_screen_rect(window);
    const int frame = frame_thickness(window);
    // The caption lies inside the frame on the left, top and right, and runs down
    // kCaptionBarHeight pixels from the inner top edge.
    return RECT{outer.left + frame, outer.top + frame, outer.right - frame,
                outer.top + frame + kCaptionBarHeight};
}

RECT close_box_rect(const Window& window) {
    const RECT caption = caption_rect(window);
    // Centres the button in the bar. Integer division rounds down, so an odd leftover pixel ends
    // up below the button.
    const int top = caption.top + (kCaptionBarHeight - kCaptionButtonHeight) / 2;
    return RECT{caption.right - kCaptionButtonGap - kCaptionButtonWidth, top,
                caption.right - kCaptionButtonGap, top + kCaptionButtonHeight};
}

// Size boxes appear only on top-level windows that have a system menu and at least one of the two
// box styles. Both boxes are then drawn, and the one whose style is missing is drawn disabled.
bool has_size_boxes(const Window& window) {
    return (window.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0 &&
           (window.style & WS_CHILD) == 0 && (window.style & WS_SYSMENU) != 0;
}

RECT maximize_box_rect(const Window& window) {
    // The maximize box sits one button width plus one gap left of the close box, and the minimize
    // box then abuts it with no gap between.
    return rect_offset(close_box_rect(window), -(kCaptionButtonWidth + kCaptionButtonGap), 0);
}

RECT minimize_box_rect(const Window& window) {
    return rect_offset(maximize_box_rect(window), -kCaptionButtonWidth, 0);
}

RECT icon_rect(const Window& window) {
    const RECT caption = caption_rect(window);
    const int top = caption.top + (kCaptionBarHeight - kSmallIconSize) / 2;
    // A kSmallIconSize square, one pixel in from the caption's left edge and centred vertically in
    // the bar.
    return RECT{caption.left + 1, top, caption.left + 1 + kSmallIconSize, top + kSmallIconSize};
}

// Glyph 0 draws the close cross, glyph 1 draws maximize, and any other value draws minimize. A
// disabled button draws its glyph in shadow grey instead of black.
void draw_caption_button(Surface& surface, const RECT& clip, const RECT& box, int glyph,
                         bool enabled) {
    fill_rect(surface, clip, box, kFaceColour);
    draw_raised_border(surface, clip, box);
    const COLORREF ink = enabled ? kDarkShadowColour : kShadowColour;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    switch (glyph) {
        case 0:  // close: a cross of two-pixel diagonals
            // Seven rows, from d = -3 to 3. Each row paints a two-pixel run on the falling
            // diagonal and a mirrored run on the rising one, and the two meet at (cx, cy) when d
            // is 0.
            for (int d = -3; d <= 3; ++d) {
                fill_rect(surface, clip, RECT{cx + d - 1, cy + d, cx + d + 1, cy + d + 1}, ink);
                fill_rect(surface, clip, RECT{cx - d - 1, cy + d, cx - d + 1, cy + d + 1}, ink);
            }
            break;
        case 1:  // maximize: a window outline with a thick top
            // Rows cy-4 and cy-3 make the thick top. draw_edge then outlines the 9 by 8 box around
            // it.
            fill_rect(surface, clip, RECT{cx - 5, cy - 4, cx + 4, cy - 2}, ink);
            draw_edge(surface, clip, RECT{cx - 5, cy - 4, cx + 4, cy + 4}, ink, ink);
            break;
        default:  // minimize: a bar at the bottom
            // A 6 by 2 bar just below the centre.
            fill_rect(surface, clip, RECT{cx - 4, cy + 2, cx + 2, cy + 4}, ink);
            break;
    }
}

// The caption as it fits in `width` pixels: whole, or cut at a character boundary
// and ended with "..." so that the user sees it goes on.
std::string fitted_caption(const std::string& text, int width) {
    // Fast path: the whole title fits.
    if (text_width(text, UiFont::kBold) <= width) {
        return text;
    }
    const std::string ellipsis = "...";
    // Each pass drops at least one byte and then backs over UTF-8 continuation bytes, so the cut
    // is always made before a whole character. For "Café", where é is two bytes, the first cut at
    // byte 4 lands on a continuation byte, moves to 3, and tries "Caf...".
    std::size_t end = text.size();
    while (end > 0) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;  // never between the bytes of one character
        }
        const std::string candidate = text.substr(0, end) + ellipsis;
        if (text_width(candidate, UiFont::kBold) <= width) {
            return candidate;
        }
    }
    // Reached when even "..." alone is too wide, or when the width is zero or negative. The
    // caller's textClip then cuts the drawn text.
    return ellipsis;
}

void draw_caption(Window& window, Surface& surface, const Window& top, const RECT& clip) {
    // Activity is judged by the top-level window, so a captioned child shows active colours
    // whenever its top-level window is active.
    const bool active = active_window() == top.handle;
    // caption_rect is in screen coordinates, and to_surface maps it into the top-level window's
    // surface.
    const RECT caption = to_surface(top, caption_rect(window));
    fill_rect(surface, clip, caption, active ? kActiveCaptionColour : kInactiveCaptionColour);
    int textLeft = caption.left + kCaptionTextIndent;
    if ((window.style & WS_SYSMENU) != 0 && window.windowClass->smallIcon != nullptr) {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        if (resources::icon_pixels(window.windowClass->smallIcon, &width, &height, &pixels)) {
            draw_icon(surface, clip, to_surface(top, icon_rect(window)), width, height,
                      pixels.data());
        }
        // The text moves past the icon's slot even when the icon's pixels could not be loaded.
        textLeft = caption.left + 1 + kSmallIconSize + kCaptionTextIndent;
    }
    RECT textClip = caption;
    if ((window.style & WS_SYSMENU) != 0) {
        // The leftmost visible box bounds the title: the minimize box when size boxes exist,
        // otherwise the close box.
        const RECT leftmostBox = to_surface(
            top, has_size_boxes(window) ? minimize_box_rect(window) : close_box_rect(window));
        textClip.right = leftmostBox.left - kCaptionButtonGap;
        draw_caption_button(surface, clip, to_surface(top, close_box_rect(window)), 0, true);
        if (has_size_boxes(window)) {
            // Each size box is inked as enabled only when its own style bit is set.
            draw_caption_button(surface, clip, to_surface(top, maximize_box_rect(window)), 1,
                                (window.style & WS_MAXIMIZEBOX) != 0);
            draw_caption_button(surface, clip, to_surface(top, minimize_box_rect(window)), 2,
                                (window.style & WS_MINIMIZEBOX) != 0);
        }
    }
    // Centres the bold font's cell height in the bar, with integer rounding down.
    const int textTop = caption.top + (kCaptionBarHeight - text_height(UiFont::kBold)) / 2;
    // Clipping to textClip keeps the title from running under the buttons. The width given to
    // fitted_caption is the space from textLeft to that limit.
    draw_text(surface, rect_intersect(clip, textClip), textLeft, textTop,
              fitted_caption(window.text, textClip.right - textLeft),
              active ? kCaptionTextColour : kInactiveCaptionTextColour, UiFont::kBold);
}

}  // namespace

void draw_nonclient(Window& window) {
    Window* top = top_level_of(&window);
    // Nothing is drawn without a top-level surface, or for a window that is not effectively
    // visible.
    if (top == nullptr || top->surface == nullptr || !is_effectively_visible(&window)) {
        return;
    }
    Surface& surface = *top->surface;
    RECT clip{0, 0, surface.width, surface.height};
    // A child's frame is limited to its parent's visible client area, and then to its own outer
    // rectangle.
    if (Window* parent = find_window(window.parent)) {
        clip = visible_client_clip(*parent);
    }
    const RECT outer = to_surface(*top, window_screen_rect(window));
    const RECT client = to_surface(*top, client_screen_rect(window));
    clip = rect_intersect(clip, outer);
    if (rect_empty(clip)) {
        return;
    }
    // Everything between the outer edge and the client area starts as button face.
    fill_rect(surface, clip, RECT{outer.left, outer.top, outer.right, client.top}, kFaceColour);
    fill_rect(surface, clip, RECT{outer.left, client.bottom, outer.right, outer.bottom},
              kFaceColour);
    // The side strips cover only the client's rows, because the top and bottom strips already span
    // the full width.
    fill_rect(surface, clip, RECT{outer.left, client.top, client.left, client.bottom}, kFaceColour);
    fill_rect(surface, clip, RECT{client.right, client.top, outer.right, client.bottom},
              kFaceColour);

    RECT edge = outer;
    const int frame = frame_thickness(window);
    // A thin frame gets one black line and a fixed frame or wider gets a raised two-pixel border.
    // Any other width, including zero, gets only the face fill.
    if (frame == kThinBorder) {
        draw_edge(surface, clip, edge, kDarkShadowColour, kDarkShadowColour);
    } else if (frame >= kFixedFrame) {
        draw_raised_border(surface, clip, edge);
    }
    edge = RECT{edge.left + frame, edge.top + frame, edge.right - frame, edge.bottom - frame};
    if (has_caption(window)) {
        // Drawn after the face fill so that it covers it.
        draw_caption(window, surface, *top, clip);
    }
    if (window.menuId != 0) {
        // draw_menu_bar is given only the window and paints the bar on its own.
        draw_menu_bar(window);
    }
    // Inside the border: the static edge, a 1-pixel sunken line, then the client
    // edge; both go round the scroll bars and below the caption and menu bar.
    const RECT insets = nonclient_insets(window);
    // The top inset covers the frame, caption, menu bar and both edges. Taking away the two edges
    // gives the row just under the menu bar, where the static edge begins.
    const int ringTop = outer.top + insets.top - client_edge(window) - static_edge(window);
    RECT ring{outer.left + frame, ringTop, outer.right - frame, outer.bottom - frame};
    if (static_edge(window) != 0) {
        draw_edge(surface, clip, ring, kShadowColour, kHighlightColour);
        ring = RECT{ring.left + kStaticEdge, ring.top + kStaticEdge, ring.right - kStaticEdge,
                    ring.bottom - kStaticEdge};
    }
    if (client_edge(window) != 0) {
        draw_sunken_border(surface, clip, ring);
    }
    // Queues the painted area for present_all.
    mark_dirty(*top, clip);
}

// Screen coordinates, as nonclient_hit_test uses.
RECT caption_screen_rect(const Window& window) {
    return caption_rect(window);
}

RECT system_icon_screen_rect(const Window& window) {
    return icon_rect(window);
}

// The order decides overlaps: client area first, then menu bar, then caption. Inside the caption
// the order is close, minimize, maximize, then icon. Any other point inside the outer rectangle,
// such as the frame or the edges, reports HTBORDER, and no sizing codes are returned.
int nonclient_hit_test(const Window& window, POINT screen) {
    const RECT outer = window_screen_rect(window);
    if (!rect_contains(outer, screen)) {
        return HTNOWHERE;
    }
    if (rect_contains(client_screen_rect(window), screen)) {
        return HTCLIENT;
    }
    if (window.menuId != 0 && rect_contains(menu_bar_screen_rect(window), screen)) {
        return HTMENU;
    }
    if (has_caption(window) && rect_contains(caption_rect(window), screen)) {
        if ((window.style & WS_SYSMENU) != 0) {
            if (rect_contains(close_box_rect(window), screen)) {
                return HTCLOSE;
            }
            if (has_size_boxes(window) && rect_contains(minimize_box_rect(window), screen)) {
                return HTMINBUTTON;
            }
            if (has_size_boxes(window) && rect_contains(maximize_box_rect(window), screen)) {
                return HTMAXBUTTON;
            }
            if (rect_contains(icon_rect(window), screen)) {
                return HTSYSMENU;
            }
        }
        return HTCAPTION;
    }
    return HTBORDER;
}

}  // namespace winapi
