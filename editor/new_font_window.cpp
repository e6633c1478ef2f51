// The New-font window: two size fields and a Create button that replace the edited
// font with a blank one of the typed size and lay the main window out for it.
#include <cstring>

#include "editor_app.h"
#include "editor_globals.h"
#include "editor_rules.h"

namespace {

constexpr int kCreateButtonId = 6;
constexpr int kFieldTextBytes = 256;
// A field gives at most 254 characters and its terminating zero.
constexpr int kFieldTextLimit = 255;

// The two fields are read by Create for the whole run.
HWND widthField = nullptr;
HWND heightField = nullptr;

HWND create_control(HWND parent, const char* className, const char* text, DWORD extraStyle, int x,
                    int y, int width, int height, int id) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | extraStyle, x, y, width,
                           height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

void create_controls(HWND window) {
    close_parent_on_escape(
        create_control(window, "Button", "Create", 0, 140, 185, 100, 25, kCreateButtonId));
    create_control(window, "Static", "Width", 0, 10, 20, 100, 25, 0);
    widthField = close_parent_on_escape(
        create_control(window, "Edit", "20", WS_BORDER, 10, 45, 225, 25, 0));
    create_control(window, "Static", "Height", 0, 10, 75, 225, 25, 0);
    heightField = close_parent_on_escape(
        create_control(window, "Edit", "25", WS_BORDER, 10, 100, 225, 25, 0));
}

int read_size(HWND field) {
    char text[kFieldTextBytes];
    text[0] = '\0';
    SendMessageA(field, WM_GETTEXT, kFieldTextLimit, reinterpret_cast<LPARAM>(text));
    return read_size_field(text);
}

void create_font(HWND window) {
    const int width = read_size(widthField);
    const int height = read_size(heightField);
    if (!font_size_valid(width, height)) {
        MessageBoxA(window, "Invalid Width/Height", "Invalid Input", MB_OK | MB_ICONERROR);
        return;
    }
    // Asked only for sizes that will be used, so a typing slip costs no question.
    if (!confirm_discard_changes(window)) {
        return;
    }
    // The old font goes into the undo history: New can be undone.
    editorState.startNewFont(width, height);
    editorState.changed = false;
    ShowWindow(window, SW_HIDE);
    relayout_main_window();
    std::memcpy(editorState.fileName, kUntitledName, sizeof kUntitledName);
    update_title();
}

}  // namespace

LRESULT CALLBACK new_font_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            create_controls(window);
            return 0;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_KEYDOWN:
            return close_on_escape(window, message, wParam)
                       ? 0
                       : DefWindowProcA(window, message, wParam, lParam);
        case WM_COMMAND:
            if (HIWORD(wParam) == 0 && LOWORD(wParam) == kCreateButtonId) {
                create_font(window);
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
