// Mouse input on the main window (painting, the tool buttons, the swatch and its
// colour dialog) and the side panel's Set Color button and character list.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <commdlg.h>

#include <optional>

#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"

namespace {

constexpr int kCustomColourCount = 16;
constexpr int kFieldTextBytes = 256;

// The colour dialog's memory for the run: its custom colours and the colour it
// last returned, from which it opens next time.
COLORREF customColours[kCustomColourCount] = {};
COLORREF lastDialogColour = 0;

void invalidate(HWND window, const RECT& area) {
    InvalidateRect(window, &area, TRUE);
}

// A change of pixels: the grid's area, and the preview that shows the font.
void invalidate(HWND window, const Rect& area) {
    invalidate(window, RECT{area.left, area.top, area.right, area.bottom});
    refresh_preview();
}

std::optional<COLORREF> run_colour_dialog(HWND owner) {
    CHOOSECOLORA request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.rgbResult = lastDialogColour;
    request.lpCustColors = customColours;
    request.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (ChooseColorA(&request) != 1) {
        return std::nullopt;
    }
    lastDialogColour = request.rgbResult;
    return request.rgbResult;
}

void redraw_swatch_now(HWND window) {
    HDC dc = GetDC(window);
    const COLORREF colour = static_cast<COLORREF>(editorState.currentColour);
    draw_solid_rect(dc, swatch_rect(editorState), colour, colour);
    ReleaseDC(window, dc);
}

RECT swatch_repaint_rect() {
    RECT area = swatch_rect(editorState);
    InflateRect(&area, 1, 1);
    return area;
}

void read_field(HWND field, char (&text)[kFieldTextBytes]) {
    text[0] = '\0';
    SendMessageA(field, WM_GETTEXT, kFieldTextBytes, reinterpret_cast<LPARAM>(text));
}

}  // namespace

void invalidate_full_repaint(HWND window) {
    invalidate(window, editorState.fullRepaintArea());
}

void invalidate_grid(HWND window) {
    invalidate(window, editorState.gridArea());
}

void main_window_button_down(HWND window, int x, int y) {
    // The keys of the grid (undo, glyph operations) reach the main window itself.
    SetFocus(window);
    // A stroke, from here to the button's release, is one undo step.
    editorState.beginChange();
    if (const std::optional<Rect> changed = editorState.applyTool(x, y)) {
        invalidate(window, *changed);
    }
    for (const ToolButton& button : kToolButtons) {
        const RECT area = tool_button_rect(editorState, button);
        if (in_inclusive_rect(area, x, y)) {
            editorState.*button.pressed = true;
            invalidate(window, area);
        }
    }
    if (in_inclusive_rect(swatch_rect(editorState), x, y)) {
        if (const std::optional<COLORREF> chosen = run_colour_dialog(window)) {
            editorState.currentColour = static_cast<int>(*chosen);
        }
        redraw_swatch_now(window);
    }
}

void main_window_drag(HWND window, int x, int y) {
    if (!editorState.history.isOpen()) {
        editorState.beginChange();  // the button went down outside the window
    }
    if (const std::optional<Rect> changed = editorState.applyTool(x, y)) {
        invalidate(window, *changed);
    }
}

void main_window_button_up(HWND window, int x, int y) {
    editorState.endChange();
    for (const ToolButton& button : kToolButtons) {
        const RECT area = tool_button_rect(editorState, button);
        editorState.*button.pressed = false;
        invalidate(window, area);
        if (in_inclusive_rect(area, x, y)) {
            editorState.tool = button.tool;
            SendMessageA(mainControls.toolLabel, WM_SETTEXT, 0,
                         reinterpret_cast<LPARAM>(EditorState::toolLabel(button.tool)));
        }
    }
}

void set_color_clicked(HWND window) {
    char red[kFieldTextBytes];
    char green[kFieldTextBytes];
    char blue[kFieldTextBytes];
    read_field(mainControls.redField, red);
    read_field(mainControls.greenField, green);
    read_field(mainControls.blueField, blue);
    editorState.currentColour = EditorState::packColour(red, green, blue);
    invalidate(window, swatch_repaint_rect());
}

void character_selection_changed(HWND window) {
    const LRESULT selected = SendMessageA(mainControls.characterList, CB_GETCURSEL, 0, 0);
    if (selected >= 0 && selected <= kLastCharacterCode) {
        editorState.currentGlyph = static_cast<int>(selected);
    }
    invalidate_full_repaint(window);
}
