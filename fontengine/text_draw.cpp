// Drawing text into a 32-bit canvas the way an opaque text-out does: cell
// backgrounds first, then every glyph's coverage blended over them, clipped.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "font_engine.h"

namespace fontengine {
namespace {

struct ClipBox {
    int left, top, right, bottom;  // right/bottom exclusive, inside the canvas
};

// Intersects the clip with the canvas bounds, so later pixel writes need no further bound checks:
// a clip right of 500 on a 320-wide canvas becomes 320.
ClipBox effective_clip(const Canvas& canvas) {
    ClipBox box{std::max(canvas.clipLeft, 0), std::max(canvas.clipTop, 0),
                std::min(canvas.clipRight, canvas.width),
                std::min(canvas.clipBottom, canvas.height)};
    return box;
}

bool is_empty(const ClipBox& box) {
    return box.left >= box.right || box.top >= box.bottom;
}

// Pen positions can run far outside the canvas; 64-bit arithmetic keeps them exact.
int clamp_to_int(long long value) {
    // Clamping to about plus or minus 2^30 turns a distant pen position into an int without
    // overflow while keeping it outside any canvas.
    return static_cast<int>(std::clamp<long long>(value, -(1LL << 30), 1LL << 30));
}

// Fills only the rectangle's overlap with the clip; a rectangle wholly outside gives an empty
// range.
void fill_rect(Canvas& canvas, const ClipBox& clip, long long left, long long top, long long right,
               long long bottom, std::uint32_t colour) {
    const int x0 = clamp_to_int(std::max<long long>(left, clip.left));
    const int x1 = clamp_to_int(std::min<long long>(right, clip.right));
    const int y0 = clamp_to_int(std::max<long long>(top, clip.top));
    const int y1 = clamp_to_int(std::min<long long>(bottom, clip.bottom));
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
        // max(x0, x1) keeps the fill range from running backwards when the rectangle lies left or
        // right of the clip.
        std::fill(row + x0, row + std::max(x0, x1), colour);
    }
}

// Works in glyph-local coordinates, limiting gx and gy to the part inside the clip: an origin of
// -5 with clip left 0 starts at column 5.
void blend_glyph(Canvas& canvas, const ClipBox& clip, long long penX, long long cellY,
                 const Glyph& glyph, std::uint32_t colour) {
    const long long originX = penX + glyph.left;
    const long long originY = cellY + glyph.top;
    const int gx0 = clamp_to_int(std::max<long long>(0, clip.left - originX));
    const int gx1 = clamp_to_int(std::min<long long>(glyph.width, clip.right - originX));
    const int gy0 = clamp_to_int(std::max<long long>(0, clip.top - originY));
    const int gy1 = clamp_to_int(std::min<long long>(glyph.height, clip.bottom - originY));
    for (int gy = gy0; gy < gy1; ++gy) {
        const std::uint8_t* coverage =
            glyph.coverage.data() + static_cast<std::size_t>(gy) * glyph.width;
        // Only in-clip positions form pointers; the origin itself may lie far outside.
        std::uint32_t* row =
            canvas.pixels + static_cast<std::ptrdiff_t>(originY + gy) * canvas.stride;
        for (int gx = gx0; gx < gx1; ++gx) {
            // Zero coverage leaves the pixel untouched, so transparent text keeps whatever lies
            // beneath.
            if (coverage[gx] == 0)
                continue;
            std::uint32_t& pixel = row[originX + gx];
            pixel = blend_colour(colour, pixel, coverage[gx]);
        }
    }
}

}  // namespace

// Mixes the low three bytes channel by channel with rounding, and the top byte of the result is
// always zero; foreground 255 over 0 at coverage 128 gives (32640 + 127) / 255 = 128.
std::uint32_t blend_colour(std::uint32_t foreground, std::uint32_t background,
                           std::uint8_t coverage) {
    const std::uint32_t weight = coverage;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t fg = (foreground >> shift) & 0xFFu;
        const std::uint32_t bg = (background >> shift) & 0xFFu;
        const std::uint32_t channel = (fg * weight + bg * (255u - weight) + 127u) / 255u;
        result |= channel << shift;
    }
    return result;
}

// Collects glyphs and the end pen position first, then fills the background and blends the glyphs;
// it returns the pen position after the last glyph even when nothing could be drawn.
int draw_text(Canvas& canvas, int x, int y, const std::string& text, Font& font,
              std::uint32_t colour, std::uint32_t background, bool opaque) {
    const std::vector<std::uint32_t> codepoints = decode_utf8(text);
    std::vector<const Glyph*> glyphs;
    glyphs.reserve(codepoints.size());
    long long end = x;
    for (std::uint32_t codepoint : codepoints) {
        const Glyph& glyph = font.glyph(codepoint);
        glyphs.push_back(&glyph);
        end += glyph.advance;
    }
    // A null buffer or a stride narrower than the width skips all drawing.
    const bool drawable = canvas.pixels != nullptr && canvas.stride >= canvas.width;
    const ClipBox clip = effective_clip(canvas);
    if (drawable && !is_empty(clip)) {
        // All cells first: a glyph reaching into its neighbour's cell keeps its pixels.
        if (opaque)
            fill_rect(canvas, clip, x, y, end, static_cast<long long>(y) + font.cellHeight(),
                      background);
        // Each glyph is placed at the running pen with its cell top at y, so glyph.top counts from
        // the cell top.
        long long pen = x;
        for (const Glyph* glyph : glyphs) {
            blend_glyph(canvas, clip, pen, y, *glyph, colour);
            pen += glyph->advance;
        }
    }
    return clamp_to_int(end);
}

}  // namespace fontengine
