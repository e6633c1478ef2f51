// Painting of the main window: the glyph grid composed off-screen and copied in one
// block, then the colour swatch and the tool buttons drawn directly.
//
// Only the cells that reach into the area being repainted are composed: every cell
// covers its own square and the one-pixel ring of its 2-pixel outline, so the
// pixels inside that area come out as if the whole grid had been drawn, while a
// cell change costs a handful of cells instead of the whole glyph.
#include <algorithm>

#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"

namespace {

// How far a cell's drawing reaches beyond its square: half of the 2-pixel pen,
// with one pixel to spare for how a platform rounds wide outlines.
constexpr int kOutlineReach = 2;
constexpr int kOutlineWidth = 2;
// Rows of each tool picture that are shown, stretched to the button's height.
constexpr int kPictureRows = 24;

bool intersect(const RECT& a, const RECT& b, RECT* result) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        return false;
    }
    *result = r;
    return true;
}

bool overlaps(const RECT& a, const RECT& b) {
    RECT ignored;
    return intersect(a, b, &ignored);
}

RECT to_rect(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// The first and last column (or row) whose cells, with their outline, reach into
// [low, high): a cell starting at origin + side i covers origin + side i - reach up
// to origin + side (i + 1) + reach.
bool reaching_cells(int low, int high, int origin, int count, int side, int reach, int* first,
                    int* last) {
    const int lowest = low - origin - side - reach;
    *first = std::max(0, lowest < 0 ? 0 : lowest / side + 1);
    const int highest = high - origin + reach - 1;
    if (highest < 0) {
        return false;
    }
    *last = std::min(count - 1, highest / side);
    return *first <= *last;
}

// Cells smaller than the classic ten pixels are filled as exact squares, one
// rectangle for each run of equal pixels down a column, with a brush made only when
// the colour changes: a large glyph costs about as many calls as it has runs.
void fill_cell_runs(HDC surface, int* const* glyph, int firstColumn, int lastColumn,
                    int firstRow, int lastRow) {
    const int side = editorState.cellSide;
    HBRUSH brush = nullptr;
    int brushColour = 0;
    for (int x = firstColumn; x <= lastColumn; ++x) {
        int y = firstRow;
        while (y <= lastRow) {
            const int colour = glyph[x][y];
            int end = y + 1;
            while (end <= lastRow && glyph[x][end] == colour) {
                ++end;
            }
            if (brush == nullptr || brushColour != colour) {
                if (brush != nullptr) {
                    DeleteObject(brush);
                }
                brush = CreateSolidBrush(static_cast<COLORREF>(colour));
                brushColour = colour;
            }
            const RECT run{kGridLeft + side * x, kGridTop + side * y, kGridLeft + side * (x + 1),
                           kGridTop + side * end};
            FillRect(surface, &run, brush);
            y = end;
        }
    }
    if (brush != nullptr) {
        DeleteObject(brush);
    }
}

void compose_grid(const RECT& dirty) {
    HDC surface = offscreenSurface.dc;
    FillRect(surface, &dirty, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    const qkFont& font = editorState.font;
    if (font.width <= 0 || font.height <= 0) {
        return;
    }
    const int side = editorState.cellSide;
    const int reach = side == kCellSide ? kOutlineReach : 0;
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;
    if (!reaching_cells(dirty.left, dirty.right, kGridLeft, font.width, side, reach, &firstColumn,
                        &lastColumn) ||
        !reaching_cells(dirty.top, dirty.bottom, kGridTop, font.height, side, reach, &firstRow,
                        &lastRow)) {
        return;
    }
    int* const* glyph = font.glyphs[editorState.currentGlyph];
    if (side != kCellSide) {
        fill_cell_runs(surface, glyph, firstColumn, lastColumn, firstRow, lastRow);
        return;
    }
    // Column by column, each from the top, so later cells cover the outline
    // overlap of earlier ones as when the whole grid is drawn.
    for (int x = firstColumn; x <= lastColumn; ++x) {
        for (int y = firstRow; y <= lastRow; ++y) {
            const Rect cell = editorState.cellRect(GridCell{x, y});
            const COLORREF colour = static_cast<COLORREF>(glyph[x][y]);
            draw_solid_rect(surface, RECT{cell.left, cell.top, cell.right, cell.bottom}, colour,
                            colour);
        }
    }
}

void draw_tool_buttons(HDC dc, const RECT& paintArea) {
    HDC pictures = nullptr;  // made only when a button is to be drawn
    HGDIOBJ original = nullptr;
    for (const ToolButton& button : kToolButtons) {
        const RECT place = tool_button_rect(editorState, button);
        if (!overlaps(place, paintArea)) {
            continue;
        }
        if (pictures == nullptr) {
            pictures = CreateCompatibleDC(dc);
        }
        HBITMAP picture =
            editorState.*button.pressed ? *button.pressedPicture : *button.normalPicture;
        HGDIOBJ previous = SelectObject(pictures, picture);
        if (original == nullptr) {
            original = previous;
        }
        StretchBlt(dc, place.left, place.top, kToolButtonSide, button.drawHeight, pictures, 0, 0,
                   kToolButtonSide, kPictureRows, SRCCOPY);
    }
    if (pictures != nullptr) {
        SelectObject(pictures, original);
        DeleteDC(pictures);
    }
}

}  // namespace

void draw_solid_rect(HDC dc, const RECT& rect, COLORREF fill, COLORREF outline) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, kOutlineWidth, outline);
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void paint_main_window(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) {
        return;
    }
    ensure_offscreen_surface(dc);
    const RECT block = to_rect(editorState.gridArea());
    RECT dirty;
    const bool gridDirty = intersect(block, paint.rcPaint, &dirty);
    if (gridDirty) {
        compose_grid(dirty);
    }

    const RECT swatch = swatch_rect(editorState);
    const RECT swatchReach{swatch.left - kOutlineReach, swatch.top - kOutlineReach,
                           swatch.right + kOutlineReach, swatch.bottom + kOutlineReach};
    if (overlaps(swatchReach, paint.rcPaint)) {
        const COLORREF colour = static_cast<COLORREF>(editorState.currentColour);
        draw_solid_rect(dc, swatch, colour, colour);
    }
    draw_tool_buttons(dc, paint.rcPaint);

    if (gridDirty) {
        BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
               offscreenSurface.dc, dirty.left, dirty.top, SRCCOPY);
    }
    EndPaint(window, &paint);
}
