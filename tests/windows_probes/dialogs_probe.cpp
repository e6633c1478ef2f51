// Dialog keyboard handling and the file dialogs' refusals, observable without a
// person: IsDialogMessageA moving the focus with Tab and the arrows among a window's
// controls and turning Enter and Escape into commands, and GetOpenFileNameA and
// GetSaveFileNameA refusing structures of the wrong size with CommDlgExtendedError's
// code.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <cderr.h>
#include <commdlg.h>

#include <string>

#include "probe_output.h"

namespace {

std::string* commandLog = nullptr;

LRESULT CALLBACK panel_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && commandLog != nullptr && HIWORD(wParam) == 0) {
        *commandLog += " WM_COMMAND " + std::to_string(LOWORD(wParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND add_control(HWND parent, const char* className, const char* text, DWORD style, int id,
                 int top) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, top, 120, 22,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Hands IsDialogMessageA one key press for the focused control, as a message loop
// would, and prints whether it took it, where the focus went and which commands the
// panel got.
void press(HWND panel, WPARAM key, const char* what) {
    std::string log;
    commandLog = &log;
    MSG message{};
    message.hwnd = GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1;
    const BOOL taken = IsDialogMessageA(panel, &message);
    pump();
    commandLog = nullptr;
    probe::line("IsDialogMessageA %s: %s, focus on %d,%s", what, taken ? "TRUE" : "FALSE",
                GetDlgCtrlID(GetFocus()), log.empty() ? " no command" : log.c_str());
}

void probe_navigation() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = panel_procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = "ProbePanel";
    RegisterClassExA(&windowClass);
    HWND panel = CreateWindowExA(0, "ProbePanel", "panel", WS_CAPTION | WS_SYSMENU, 30, 30, 300,
                                 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND name = add_control(panel, "EDIT", "", WS_TABSTOP | WS_GROUP | WS_BORDER, 101, 10);
    add_control(panel, "STATIC", "label", 0, 102, 40);
    add_control(panel, "EDIT", "", WS_TABSTOP | WS_DISABLED | WS_BORDER, 103, 70);
    add_control(panel, "BUTTON", "First", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 104, 100);
    add_control(panel, "BUTTON", "Second", BS_AUTORADIOBUTTON, 105, 130);
    add_control(panel, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 160);
    add_control(panel, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 190);
    ShowWindow(panel, SW_SHOW);
    pump();
    SetFocus(name);
    probe::line("focus at the start: %d", GetDlgCtrlID(GetFocus()));
    press(panel, VK_TAB, "Tab from the name box");
    press(panel, VK_DOWN, "Down in the radio group");
    press(panel, VK_DOWN, "Down past the group's end");
    press(panel, VK_TAB, "Tab out of the group");
    press(panel, VK_TAB, "Tab to Cancel");
    press(panel, VK_TAB, "Tab round to the name box");
    press(panel, VK_RETURN, "Enter in the name box");
    press(panel, VK_ESCAPE, "Escape");
    DestroyWindow(panel);
    pump();
}

void probe_file_dialog_sizes() {
    char path[MAX_PATH] = "";
    for (const DWORD size : {DWORD{0}, DWORD{sizeof(OPENFILENAMEA) + 1}}) {
        OPENFILENAMEA request{};
        request.lStructSize = size;
        request.lpstrFile = path;
        request.nMaxFile = MAX_PATH;
        const BOOL opened = GetOpenFileNameA(&request);
        probe::line("GetOpenFileNameA with lStructSize %s: %s, error %#lx",
                    size == 0 ? "0" : "too large", opened ? "TRUE" : "FALSE",
                    static_cast<unsigned long>(CommDlgExtendedError()));
        const BOOL saved = GetSaveFileNameA(&request);
        probe::line("GetSaveFileNameA with lStructSize %s: %s, error %#lx",
                    size == 0 ? "0" : "too large", saved ? "TRUE" : "FALSE",
                    static_cast<unsigned long>(CommDlgExtendedError()));
    }
}

}  // namespace

int main() {
    probe_navigation();
    probe_file_dialog_sizes();
    return 0;
}
