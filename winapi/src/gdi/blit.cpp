// Copying pixels between device contexts: BitBlt, and StretchBlt with the
// platform's stretch modes (the default ANDs the pixels a shrink drops).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/gdi_objects.h"

namespace {

using winapi::Surface;
using winapi::gdi::DcKind;
using winapi::gdi::DeviceContext;

// The pixels a DC may be read from: a memory DC's whole bitmap, or a window DC's
// clip (what lies outside it belongs to other windows).
RECT readable_area(const DeviceContext& dc) {
    if (dc.kind == DcKind::Memory && dc.target != nullptr) {
        return RECT{0, 0, dc.target->width, dc.target->height};
    }
    return winapi::gdi::drawable_area(dc);
}

// One direction of a blit: for every visible destination pixel, the run of source
// pixels that lands on it (empty when the run lies outside the readable source).
struct Axis {
    std::int64_t destFirst = 0;  // surface coordinate of the first visible destination pixel
    std::vector<int> sourceFirst;
    std::vector<int> sourceLast;
};

// The first pixel an extent covers. A negative extent runs left (or up) from the
// corner pixel and includes it, as the platform's does: (5, -3) is pixels 3 to 5.
std::int64_t first_pixel(std::int64_t corner, std::int64_t size) {
    return size < 0 ? corner + size + 1 : corner;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The first source pixel that destination pixel `i` takes, both counted from their
// corners. Shrinking, every source pixel lands on the destination pixel holding its
// centre; stretching, a destination pixel shows the source pixel under its centre;
// a centre exactly on a boundary belongs to the pixel nearer the corner. This is
// the platform's choice of rows and columns, measured on both axes, shrinking and
// stretching. No product overflows: i < destCount, and both counts are at most 2^31.
std::int64_t first_source_of(std::int64_t i, std::int64_t sourceCount, std::int64_t destCount) {
    if (sourceCount <= destCount) {
        return floor_div((2 * i + 1) * sourceCount - 1, 2 * destCount);
    }
    return floor_div(2 * i * sourceCount - destCount, 2 * destCount) + 1;
}

Axis map_axis(std::int64_t destCorner, std::int64_t destSize, LONG visibleFirst, LONG visibleEnd,
              std::int64_t sourceCorner, std::int64_t sourceSize, LONG readableFirst,
              LONG readableEnd, bool keepOnePixel) {
    const std::int64_t destStart = first_pixel(destCorner, destSize);
    const std::int64_t destCount = destSize < 0 ? -destSize : destSize;
    const std::int64_t sourceStart = first_pixel(sourceCorner, sourceSize);
    const std::int64_t sourceCount = sourceSize < 0 ? -sourceSize : sourceSize;

    const std::int64_t firstIndex = std::max<std::int64_t>(0, visibleFirst - destStart);
    const std::int64_t endIndex = std::min<std::int64_t>(destCount, visibleEnd - destStart);
    Axis axis;
    axis.destFirst = destStart + firstIndex;
    for (std::int64_t i = firstIndex; i < endIndex; ++i) {
        // Both runs are counted from their corners, in the direction of their extents,
        // so a mirrored blit breaks ties towards the corners as an unmirrored one does.
        const std::int64_t fromCorner = destSize < 0 ? destCount - 1 - i : i;
        std::int64_t first = first_source_of(fromCorner, sourceCount, destCount);
        std::int64_t last = first;
        if (sourceCount > destCount && !keepOnePixel) {
            last = first_source_of(fromCorner + 1, sourceCount, destCount) - 1;
        }
        if (sourceSize < 0) {
            const std::int64_t fromStart = sourceCount - 1 - last;
            last = sourceCount - 1 - first;
            first = fromStart;
        }
        first = std::max<std::int64_t>(sourceStart + first, readableFirst);
        last = std::min<std::int64_t>(sourceStart + last, readableEnd - 1);
        if (first > last) {  // nothing readable: the destination pixel stays
            first = 1;
            last = 0;
        }
        axis.sourceFirst.push_back(static_cast<int>(first));
        axis.sourceLast.push_back(static_cast<int>(last));
    }
    return axis;
}

// Same size, no mirroring: rows are copied whole, in an order that survives overlap.
void copy_unscaled(Surface& dest, const Surface& source, RECT destArea, RECT readable,
                   std::int64_t destX, std::int64_t destY, std::int64_t sourceX,
                   std::int64_t sourceY, std::int64_t width, std::int64_t height) {
    std::int64_t left = std::max<std::int64_t>(destX, destArea.left);
    std::int64_t top = std::max<std::int64_t>(destY, destArea.top);
    std::int64_t right = std::min<std::int64_t>(destX + width, destArea.right);
    std::int64_t bottom = std::min<std::int64_t>(destY + height, destArea.bottom);
    // The source must be readable too; translate its limits into the destination.
    left = std::max(left, readable.left - sourceX + destX);
    top = std::max(top, readable.top - sourceY + destY);
    right = std::min(right, readable.right - sourceX + destX);
    bottom = std::min(bottom, readable.bottom - sourceY + destY);
    if (left >= right || top >= bottom) {
        return;
    }
    const auto columns = static_cast<std::size_t>(right - left);
    const std::int64_t rowCount = bottom - top;
    const bool upwards = &dest == &source && destY > sourceY;
    for (std::int64_t n = 0; n < rowCount; ++n) {
        const std::int64_t y = upwards ? bottom - 1 - n : top + n;
        const std::uint32_t* from =
            source.pixels.data() +
            static_cast<std::size_t>(y - destY + sourceY) * static_cast<std::size_t>(source.width) +
            static_cast<std::size_t>(left - destX + sourceX);
        std::uint32_t* to = &dest.at(static_cast<int>(left), static_cast<int>(y));
        std::memmove(to, from, columns * sizeof(std::uint32_t));
    }
}

std::uint32_t combine(const Surface& source, int x0, int x1, int y0, int y1, int mode) {
    std::uint32_t value = source.at(x0, y0);
    if (mode != BLACKONWHITE && mode != WHITEONBLACK) {
        return value;
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            value = mode == BLACKONWHITE ? value & source.at(x, y) : value | source.at(x, y);
        }
    }
    return value;
}

BOOL blit(HDC destDc, int xDest, int yDest, int wDest, int hDest, HDC sourceDc, int xSrc, int ySrc,
          int wSrc, int hSrc, DWORD rop) {
    DeviceContext* dest = winapi::gdi::find_dc(destDc);
    const DeviceContext* source = winapi::gdi::find_dc(sourceDc);
    if (dest == nullptr || source == nullptr || rop != SRCCOPY || wDest == 0 || hDest == 0 ||
        wSrc == 0 || hSrc == 0) {
        return FALSE;
    }
    const RECT destArea = winapi::gdi::drawable_area(*dest);
    const RECT readable = readable_area(*source);
    if (destArea.left >= destArea.right || readable.left >= readable.right) {
        return TRUE;
    }
    const std::int64_t dx = std::int64_t{xDest} + dest->origin.x;
    const std::int64_t dy = std::int64_t{yDest} + dest->origin.y;
    const std::int64_t sx = std::int64_t{xSrc} + source->origin.x;
    const std::int64_t sy = std::int64_t{ySrc} + source->origin.y;

    if (wDest == wSrc && hDest == hSrc) {
        copy_unscaled(*dest->target, *source->target, destArea, readable, first_pixel(dx, wDest),
                      first_pixel(dy, hDest), first_pixel(sx, wSrc), first_pixel(sy, hSrc),
                      wDest < 0 ? -std::int64_t{wDest} : wDest,
                      hDest < 0 ? -std::int64_t{hDest} : hDest);
        return TRUE;
    }

    const bool keepOne = dest->stretchMode != BLACKONWHITE && dest->stretchMode != WHITEONBLACK;
    const Axis columns = map_axis(dx, wDest, destArea.left, destArea.right, sx, wSrc, readable.left,
                                  readable.right, keepOne);
    const Axis rows = map_axis(dy, hDest, destArea.top, destArea.bottom, sy, hSrc, readable.top,
                               readable.bottom, keepOne);
    // Reading and writing the same pixels: read from a snapshot.
    Surface snapshot;
    const Surface* from = source->target;
    if (source->target == dest->target) {
        snapshot = *source->target;
        from = &snapshot;
    }
    for (std::size_t row = 0; row < rows.sourceFirst.size(); ++row) {
        if (rows.sourceFirst[row] > rows.sourceLast[row]) {
            continue;
        }
        std::uint32_t* line =
            &dest->target->at(static_cast<int>(columns.destFirst),
                              static_cast<int>(rows.destFirst + static_cast<std::int64_t>(row)));
        for (std::size_t column = 0; column < columns.sourceFirst.size(); ++column) {
            if (columns.sourceFirst[column] > columns.sourceLast[column]) {
                continue;
            }
            line[column] = combine(*from, columns.sourceFirst[column], columns.sourceLast[column],
                                   rows.sourceFirst[row], rows.sourceLast[row], dest->stretchMode);
        }
    }
    return TRUE;
}

}  // namespace

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    return blit(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                       int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
    return blit(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}
