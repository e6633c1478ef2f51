// The common dialogs' window class, creation and modal loop. The loop is the queue's
// own modal loop with one addition, the keys a dialog manager gives meaning to
// (dialog_navigation.cpp).
#include "dialogs/modal_dialog.h"

#include <algorithm>

#include "dialogs/dialog_navigation.h"
#include "gdi/text_internal.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

// The host pointer is in GWLP_USERDATA from WM_NCCREATE until WM_NCDESTROY; before and after that,
// this returns null.
DialogHost* host_of(HWND dialog) {
    return reinterpret_cast<DialogHost*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

LRESULT CALLBACK dialog_class_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the CREATESTRUCTA, whose lpCreateParams is the host that
    // create_dialog_window passed. It is stored first, so the host sees this message and every one
    // after it.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(dialog, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    DialogHost* host = host_of(dialog);
    if (message == WM_CLOSE) {
        // The close box becomes the same IDCANCEL command as the Cancel button. Returning without
        // DefWindowProcA keeps the window from being destroyed here; run_dialog destroys it once
        // `*ended`.
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        // Cleared before the host is called, so nothing arriving after this point can reach a host
        // that may end with the dialog. The host still gets this last message through the local
        // pointer.
        SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
        if (host != nullptr && host->proc != nullptr) {
            host->proc(host->state, dialog, message, wParam, lParam);
        }
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
    if (host != nullptr && host->proc != nullptr) {
        return host->proc(host->state, dialog, message, wParam, lParam);
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

void register_dialog_class() {
    // `registered` stays false when RegisterClassExA fails, so the next dialog tries again.
    static bool registered = false;
    if (registered) {
        return;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = dialog_class_proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one stands for that colour's brush, as class backgrounds take it.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kCommonDialogClass;
    registered = RegisterClassExA(&windowClass) != 0;
}

}  // namespace

bool is_inside_dialog(HWND window, HWND dialog) {
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        if (w == dialog) {
            return true;
        }
    }
    return false;
}

HWND create_dialog_window(const std::string& title, int clientWidth, int clientHeight, HWND owner,
                          DialogHost* host) {
    register_dialog_class();
    if (host != nullptr) {
        // Read before CreateWindowExA, because the dialog's controls may take the focus while they
        // are being made; run_dialog hands the focus back to this window at the end.
        host->previousFocus = GetFocus();  // before the dialog's controls take it
    }
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME;
    RECT outer{0, 0, clientWidth, clientHeight};
    // Grows the client size by the caption and frame that this style and extended style add,
    // giving the outer size.
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Kept in the work area of the owner's screen, caption first, so the dialog can
    // always be reached.
    const HWND ownerWindow = owner != nullptr && IsWindow(owner) ? owner : nullptr;
    const RECT place = centred_on_owner(ownerWindow, width, height);
    // The host goes in as the creation parameter, picked up at WM_NCCREATE. Without WS_VISIBLE the
    // window stays hidden until run_dialog shows it.
    return CreateWindowExA(exStyle, kCommonDialogClass, title.c_str(), style, place.left,
                           place.top, width, height, ownerWindow, nullptr,
                           GetModuleHandleA(nullptr), host);
}

HWND create_control(HWND dialog, const char* className, const char* text, DWORD style,
                    DWORD exStyle, const RECT& place, int id) {
    // The control's id travels in the menu argument, as it does for child windows, and so reaches
    // WM_COMMAND.
    HWND control = CreateWindowExA(
        exStyle, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (control != nullptr) {
        // FALSE: no redraw is asked for a control that was only just created.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(default_gui_font()), FALSE);
    }
    return control;
}

void run_dialog(HWND dialog, HWND owner, const bool* ended) {
    const DialogHost* host = host_of(dialog);
    // Read before the loop, because the host cannot be reached through the window once it is
    // destroyed.
    const HWND previousFocus = host != nullptr ? host->previousFocus : nullptr;
    // Only an owner that was enabled is disabled and later enabled again, so a dialog over an
    // owner that is already disabled leaves it disabled.
    const bool disableOwner = owner != nullptr && IsWindow(owner) && IsWindowEnabled(owner);
    if (disableOwner) {
        EnableWindow(owner, FALSE);
    }
    ShowWindow(dialog, SW_SHOW);
    // Focus that creation put on a control inside the dialog is kept; focus elsewhere, or on the
    // dialog window itself, moves to the first tab stop.
    if (!is_inside_dialog(GetFocus(), dialog) || GetFocus() == dialog) {
        // As the platform's dialogs start: the first control the Tab key reaches.
        if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE)) {
            focus_by_keyboard(first);
        }
    }
    UpdateWindow(dialog);
    MSG msg;
    while (!*ended && IsWindow(dialog)) {
        // Zero means WM_QUIT was taken off the queue; it is posted again with the same exit code
        // so the program's own loop also stops.
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop ends too
            break;
        }
        // Messages that IsDialogMessageA handled, such as Tab, Enter and Escape in the dialog, are
        // already dealt with and must not be dispatched a second time.
        if (IsDialogMessageA(dialog, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The owner is enabled again before the dialog is destroyed, so it can take the activation
    // when the dialog goes away.
    if (disableOwner && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    if (owner != nullptr && IsWindow(owner)) {
        SetActiveWindow(owner);
        // Typing goes on where it was before the dialog, as on the platform.
        if (IsWindow(previousFocus) && is_inside_dialog(previousFocus, owner)) {
            SetFocus(previousFocus);
        }
    }
}

}  // namespace winapi
