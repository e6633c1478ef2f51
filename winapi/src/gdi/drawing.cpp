// Filled shapes and single pixels: FillRect, Rectangle with pens of any width,
// GetPixel and SetPixel, all clipped to the device context's drawable area.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gdi/gdi_objects.h"

namespace {

using winapi::gdi::DeviceContext;
using winapi::gdi::GdiObject;

// Inclusive pixel ranges in surface coordinates; 64 bits so that any int
// coordinate plus any origin stays exact.
struct Span {
    std::int64_t first;
    std::int64_t last;
    bool empty() const { return first > last; }
};

// Four pixels in one store. Plain loops of single stores are what dominated
// drawing the editor's small cells, and the compilers do not widen them here.
typedef std::uint32_t PixelQuad __attribute__((vector_size(16)));

inline void store_quad(std::uint32_t* at, const PixelQuad& quad) {
    std::memcpy(at, &quad, sizeof quad);
}

// Fills `rows` runs of `count` pixels, `stride` apart. Runs of four or more are
// written in four-pixel stores, the last one overlapping its neighbour instead of a
// pixel loop; runs up to 16 pixels (cells, swatches) get loops of their own.
inline void fill_rows(std::uint32_t* line, std::size_t count, std::size_t rows, std::size_t stride,
                      std::uint32_t colour) {
    const PixelQuad quad = {colour, colour, colour, colour};
    if (count < 4) {
        for (; rows > 0; --rows, line += stride) {
            for (std::size_t i = 0; i < count; ++i) {
                line[i] = colour;
            }
        }
    } else if (count <= 8) {
        for (; rows > 0; --rows, line += stride) {
            store_quad(line, quad);
            store_quad(line + count - 4, quad);
        }
    } else if (count <= 12) {
        // The editor's cells: four rows a turn.
        const auto row = [&quad, count](std::uint32_t* at) {
            store_quad(at, quad);
            store_quad(at + 4, quad);
            store_quad(at + count - 4, quad);
        };
        for (; rows >= 4; rows -= 4, line += 4 * stride) {
            row(line);
            row(line + stride);
            row(line + 2 * stride);
            row(line + 3 * stride);
        }
        for (; rows > 0; --rows, line += stride) {
            row(line);
        }
    } else if (count <= 16) {
        for (; rows > 0; --rows, line += stride) {
            store_quad(line, quad);
            store_quad(line + 4, quad);
            store_quad(line + count - 8, quad);
            store_quad(line + count - 4, quad);
        }
    } else {
        for (; rows > 0; --rows, line += stride) {
            for (std::size_t i = 0; i + 4 < count; i += 4) {
                store_quad(line + i, quad);
            }
            store_quad(line + count - 4, quad);
        }
    }
}

class Painter {
  public:
    explicit Painter(DeviceContext& dc) : dc_(dc), area_(winapi::gdi::drawable_area(dc)) {}

    bool nothing_visible() const { return area_.left >= area_.right; }
    std::int64_t to_surface_x(int x) const { return std::int64_t{x} + dc_.origin.x; }
    std::int64_t to_surface_y(int y) const { return std::int64_t{y} + dc_.origin.y; }

    Span visible_rows(Span rows) const {
        return Span{std::max<std::int64_t>(rows.first, area_.top),
                    std::min<std::int64_t>(rows.last, area_.bottom - 1)};
    }

    void row(std::int64_t y, Span columns, COLORREF colour) { block(columns, Span{y, y}, colour); }

    void block(Span columns, Span rows, COLORREF colour) {
        const std::int64_t left = std::max<std::int64_t>(columns.first, area_.left);
        const std::int64_t right = std::min<std::int64_t>(columns.last, area_.right - 1);
        const std::int64_t top = std::max<std::int64_t>(rows.first, area_.top);
        const std::int64_t bottom = std::min<std::int64_t>(rows.last, area_.bottom - 1);
        if (left > right || top > bottom) {
            return;
        }
        const auto stride = static_cast<std::size_t>(dc_.target->width);
        const auto count = static_cast<std::size_t>(right - left + 1);
        std::uint32_t* line = dc_.target->pixels.data() + static_cast<std::size_t>(top) * stride +
                              static_cast<std::size_t>(left);
        fill_rows(line, count, static_cast<std::size_t>(bottom - top + 1), stride, colour);
    }

  private:
    DeviceContext& dc_;
    RECT area_;
};

bool contains(Span span, std::int64_t value) {
    return value >= span.first && value <= span.last;
}

// A brush handed to FillRect: a brush object, or a system colour index plus one.
const GdiObject* resolve_brush(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<std::uintptr_t>(winapi::gdi::kSystemColourCount)) {
        brush = winapi::gdi::system_brush(static_cast<int>(value) - 1);
    }
    const GdiObject* object = winapi::gdi::find_object(brush);
    if (object == nullptr || object->kind != winapi::gdi::ObjectKind::Brush) {
        return nullptr;
    }
    return object;
}

// Where a point of the DC lies on its surface, when it may be touched there.
bool pixel_position(const DeviceContext& dc, int x, int y, int* surfaceX, int* surfaceY) {
    const RECT area = winapi::gdi::drawable_area(dc);
    const std::int64_t sx = std::int64_t{x} + dc.origin.x;
    const std::int64_t sy = std::int64_t{y} + dc.origin.y;
    if (sx < area.left || sx >= area.right || sy < area.top || sy >= area.bottom) {
        return false;
    }
    *surfaceX = static_cast<int>(sx);
    *surfaceY = static_cast<int>(sy);
    return true;
}

// The platform's geometry: the brush fills (left, top) to (right - 1, bottom - 1)
// exclusive, and the outline runs along the outermost of those pixels, a pen of
// width w reaching w / 2 pixels outwards and (w - 1) / 2 inwards. So a 1-pixel pen
// covers columns left and right - 1, and a 2-pixel pen left - 1 .. left and
// right - 1 .. right. Corners arrive ordered and the rectangle is not empty.
void draw_outline_and_fill(DeviceContext& dc, int left, int top, int right, int bottom) {
    Painter painter(dc);
    const std::int64_t l = painter.to_surface_x(left);
    const std::int64_t t = painter.to_surface_y(top);
    const std::int64_t r = painter.to_surface_x(right) - 1;  // last column of the outline
    const std::int64_t b = painter.to_surface_y(bottom) - 1;

    const GdiObject* pen = dc.penObject;
    const GdiObject* brush = dc.brushObject;
    const bool hasPen = !pen->hollow;
    const bool hasBrush = !brush->hollow;

    const std::int64_t outward = hasPen ? pen->penWidth / 2 : 0;
    const std::int64_t inward = hasPen ? (pen->penWidth - 1) / 2 : -1;
    const Span outerColumns{l - outward, r + outward};
    const Span outerRows{t - outward, b + outward};
    // Pixels the outline leaves free.
    const Span innerColumns{l + inward + 1, r - inward - 1};
    const Span innerRows{t + inward + 1, b - inward - 1};
    const Span fillColumns{std::max(l, innerColumns.first), std::min(r - 1, innerColumns.last)};
    const Span fillRows{std::max(t, innerRows.first), std::min(b - 1, innerRows.last)};

    const Span rows = painter.visible_rows(hasPen ? outerRows : fillRows);
    const bool solidOutline = innerColumns.empty() || innerRows.empty();
    for (std::int64_t y = rows.first; y <= rows.last; ++y) {
        const bool insideOutline = !solidOutline && contains(innerRows, y);
        if (hasPen && !insideOutline) {
            painter.row(y, outerColumns, pen->colour);
            continue;
        }
        if (hasPen) {
            painter.row(y, Span{outerColumns.first, innerColumns.first - 1}, pen->colour);
            painter.row(y, Span{innerColumns.last + 1, outerColumns.last}, pen->colour);
        }
        if (hasBrush && contains(fillRows, y)) {
            painter.row(y, fillColumns, brush->colour);
        }
    }
}

// The fill covers all the outline leaves free, so a pen and brush of one colour
// make a solid block reaching w / 2 (`outward`) beyond the outline's middle.
// Written out rather than through Painter, so that it compiles to straight-line code.
[[gnu::always_inline]] inline void fill_solid_rectangle(DeviceContext& dc, int left, int top,
                                                        int right, int bottom,
                                                        const GdiObject& pen) {
    // Pen widths are at least 1.
    const std::int64_t outward = static_cast<unsigned>(pen.penWidth) >> 1;
    const COLORREF colour = pen.colour;
    winapi::Surface* target = dc.target;
    if (target == nullptr) {
        return;
    }
    // Surface coordinates, right and bottom exclusive, cut to the clip and the surface
    // (drawable_area's work, folded in).
    const std::int64_t l = std::max<std::int64_t>(
        std::max<std::int64_t>(std::int64_t{left} + dc.origin.x - outward, dc.clip.left), 0);
    const std::int64_t r = std::min<std::int64_t>(
        std::min<std::int64_t>(std::int64_t{right} + dc.origin.x + outward, dc.clip.right),
        target->width);
    const std::int64_t t = std::max<std::int64_t>(
        std::max<std::int64_t>(std::int64_t{top} + dc.origin.y - outward, dc.clip.top), 0);
    const std::int64_t b = std::min<std::int64_t>(
        std::min<std::int64_t>(std::int64_t{bottom} + dc.origin.y + outward, dc.clip.bottom),
        target->height);
    if (l >= r || t >= b) {
        return;
    }
    const auto stride = static_cast<std::size_t>(target->width);
    fill_rows(
        target->pixels.data() + static_cast<std::size_t>(t) * stride + static_cast<std::size_t>(l),
        static_cast<std::size_t>(r - l), static_cast<std::size_t>(b - t), stride, colour);
}

// Rectangle in general: corners in any order, empty rectangles, hollow pens or
// brushes, outlines in their own colour.
[[gnu::noinline]] BOOL draw_rectangle(DeviceContext& dc, int left, int top, int right, int bottom) {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (left == right || top == bottom) {
        return TRUE;
    }
    const GdiObject* pen = dc.penObject;
    const GdiObject* brush = dc.brushObject;
    if (!pen->hollow && !brush->hollow && pen->colour == brush->colour) {
        fill_solid_rectangle(dc, left, top, right, bottom, *pen);
        return TRUE;
    }
    draw_outline_and_fill(dc, left, top, right, bottom);
    return TRUE;
}

}  // namespace

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = winapi::gdi::find_dc(hDC);
    const GdiObject* brush = resolve_brush(hbr);
    if (dc == nullptr || brush == nullptr || lprc == nullptr) {
        return 0;
    }
    Painter painter(*dc);
    if (brush->hollow || painter.nothing_visible()) {
        return 1;
    }
    painter.block(Span{painter.to_surface_x(lprc->left), painter.to_surface_x(lprc->right) - 1},
                  Span{painter.to_surface_y(lprc->top), painter.to_surface_y(lprc->bottom) - 1},
                  brush->colour);
    return 1;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = winapi::gdi::find_dc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    const GdiObject* pen = dc->penObject;
    const GdiObject* brush = dc->brushObject;
    // The editor paints each cell with a pen and brush of one colour: keep that case
    // free of everything else.
    if (left < right && top < bottom && !(pen->hollow | brush->hollow) &&
        pen->colour == brush->colour) {
        fill_solid_rectangle(*dc, left, top, right, bottom, *pen);
        return TRUE;
    }
    return draw_rectangle(*dc, left, top, right, bottom);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    const DeviceContext* dc = winapi::gdi::find_dc(hdc);
    int sx = 0;
    int sy = 0;
    if (dc == nullptr || !pixel_position(*dc, x, y, &sx, &sy)) {
        return CLR_INVALID;
    }
    return dc->target->at(sx, sy);
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = winapi::gdi::find_dc(hdc);
    int sx = 0;
    int sy = 0;
    if (dc == nullptr || !pixel_position(*dc, x, y, &sx, &sy)) {
        return CLR_INVALID;
    }
    const COLORREF stored = color & winapi::gdi::kColourMask;
    dc->target->at(sx, sy) = stored;
    return stored;
}
