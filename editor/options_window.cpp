// The Options window: the buttons that associate .qkf files with the editor and
// remove that association. Created hidden at start-up; closing it only hides it.
#include "editor_app.h"

namespace {

constexpr int kAssociateId = 1;
constexpr int kUnassociateId = 2;

// Each button is subclassed by close_parent_on_escape, so Escape pressed while a button has the
// focus sends WM_CLOSE to this window, which only hides it. The buttons share x 10 and width 150,
// and the calls below place them 25 pixels apart.
void create_button(HWND window, const char* text, int y, int id) {
    close_parent_on_escape(CreateWindowExA(
        0, "Button", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, y, 150, 25, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr));
}

}  // namespace

LRESULT CALLBACK options_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            create_button(window, "Assosciate .qkf", 10, kAssociateId);
            create_button(window, "Unassociate .qkf", 35, kUnassociateId);
            return 0;
        // The window is hidden, not destroyed, so the same window and its buttons are there to
        // show again.
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_KEYDOWN:
            return close_on_escape(window, message, wParam)
                       ? 0
                       : DefWindowProcA(window, message, wParam, lParam);
        case WM_COMMAND:
            // A nonzero notification code is something other than a plain click, so only a code of
            // 0 takes an action.
            if (HIWORD(wParam) != 0) {
                return 0;
            }
            // Either action hides the window afterwards, so one click finishes the visit.
            if (LOWORD(wParam) == kAssociateId) {
                register_file_type();
                ShowWindow(window, SW_HIDE);
            } else if (LOWORD(wParam) == kUnassociateId) {
                unregister_file_type();
                ShowWindow(window, SW_HIDE);
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
