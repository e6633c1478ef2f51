// The glyph grid's geometry and the drawing tools, on the document record alone:
// every change returns the rectangle that needs repainting, and the window code
// passes it on.
#include "editor_state.h"

#include <algorithm>

#include "editor_rules.h"

namespace {

// The main window holds the grid and, right of and below it, the colour fields,
// the character list, the tool buttons and its own frame.
constexpr int kMainWindowExtraWidth = 150;
constexpr int kMainWindowExtraHeight = 100;
// The side panel's controls are 100 wide from 20 right of the grid, with a margin.
constexpr int kSidePanelReach = 130;
// The web address line, 200 x 25 from x 10, stands 3 below the grid. Where the grid
// is narrower than the line, the line would run under the side panel (which starts
// 20 right of the grid), so there it stands below the tool label (which ends at
// y 280) when the grid is shorter than that.
constexpr int kWebLineGap = 3;
// Below the tool label, the lowest control of the side panel.
constexpr int kLowestPanelEdge = 290;
constexpr int kWebLineHighest = 285;
constexpr int kWebLineHeight = 25;
constexpr int kWebLineRight = 210;
constexpr int kSidePanelGap = 20;
constexpr int kBottomMargin = 5;
// A fill repaints the grid and the margin around it, where the outline lies.
constexpr int kFillRepaintMargin = 25;

}  // namespace

Rect EditorState::cellRect(GridCell cell) const {
    const int left = kGridLeft + cellSide * cell.x;
    const int top = kGridTop + cellSide * cell.y;
    return Rect{left, top, left + cellSide, top + cellSide};
}

Rect EditorState::gridArea() const {
    return Rect{0, 0, cellSide * font.width + kGridLeft, cellSide * font.height + kGridTop};
}

Rect EditorState::fullRepaintArea() const {
    const Rect grid = gridArea();
    return Rect{std::min(kFullRepaint.left, grid.left), std::min(kFullRepaint.top, grid.top),
                std::max(kFullRepaint.right, grid.right),
                std::max(kFullRepaint.bottom, grid.bottom)};
}

namespace {

int web_line_top(int gridWidth, int gridHeight) {
    const int belowGrid = kGridTop + gridHeight + kWebLineGap;
    if (gridWidth + kSidePanelGap >= kWebLineRight) {
        return belowGrid;
    }
    return std::max(belowGrid, kWebLineHighest);
}

WindowSize window_size_at(const qkFont& font, int side, WindowSize frame) {
    const int gridWidth = side * font.width;
    const int gridHeight = side * font.height;
    const int leastWidth =
        std::max(gridWidth + kSidePanelReach, kWebLineRight + kBottomMargin) + frame.width;
    const int webTop = web_line_top(gridWidth, gridHeight);
    const int leastHeight =
        std::max(kLowestPanelEdge, webTop + kWebLineHeight + kBottomMargin) + frame.height;
    return WindowSize{std::max(gridWidth + kMainWindowExtraWidth, leastWidth),
                      std::max(gridHeight + kMainWindowExtraHeight, leastHeight)};
}

}  // namespace

int EditorState::webAddressTop() const {
    return web_line_top(cellSide * font.width, cellSide * font.height);
}

WindowSize EditorState::mainWindowSize() const {
    return window_size_at(font, cellSide, frame);
}

int EditorState::fitCellSide(int workWidth, int workHeight) const {
    for (int side = kCellSide; side > kSmallestCellSide; --side) {
        const WindowSize size = window_size_at(font, side, frame);
        if (size.width <= workWidth && size.height <= workHeight) {
            return side;
        }
    }
    return kSmallestCellSide;
}

namespace {

// Index of the cell whose closed interval [start + side i, start + side (i + 1)]
// holds p; on a shared border the lower index wins. -1 when p lies outside all
// `count` cells.
int hit_axis(int p, int start, int count, int side) {
    if (count <= 0 || p < start || p > start + side * count) {
        return -1;
    }
    if (p <= start + side) {
        return 0;
    }
    return (p - start - 1) / side;
}

}  // namespace

std::optional<GridCell> EditorState::hitCell(int px, int py) const {
    if (font.width == 0 || font.height == 0) {
        return std::nullopt;
    }
    const int x = hit_axis(px, kGridLeft, font.width, cellSide);
    const int y = hit_axis(py, kGridTop, font.height, cellSide);
    if (x < 0 || y < 0) {
        return std::nullopt;
    }
    return GridCell{x, y};
}

std::optional<Rect> EditorState::applyTool(int px, int py) {
    const int colour = tool == Tool::Eraser ? font.transparent : currentColour;
    const std::optional<GridCell> cell = hitCell(px, py);
    if (!cell || currentGlyph < 0 || currentGlyph >= kStoredGlyphs ||
        font.glyphs[currentGlyph] == nullptr) {
        return std::nullopt;
    }
    int& pixel = font.glyphs[currentGlyph][cell->x][cell->y];
    const int old = pixel;
    if (old == colour) {
        return std::nullopt;
    }
    if (tool == Tool::Fill) {
        replaceColour(old, colour);
        return Rect{0, 0, cellSide * font.width + kFillRepaintMargin,
                    cellSide * font.height + kFillRepaintMargin};
    }
    noteChange(currentGlyph);
    pixel = colour;
    // The cell and the grid lines around it, one pixel on each side.
    const Rect square = cellRect(*cell);
    return Rect{square.left - 1, square.top - 1, square.right + 1, square.bottom + 1};
}

void EditorState::replaceColour(int from, int to) {
    if (from == to || currentGlyph < 0 || currentGlyph >= kStoredGlyphs ||
        font.glyphs[currentGlyph] == nullptr) {
        return;
    }
    int** glyph = font.glyphs[currentGlyph];
    for (int x = 0; x < font.width; ++x) {
        for (int y = 0; y < font.height; ++y) {
            if (glyph[x][y] == from) {
                noteChange(currentGlyph);
                glyph[x][y] = to;
            }
        }
    }
}

void EditorState::setTransparent(int colour) {
    // The same value again leaves the file's bytes as they are: nothing to save.
    if (font.transparent != colour) {
        history.recordTransparent(font.transparent);
        noteChange(-1);
        font.transparent = colour;
    }
}

int EditorState::packColour(const char* red, const char* green, const char* blue) {
    return colour_component(red) + colour_component(green) * 256 + colour_component(blue) * 65536;
}

const char* EditorState::toolLabel(Tool tool) {
    switch (tool) {
        case Tool::Eraser:
            return "[ Eraser ]";
        case Tool::Fill:
            return "[ Fill ]";
        case Tool::Pencil:
            break;
    }
    return "[ Pencil ]";
}
