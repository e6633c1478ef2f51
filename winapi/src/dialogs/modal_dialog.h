// What the common dialogs share: their window class, a modal popup centred on its
// owner, child controls in the GUI font, and the modal loop in which Enter and
// Escape act as the dialog's OK and Cancel.
#pragma once

#include <string>

#include "windows.h"

namespace winapi {

// The one class of the common dialogs; the class procedure forwards every message
// to the procedure of the dialog's host, found through GWLP_USERDATA.
constexpr const char* kCommonDialogClass = "qkCommonDialog";

using DialogProc = LRESULT (*)(void* state, HWND dialog, UINT message, WPARAM wParam,
                               LPARAM lParam);
// Owned by the caller of the dialog; it must outlive the dialog window.
struct DialogHost {
    DialogProc proc = nullptr;
    void* state = nullptr;
    HWND previousFocus = nullptr;  // the focus before the dialog was made, given back after
};

// A hidden popup with a caption and a close box, of `clientWidth` x `clientHeight`,
// centred on `owner` (or the screen). From WM_NCCREATE on, messages reach `host`.
HWND create_dialog_window(const std::string& title, int clientWidth, int clientHeight, HWND owner,
                          DialogHost* host);

// A child control of the dialog in the GUI font; `id` goes into its WM_COMMAND.
HWND create_control(HWND dialog, const char* className, const char* text, DWORD style,
                    DWORD exStyle, const RECT& place, int id);

// Shows the dialog, disables `owner` and runs the queue until `*ended`. Keys in the
// dialog go through IsDialogMessageA: Tab, arrows and mnemonics move and press, Enter
// and Escape become WM_COMMAND IDOK (or the focused push button's id) and IDCANCEL
// unless an open drop-down list takes them; the close box sends IDCANCEL. The focus
// starts on the first tab stop unless the dialog placed it. Afterwards the dialog is
// destroyed, the owner enabled and activated again, and the focus given back to the
// owner's window that had it before.
void run_dialog(HWND dialog, HWND owner, const bool* ended);

// True when `window` is `dialog` or one of its descendants.
bool is_inside_dialog(HWND window, HWND dialog);

}  // namespace winapi
