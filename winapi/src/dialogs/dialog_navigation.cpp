// The dialog manager's keyboard for the layer's own dialogs and message boxes, and
// IsDialogMessageA for programs that want the same in windows of their own. The
// order of the controls is their creation order, which the window tree keeps.
#include "dialogs/dialog_navigation.h"

#include <cctype>
#include <string>
#include <vector>

#include "dialogs/modal_dialog.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

constexpr char kMnemonicMark = '&';

std::vector<HWND> controls_of(HWND dialog) {
    const Window* window = find_window(dialog);
    return window != nullptr ? window->children : std::vector<HWND>();
}

LONG style_of(HWND window) {
    return GetWindowLongA(window, GWL_STYLE);
}

bool can_take_focus(HWND control) {
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

LRESULT dialog_code(HWND control, const MSG* msg) {
    if (control == nullptr || !IsWindow(control)) {
        return 0;
    }
    return SendMessageA(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0,
                        reinterpret_cast<LPARAM>(msg));
}

// The direct child of `dialog` that holds `window`, or nullptr.
HWND child_holding(HWND dialog, HWND window) {
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        if (GetParent(w) == dialog) {
            return w;
        }
    }
    return nullptr;
}

int index_of(const std::vector<HWND>& controls, HWND control) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The next control after `from` (or before it) that `accept` takes, wrapping round;
// `from` itself comes last. nullptr when there is none at all.
template <typename Accept>
HWND step_through(const std::vector<HWND>& controls, int from, bool backwards, Accept accept) {
    const int count = static_cast<int>(controls.size());
    if (count == 0) {
        return nullptr;
    }
    if (from < 0) {
        from = backwards ? 0 : count - 1;  // so the first step lands on an end
    }
    for (int step = 1; step <= count; ++step) {
        const int at = ((from + (backwards ? -step : step)) % count + count) % count;
        if (accept(controls[static_cast<std::size_t>(at)])) {
            return controls[static_cast<std::size_t>(at)];
        }
    }
    return nullptr;
}

// The group of the control at `at`: from the nearest WS_GROUP control at or before it
// up to the control before the next WS_GROUP one.
std::vector<HWND> group_around(const std::vector<HWND>& all, int at, int* offset) {
    int first = at;
    while (first > 0 && (style_of(all[static_cast<std::size_t>(first)]) & WS_GROUP) == 0) {
        --first;
    }
    int end = at + 1;
    while (end < static_cast<int>(all.size()) &&
           (style_of(all[static_cast<std::size_t>(end)]) & WS_GROUP) == 0) {
        ++end;
    }
    *offset = at - first;
    return std::vector<HWND>(all.begin() + first, all.begin() + end);
}

bool is_radio(HWND control) {
    return (dialog_code(control, nullptr) & DLGC_RADIOBUTTON) != 0;
}

// Tab into a group of radio buttons lands on the checked one, as on the platform.
HWND checked_radio_beside(const std::vector<HWND>& all, HWND radio) {
    int offset = 0;
    for (HWND control : group_around(all, index_of(all, radio), &offset)) {
        if (is_radio(control) && can_take_focus(control) &&
            SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return control;
        }
    }
    return radio;
}

HWND next_tab_control(HWND dialog, HWND from, bool backwards) {
    const std::vector<HWND> controls = controls_of(dialog);
    const HWND next = step_through(
        controls, index_of(controls, child_holding(dialog, from)), backwards, [](HWND control) {
            return (style_of(control) & WS_TABSTOP) != 0 && can_take_focus(control);
        });
    return next != nullptr && is_radio(next) ? checked_radio_beside(controls, next) : next;
}

// Within the group of `from`; labels are passed over.
HWND next_group_control(HWND dialog, HWND from, bool backwards) {
    const std::vector<HWND> all = controls_of(dialog);
    const int at = index_of(all, child_holding(dialog, from));
    if (at < 0) {
        return nullptr;
    }
    int offset = 0;
    const std::vector<HWND> group = group_around(all, at, &offset);
    return step_through(group, offset, backwards, [](HWND control) {
        return can_take_focus(control) && (dialog_code(control, nullptr) & DLGC_STATIC) == 0;
    });
}

// The letter after the first single '&' of a label; 0 when it has none.
char mnemonic_of(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != kMnemonicMark) {
            continue;
        }
        if (text[i + 1] != kMnemonicMark) {
            return text[i + 1];
        }
        ++i;  // "&&" shows one '&'
    }
    return 0;
}

std::string text_of(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

bool same_letter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

void move_focus(HWND control) {
    if (control != nullptr && control != GetFocus()) {
        focus_by_keyboard(control);
    }
}

// A label gives the focus to the control after it; a push button is pressed where it
// is; a check box or radio button takes the focus and is clicked.
void activate_mnemonic(HWND dialog, HWND control) {
    const LRESULT code = dialog_code(control, nullptr);
    if ((code & DLGC_STATIC) != 0) {
        move_focus(next_tab_control(dialog, control, false));
        return;
    }
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) {
        move_focus(control);
    }
    SendMessageA(control, BM_CLICK, 0, 0);
}

bool is_arrow(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

}  // namespace

HWND mnemonic_control(HWND dialog, HWND after, char letter) {
    if (letter == 0 || letter == kMnemonicMark) {
        return nullptr;
    }
    const std::vector<HWND> controls = controls_of(dialog);
    return step_through(controls, index_of(controls, after), false, [&](HWND control) {
        if (!can_take_focus(control)) {
            return false;
        }
        const LRESULT code = dialog_code(control, nullptr);
        if ((code & (DLGC_STATIC | DLGC_BUTTON)) == 0 ||
            ((code & DLGC_STATIC) != 0 && (style_of(control) & SS_NOPREFIX) != 0)) {
            return false;
        }
        const char mark = mnemonic_of(text_of(control));
        return mark != 0 && same_letter(mark, letter);
    });
}

void focus_by_keyboard(HWND control) {
    SetFocus(control);
    if ((dialog_code(control, nullptr) & DLGC_HASSETSEL) != 0) {
        SendMessageA(control, EM_SETSEL, 0, -1);
    }
}

bool dialog_navigation_key(HWND dialog, const MSG& msg) {
    if (!is_inside_dialog(msg.hwnd, dialog)) {
        return false;
    }
    const HWND focus = is_inside_dialog(GetFocus(), dialog) ? GetFocus() : nullptr;
    const LRESULT wanted = dialog_code(focus, &msg);
    if ((wanted & DLGC_WANTMESSAGE) != 0 && msg.message != WM_SYSCHAR) {
        return false;
    }
    switch (msg.message) {
        case WM_KEYDOWN:
            if (msg.wParam == VK_TAB && (wanted & DLGC_WANTTAB) == 0) {
                const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                move_focus(next_tab_control(dialog, focus, backwards));
                return true;
            }
            if (is_arrow(msg.wParam) && focus != nullptr && (wanted & DLGC_WANTARROWS) == 0) {
                const bool backwards = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
                const HWND next = next_group_control(dialog, focus, backwards);
                move_focus(next);
                if (next != nullptr && is_radio(next)) {
                    SendMessageA(next, BM_CLICK, 0, 0);
                }
                return true;
            }
            return false;
        case WM_CHAR:
        case WM_SYSCHAR: {
            // Without Alt a letter is a mnemonic only where the focus takes no typing.
            if (msg.message == WM_CHAR && (wanted & DLGC_WANTCHARS) != 0) {
                return false;
            }
            const HWND target = mnemonic_control(dialog, child_holding(dialog, focus),
                                                 static_cast<char>(msg.wParam & 0xFF));
            if (target == nullptr) {
                return false;
            }
            activate_mnemonic(dialog, target);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace winapi

using namespace winapi;

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg)) {
        return nullptr;
    }
    return next_tab_control(hDlg, hCtl, bPrevious != FALSE);
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg)) {
        return nullptr;
    }
    return next_group_control(hDlg, hCtl, bPrevious != FALSE);
}

// Enter presses the focused push button, else the default one, else IDOK; Escape
// sends IDCANCEL. Every other message for the dialog is translated and dispatched.
BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
    if (lpMsg == nullptr || !IsWindow(hDlg) || !is_inside_dialog(lpMsg->hwnd, hDlg)) {
        return FALSE;
    }
    if (dialog_navigation_key(hDlg, *lpMsg)) {
        return TRUE;
    }
    const HWND focus = is_inside_dialog(GetFocus(), hDlg) ? GetFocus() : nullptr;
    if (lpMsg->message == WM_KEYDOWN &&
        (lpMsg->wParam == VK_RETURN || lpMsg->wParam == VK_ESCAPE) &&
        (dialog_code(focus, lpMsg) & DLGC_WANTMESSAGE) == 0) {
        int id = IDCANCEL;
        if (lpMsg->wParam == VK_RETURN) {
            id = IDOK;
            const LRESULT code = dialog_code(focus, nullptr);
            if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
                id = GetDlgCtrlID(focus);
            } else {
                for (HWND control : controls_of(hDlg)) {
                    if ((dialog_code(control, nullptr) & DLGC_DEFPUSHBUTTON) != 0) {
                        id = GetDlgCtrlID(control);
                        break;
                    }
                }
            }
        }
        const HWND button = GetDlgItem(hDlg, id);
        if (button != nullptr && !IsWindowEnabled(button)) {
            return TRUE;  // a greyed button cannot be pressed by its key either
        }
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}
