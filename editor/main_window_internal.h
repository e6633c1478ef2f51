// What the main window's creation, painting and input share: its controls, the
// off-screen surface of the glyph grid and the places of the painted elements.
#pragma once

#include <windows.h>

#include "editor_state.h"

struct MainWindowControls {
    HWND redField = nullptr;
    HWND redLabel = nullptr;
    HWND greenLabel = nullptr;
    HWND greenField = nullptr;
    HWND blueLabel = nullptr;
    HWND blueField = nullptr;
    HWND setColorButton = nullptr;
    HWND characterList = nullptr;
    HWND toolLabel = nullptr;
    HWND webAddressLine = nullptr;
};
extern MainWindowControls mainControls;

// The grid is composed here and copied to the window in one block. The bitmap is
// at least as large as the grid area of the current font.
struct OffscreenSurface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ originalBitmap = nullptr;
    int width = 0;
    int height = 0;
};
extern OffscreenSurface offscreenSurface;

// Control ids of the side panel.
constexpr int kRedFieldId = 1;
constexpr int kSetColorId = 4;
constexpr int kCharacterListId = 5;
constexpr int kLastCharacterCode = 126;

// Commands of the grid's context menu, beside the menu bar's 40001 to 40010.
enum GlyphCommand : int {
    kCopyGlyphCommand = 40101,
    kPasteGlyphCommand,
    kClearGlyphCommand,
    kFlipHorizontalCommand,
    kFlipVerticalCommand,
    kShiftLeftCommand,
    kShiftRightCommand,
    kShiftUpCommand,
    kShiftDownCommand,
    kInvertGlyphCommand,
    kUndoCommand,
    kRedoCommand,
    kPreviewCommand,
};

// The side panel's painted elements, placed from the current font's width.
struct ToolButton {
    Tool tool;
    int left;        // client x at a font width of 0
    int drawHeight;  // the picture is stretched to 25 x drawHeight
    HBITMAP* normalPicture;
    HBITMAP* pressedPicture;
    bool EditorState::*pressed;
};
extern const ToolButton kToolButtons[3];
constexpr int kToolButtonTop = 225;
constexpr int kToolButtonSide = 25;
constexpr int kSwatchTop = 181;
constexpr int kSwatchBottom = 191;
constexpr int kSwatchWidth = 100;

// Overlapped windows without sizing border or maximize box: none can be resized.
constexpr DWORD kMainWindowStyle = WS_SYSMENU | WS_MINIMIZEBOX;

// The cell side x the font's width: the side panel's places follow it.
int grid_width_pixels(const EditorState& state);
// Measures the main window's frame and chooses the cell side at which the window
// fits the work area of its monitor (of the primary one before it exists).
void fit_cells_to_work_area(HWND window);
RECT swatch_rect(const EditorState& state);
RECT tool_button_rect(const EditorState& state, const ToolButton& button);
// Inclusive hit areas, as the mouse handling tests them.
bool in_inclusive_rect(const RECT& area, int x, int y);

// Invalidates the full repaint rectangle and, for a font whose grid reaches beyond
// it, the whole grid as well.
void invalidate_full_repaint(HWND window);

void create_main_window_contents(HWND window);
// Makes the surface anew when the current font's grid needs more room than it has.
void ensure_offscreen_surface(HDC reference);
void release_offscreen_surface();
void paint_main_window(HWND window);
void draw_solid_rect(HDC dc, const RECT& rect, COLORREF fill, COLORREF outline);

// Keys of the whole editor that reach the side panel's controls go to the main
// window: the controls keep the keys they use themselves.
void pass_editor_keys_to(HWND window, const MainWindowControls& controls);
// A key pressed in the main window (or passed on by a control); false when it is
// not one of the editor's keys.
bool main_window_key(HWND window, UINT key);
// Runs a command of the grid's context menu (a GlyphCommand); false for any other id.
bool run_glyph_command(HWND window, int id);
// Makes the grid's context menu, hidden, owned by the main window.
void create_glyph_menu(HWND owner);
void destroy_glyph_menu();
// The context menu of the grid at client point (x, y).
void show_glyph_menu(HWND window, int x, int y);
// The context menu while it is open, else nullptr.
HWND glyph_menu();
// Undo (or redo) and the repaint it asks for.
void undo_change(HWND window, bool redo);
// Repaints the grid after a change of the current glyph's pixels.
void invalidate_grid(HWND window);

void main_window_button_down(HWND window, int x, int y);
void main_window_button_up(HWND window, int x, int y);
void main_window_drag(HWND window, int x, int y);
void set_color_clicked(HWND window);
void character_selection_changed(HWND window);
