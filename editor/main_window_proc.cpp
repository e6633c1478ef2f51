// The main window procedure: one place that hands each message to the part of the
// editor that handles it.
#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"
#include "resource.h"

namespace {

int mouse_x(LPARAM lParam) {
    return static_cast<int>(LOWORD(lParam));
}

int mouse_y(LPARAM lParam) {
    return static_cast<int>(HIWORD(lParam));
}

// The menu commands that change the font are one undo step each.
bool changes_font(WPARAM id) {
    return id == ID_EDIT_SET_TRANSPARENT || id == ID_EDIT_INSERT_BITMAP;
}

void command(HWND window, WPARAM wParam) {
    if (changes_font(wParam)) {
        editorState.beginChange();
        run_menu_command(window, wParam);
        editorState.endChange();
        return;
    }
    if (run_menu_command(window, wParam) ||
        run_glyph_command(window, static_cast<int>(LOWORD(wParam)))) {
        return;
    }
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    if (id == kSetColorId && notification == BN_CLICKED) {
        set_color_clicked(window);
    } else if (id == kCharacterListId && notification == CBN_SELCHANGE) {
        character_selection_changed(window);
    }
}

}  // namespace

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            create_main_window_contents(window);
            return 0;
        case WM_PAINT:
            paint_main_window(window);
            return 0;
        case WM_COMMAND:
            command(window, wParam);
            return 0;
        case WM_MOUSEMOVE:
            if ((wParam & MK_LBUTTON) == 0) {
                break;
            }
            main_window_drag(window, mouse_x(lParam), mouse_y(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            main_window_button_down(window, mouse_x(lParam), mouse_y(lParam));
            return 0;
        case WM_LBUTTONUP:
            main_window_button_up(window, mouse_x(lParam), mouse_y(lParam));
            return 0;
        case WM_RBUTTONUP:
            if (editorState.hitCell(mouse_x(lParam), mouse_y(lParam))) {
                show_glyph_menu(window, mouse_x(lParam), mouse_y(lParam));
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (main_window_key(window, static_cast<UINT>(wParam))) {
                return 0;
            }
            break;
        case WM_CLOSE:
            // The caption's close box, Alt+F4 and the system menu's Close; a signal
            // ends the loop without coming here, so it never waits for an answer.
            if (!confirm_discard_changes(window)) {
                return 0;
            }
            break;
        case WM_DESTROY:
            // The windows it owns go with it.
            destroy_glyph_menu();
            destroy_preview_window();
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
