// The editor's one document record and its glyph-editing rules, free of any
// window system: the window code turns mouse input into these calls and hands
// the returned rectangles to the window system for repainting.
#pragma once

#include <optional>
#include <string>

#include "qkfont.h"

// Stored values are part of the design: Eraser 0, Pencil 1, Fill 2.
enum class Tool { Eraser = 0, Pencil = 1, Fill = 2 };

// A pixel of the current glyph: column x, row y.
struct GridCell {
    int x;
    int y;
    bool operator==(const GridCell& other) const { return x == other.x && y == other.y; }
};

// Client-area pixels, right and bottom exclusive (the layout of a Windows RECT).
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
    bool operator==(const Rect& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

struct WindowSize {
    int width;
    int height;
};

// Longest path the editor keeps, without its terminating zero.
constexpr int kMaxPathChars = 259;
constexpr char kUntitledName[] = "Untitled.qkf";
constexpr int kCellSide = 10;
constexpr int kGridLeft = 10;
constexpr int kGridTop = 20;
constexpr int kStartGlyph = 97;
constexpr int kStartColour = 0x000000FF;  // pure red
// Repainted after a change of glyph, a new layout and Open; the grid of a large
// font reaches beyond it, so fullRepaintArea() joins the two.
constexpr Rect kFullRepaint{0, 0, 1024, 768};

struct EditorState {
    qkFont font;
    int currentGlyph = kStartGlyph;
    int currentColour = kStartColour;
    Tool tool = Tool::Pencil;
    char fileName[kMaxPathChars + 1] = "Untitled.qkf";
    bool eraserPressed = false;
    bool pencilPressed = false;
    bool fillPressed = false;
    // True while the document holds changes its file does not: set by every change
    // of a pixel or of `transparent`, cleared when a font is started, opened or saved.
    bool changed = false;

    EditorState() { zero(&font); }
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    // Client-area pixels of one grid cell.
    Rect cellRect(GridCell cell) const;
    // The grid of the current font, from the client area's corner.
    Rect gridArea() const;
    // The full repaint rectangle joined with the grid area of the current font.
    Rect fullRepaintArea() const;
    // The main window's outer size for the current font.
    WindowSize mainWindowSize() const;
    // The cell under client point (px, py); nothing off the grid or without a font.
    std::optional<GridCell> hitCell(int px, int py) const;
    // Paints at (px, py) with the current tool; returns the area to repaint, or
    // nothing when no pixel changed.
    std::optional<Rect> applyTool(int px, int py);
    // Every pixel of the current glyph in colour `from` becomes `to` (the Fill tool).
    void replaceColour(int from, int to);
    // Pixel (x, y) of glyph `glyph` becomes `colour`, for conversion and import.
    void storePixel(int glyph, int x, int y, int colour) {
        int& pixel = font.glyphs[glyph][x][y];
        if (pixel != colour) {
            pixel = colour;
            changed = true;
        }
    }
    // The font's transparent colour becomes `colour`.
    void setTransparent(int colour);
    // The colour the three colour fields' texts give, red in the low byte.
    static int packColour(const char* red, const char* green, const char* blue);
    // The text of the label that names the current tool.
    static const char* toolLabel(Tool tool);
};
