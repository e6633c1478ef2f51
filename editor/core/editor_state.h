// The editor's one document record and its glyph-editing rules, free of any
// window system: the window code turns mouse input into these calls and hands
// the returned rectangles to the window system for repainting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "edit_history.h"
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
// The side of a grid cell whenever the window fits its screen; smaller screens get
// the largest whole number of pixels that fits, down to kSmallestCellSide.
constexpr int kCellSide = 10;
constexpr int kSmallestCellSide = 1;
constexpr int kGridLeft = 10;
constexpr int kGridTop = 20;
constexpr int kStartGlyph = 97;
constexpr int kStartColour = 0x000000FF;  // pure red
// Repainted after a change of glyph, a new layout and Open; the grid of a large
// font reaches beyond it, so fullRepaintArea() joins the two.
constexpr Rect kFullRepaint{0, 0, 1024, 768};

// What the glyph operations do to the current glyph; each is one undo step.
enum class GlyphOperation {
    Clear,           // every pixel transparent
    FlipHorizontal,  // left and right exchanged
    FlipVertical,    // top and bottom exchanged
    ShiftLeft,       // one pixel over; the column pushed off the edge is lost and
    ShiftRight,      // the one coming in is transparent
    ShiftUp,
    ShiftDown,
    Invert,  // ink becomes transparent, transparent pixels take the current colour
    Paste,   // the copied glyph, from the top-left corner as far as both reach
};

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
    // The side of a grid cell in pixels, chosen for the screen by fitCellSide.
    int cellSide = kCellSide;
    // What the main window's frame, caption and menu bar add around its client
    // area; the window code measures it, and the minimum window size includes it.
    WindowSize frame{0, 0};
    // Undo and redo of every change to the font; Open clears it.
    EditHistory history;
    // The glyph last copied, column after column, and its size (0 x 0: nothing yet).
    std::vector<int> copiedGlyph;
    int copiedWidth = 0;
    int copiedHeight = 0;

    EditorState() { zero(&font); }
    ~EditorState() { history.clear(); }
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    // Opens one undo step: a stroke from button down to button up, a command. The
    // changes made until endChange are undone together.
    void beginChange();
    // Closes the step; `changed` then says whether the document differs from the
    // state it was last saved in (undoing back to that state clears it). True when
    // the step changed anything and was kept.
    bool endChange();
    // Undo and redo of the last step; nothing happens when there is none.
    HistoryOutcome undo();
    HistoryOutcome redo();
    // Replaces the font by a blank one of the given size, as one undo step.
    void startNewFont(int width, int height);
    // Forgets the history, for a font that was opened.
    void forgetHistory();

    // The current glyph into copiedGlyph; false when there is no glyph.
    bool copyGlyph();
    // Applies `operation` to the current glyph as one undo step; true when a pixel
    // changed (the grid then needs repainting).
    bool applyGlyphOperation(GlyphOperation operation);

    // Client-area pixels of one grid cell.
    Rect cellRect(GridCell cell) const;
    // The grid of the current font, from the client area's corner.
    Rect gridArea() const;
    // The full repaint rectangle joined with the grid area of the current font.
    Rect fullRepaintArea() const;
    // The main window's outer size for the current font and cell side: the grid with
    // its margins and the side panel, and never less than shows every control of the
    // side panel and the tool label.
    WindowSize mainWindowSize() const;
    // Where the web address line stands: just below the grid, and below the side
    // panel when the grid is shorter than the panel.
    int webAddressTop() const;
    // The largest cell side from kCellSide down to kSmallestCellSide at which the main
    // window fits a work area of workWidth x workHeight; the smallest when none does.
    int fitCellSide(int workWidth, int workHeight) const;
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
            noteChange(glyph);
            pixel = colour;
        }
    }
    // The font's transparent colour becomes `colour`.
    void setTransparent(int colour);
    // The colour the three colour fields' texts give, red in the low byte.
    static int packColour(const char* red, const char* green, const char* blue);
    // The text of the label that names the current tool.
    static const char* toolLabel(Tool tool);

  private:
    // Before a pixel of `glyph` changes: the history keeps the glyph as it was.
    void noteChange(int glyph);
    // At every step boundary: while `changed` is clear, the document is in the state
    // it was saved in (Save, Open and New clear it without telling the history).
    void syncSavedPosition();

    static constexpr unsigned long kNoSavedPosition = ~0ul;
    unsigned long savedPosition_ = 0;
};
