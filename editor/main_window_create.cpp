// The main window's side panel: its controls at creation and after a new layout,
// the character list, and the off-screen surface the grid is composed on.
#include <algorithm>

#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"
#include "web_address.h"

// Window handles of the side panel's controls, kept for the input handlers, which read the colour
// fields and list by handle and not by control id.
MainWindowControls mainControls;
// The single off-screen surface that paint_main_window composes the grid on; empty until
// ensure_offscreen_surface first runs.
OffscreenSurface offscreenSurface;

// Each button's left is an offset from the grid's right edge. With a 25-pixel side, the buttons
// cover grid width +20 to +45, +50 to +75 and +80 to +105, so they never overlap.
const ToolButton kToolButtons[3] = {
    {Tool::Eraser, 20, 25, &eraserBitmap, &eraserPressedBitmap, &EditorState::eraserPressed},
    {Tool::Pencil, 50, 24, &pencilBitmap, &pencilPressedBitmap, &EditorState::pencilPressed},
    {Tool::Fill, 80, 24, &fillBitmap, &fillPressedBitmap, &EditorState::fillPressed},
};

namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

// For a child window the HMENU argument carries its control id, which WM_COMMAND reports back to
// the parent.
HWND create_control(HWND parent, DWORD extendedStyle, const char* className, const char* text,
                    DWORD extraStyle, int x, int y, int width, int height, int id) {
    return CreateWindowExA(extendedStyle, className, text, kChildStyle | extraStyle, x, y, width,
                           height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

// Adds one item per code from 0 to kLastCharacterCode, so an item's index is its character code;
// code 0 becomes an empty item. The combo box has no CBS_SORT, so the items stay in that order.
void fill_character_list(HWND list) {
    for (int code = 0; code <= kLastCharacterCode; ++code) {
        const char item[2] = {static_cast<char>(code), '\0'};
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so this only sets what the list shows and leaves the
    // editor's current glyph untouched.
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(kStartGlyph), 0);
}

void move_control(HWND control, int x, int y, int width, int height) {
    // With no flags, the position, the size and the z-order all change.
    SetWindowPos(control, nullptr, x, y, width, height, 0);
}

}  // namespace

// For example, a cell side of 10 and a font 8 cells wide give 80, so the side panel starts at 100.
int grid_width_pixels(const EditorState& state) {
    return state.cellSide * state.font.width;
}

void fit_cells_to_work_area(HWND window) {
    RECT frame{0, 0, 0, 0};
    // Measures the extra size the caption, menu bar and borders add to an empty client area; the
    // cell fit needs this to know how much of the work area is left for the grid.
    AdjustWindowRectEx(&frame, kMainWindowStyle | WS_CAPTION, TRUE, 0);
    editorState.frame = WindowSize{frame.right - frame.left, frame.bottom - frame.top};
    RECT work{0, 0, 0, 0};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // Tries the window's own monitor first, then the primary work area, and falls back to the
    // whole primary screen if both queries fail.
    if (window != nullptr &&
        GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        work = monitor.rcWork;
    } else if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    editorState.cellSide = editorState.fitCellSide(work.right - work.left, work.bottom - work.top);
}

RECT swatch_rect(const EditorState& state) {
    const int left = grid_width_pixels(state) + 20;
    return RECT{left, kSwatchTop, left + kSwatchWidth, kSwatchBottom};
}

RECT tool_button_rect(const EditorState& state, const ToolButton& button) {
    const int left = grid_width_pixels(state) + button.left;
    return RECT{left, kToolButtonTop, left + kToolButtonSide, kToolButtonTop + kToolButtonSide};
}

// The right and bottom edges count, so a 25-pixel button answers to 26 pixels in each direction.
bool in_inclusive_rect(const RECT& area, int x, int y) {
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

void create_main_window_contents(HWND window) {
    const int side = grid_width_pixels(editorState) + 20;
    const int webTop = editorState.webAddressTop();
    MainWindowControls& c = mainControls;
    // Only the red field, the Set Color button and the character list get ids, because only those
    // are matched in WM_COMMAND.
    c.redField =
        create_control(window, WS_EX_CLIENTEDGE, "Edit", "255", 0, side, 25, 100, 25, kRedFieldId);
    c.redLabel = create_control(window, 0, "Static", "Red value", 0, side, 5, 50, 13, 0);
    c.greenLabel = create_control(window, 0, "Static", "Green value", 0, side, 50, 50, 13, 0);
    c.greenField = create_control(window, WS_EX_CLIENTEDGE, "Edit", "0", 0, side, 70, 100, 25, 0);
    c.blueLabel = create_control(window, 0, "Static", "Blue value", 0, side, 100, 50, 13, 0);
    c.blueField = create_control(window, WS_EX_CLIENTEDGE, "Edit", "0", 0, side, 118, 100, 25, 0);
    c.setColorButton =
        create_control(window, 0, "Button", "Set Color", 0, side, 151, 100, 25, kSetColorId);
    c.characterList = create_control(window, 0, "ComboBox", "NULL",
                                     CBS_DROPDOWNLIST | WS_VSCROLL | CBS_DISABLENOSCROLL, side, 196,
                                     100, 25, kCharacterListId);
    c.toolLabel = create_control(window, 0, "Static", "[ Pencil ]", 0, side, 255, 60, 25, 0);
    c.webAddressLine =
        create_control(window, 0, "Static", kWebAddress, WS_DISABLED, 10, webTop, 200, 25, 0);
    // Runs after every control exists: the list must be filled before it is selected, and the key
    // passing is attached to each control's handle.
    fill_character_list(c.characterList);
    pass_editor_keys_to(window, c);

    // The window's DC serves only as the compatible reference for the surface; the surface keeps
    // no link to it.
    HDC windowDc = GetDC(window);
    ensure_offscreen_surface(windowDc);
    ReleaseDC(window, windowDc);
}

void ensure_offscreen_surface(HDC reference) {
    const Rect area = editorState.gridArea();
    OffscreenSurface& s = offscreenSurface;
    // The surface is reused while it reaches the grid area's right and bottom edges, because the
    // grid is copied at the same client coordinates.
    if (s.dc != nullptr && s.width >= area.right && s.height >= area.bottom) {
        return;
    }
    // Grow to the larger of old and new in each direction, so fonts of alternating
    // shapes do not make the surface again at every change.
    const int width = std::max(s.width, area.right);
    const int height = std::max(s.height, area.bottom);
    release_offscreen_surface();
    s.dc = CreateCompatibleDC(reference);
    s.bitmap = CreateCompatibleBitmap(reference, width, height);
    // The DC's original bitmap is kept so it can be selected back in before the DC is deleted.
    s.originalBitmap = SelectObject(s.dc, s.bitmap);
    s.width = width;
    s.height = height;
}

void release_offscreen_surface() {
    OffscreenSurface& s = offscreenSurface;
    if (s.dc != nullptr) {
        // Deselects the bitmap before it is deleted, since a bitmap still selected into a DC
        // cannot be deleted.
        SelectObject(s.dc, s.originalBitmap);
        DeleteDC(s.dc);
    }
    if (s.bitmap != nullptr) {
        DeleteObject(s.bitmap);
    }
    // Resets the fields so the next ensure_offscreen_surface call builds a new surface.
    s = OffscreenSurface{};
}

void relayout_main_window() {
    fit_cells_to_work_area(mainWindow);
    const WindowSize size = editorState.mainWindowSize();
    RECT outer;
    GetWindowRect(mainWindow, &outer);
    // Keeps the window's top-left corner and only resizes it to the size chosen from the new cell
    // side.
    SetWindowPos(mainWindow, nullptr, outer.left, outer.top, size.width, size.height, 0);

    const int side = grid_width_pixels(editorState) + 15;
    const MainWindowControls& c = mainControls;
    move_control(c.redField, side, 25, 100, 25);
    move_control(c.greenField, side, 75, 100, 25);
    move_control(c.blueField, side, 118, 100, 25);
    move_control(c.redLabel, side, 5, 50, 13);
    move_control(c.greenLabel, side, 50, 50, 13);
    move_control(c.blueLabel, side, 100, 50, 13);
    move_control(c.setColorButton, side, 151, 100, 25);
    move_control(c.characterList, side, 196, 250, 25);
    move_control(c.webAddressLine, 10, editorState.webAddressTop(), 200, 25);
    move_control(c.toolLabel, grid_width_pixels(editorState) + 20, 255, 60, 25);
    invalidate_full_repaint(mainWindow);
}

void select_character(int code) {
    // The handler is called directly because CB_SETCURSEL sends no notification; it updates the
    // current glyph and repaints the window.
    SendMessageA(mainControls.characterList, CB_SETCURSEL, static_cast<WPARAM>(code), 0);
    character_selection_changed(mainWindow);
}

HWND character_list() {
    return mainControls.characterList;
}
