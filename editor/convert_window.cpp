// The Convert window: the chosen face name written in its own font above a Create
// button. Created hidden at start-up; closing it only hides it.
#include "editor_app.h"
#include "editor_globals.h"

namespace {

constexpr int kCreateButtonId = 1;

HWND faceNameBox = nullptr;

void create_controls(HWND window) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    faceNameBox = close_parent_on_escape(
        CreateWindowExA(0, "Edit", "Font Name", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY, 10,
                        10, 170, 25, window, nullptr, instance, nullptr));
    close_parent_on_escape(CreateWindowExA(
        0, "Button", "Create", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 80, 40, 100, 25, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCreateButtonId)), instance, nullptr));
}

}  // namespace

HWND face_name_box() {
    return faceNameBox;
}

LRESULT CALLBACK convert_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
                // The whole font's conversion is one undo step.
                editorState.beginChange();
                convert_create_clicked();
                editorState.endChange();
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
