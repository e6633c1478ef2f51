// The per-window values Get/SetWindowLongPtrA reach, the window text and the class name.
#include <algorithm>
#include <cstring>

#include "window/window_tree_internal.h"

using namespace winapi;

// Named indices are answered from the window's own fields. Any other index is read as a byte
// offset into extraBytes. A stale handle, or an index that fits nowhere, gives 0, which cannot be
// told apart from a stored 0.
LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return 0;
    }
    switch (nIndex) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(window->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(window->parent);
        case GWLP_USERDATA:
            return window->userData;
        case GWL_STYLE:
            // The cast goes through LONG so a 32-bit style with its top bit set sign-extends to a
            // negative LONG_PTR where LONG_PTR is wider. GetWindowLongA then truncates it back to
            // the same bits.
            return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
        case GWLP_ID:
            return window->id;
        default:
            break;
    }
    // Only a value that fits whole is read. With 16 extra bytes and an 8-byte LONG_PTR, index 8
    // reads bytes 8 to 15, but index 9 fails because 9 + 8 > 16. Offsets need not be aligned, so
    // memcpy is used in place of a pointer cast.
    if (nIndex >= 0 &&
        static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) <= window->extraBytes.size()) {
        LONG_PTR value = 0;
        std::memcpy(&value, window->extraBytes.data() + nIndex, sizeof(value));
        return value;
    }
    return 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
        return 0;
    }
    // The old value is read before any change, through the same lookup as the getter. For
    // GWL_STYLE this reports the real WS_VISIBLE bit, not the one passed in.
    const LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
    switch (nIndex) {
        case GWLP_WNDPROC:
            // A null procedure is refused: the old one stays, and 0 is returned as for failure.
            if (dwNewLong == 0) {
                return 0;
            }
            window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
            return previous;
        case GWLP_USERDATA:
            window->userData = dwNewLong;
            return previous;
        case GWL_STYLE: {
            // Visibility changes only through ShowWindow, as the tree depends on it.
            const DWORD visible = window->style & WS_VISIBLE;
            // Example: if the window is visible and dwNewLong lacks WS_VISIBLE, the result keeps
            // WS_VISIBLE. If the window is hidden and dwNewLong has it, the window stays hidden.
            window->style =
                (static_cast<DWORD>(dwNewLong) & ~static_cast<DWORD>(WS_VISIBLE)) | visible;
            // The frame is invalidated because the new style bits can change what the frame draws.
            invalidate_frame(*window);
            return previous;
        }
        case GWL_EXSTYLE:
            window->exStyle = static_cast<DWORD>(dwNewLong);
            invalidate_frame(*window);
            return previous;
        case GWLP_ID:
            window->id = dwNewLong;
            return previous;
        case GWLP_HINSTANCE:
            window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
            return previous;
        default:
            break;
    }
    // This uses the same bounds rule as the getter, so a write lands exactly where a later
    // GetWindowLongPtrA with that index reads.
    if (nIndex >= 0 &&
        static_cast<std::size_t>(nIndex) + sizeof(LONG_PTR) <= window->extraBytes.size()) {
        std::memcpy(window->extraBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return previous;
    }
    // An index that is neither named above nor fits in extraBytes changes nothing and returns 0.
    return 0;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    // The result is truncated to 32 bits, so a pointer-sized value such as the procedure loses its
    // upper half where LONG_PTR is wider.
    return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (find_window(hWnd) == nullptr) {
        return FALSE;
    }
    // The text goes through WM_SETTEXT, so the window procedure decides what is stored. Any
    // nonzero reply counts as success.
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE
                                                                                      : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (lpString == nullptr || nMaxCount <= 0) {
        return 0;
    }
    // The buffer is emptied before the handle is checked, so a stale handle still leaves a valid
    // empty string.
    lpString[0] = '\0';
    if (find_window(hWnd) == nullptr) {
        return 0;
    }
    // The buffer size travels in wParam, and the reply is the number of characters the procedure
    // copied.
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
    if (find_window(hWnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    Window* window = find_window(hWnd);
    if (window == nullptr || lpClassName == nullptr || nMaxCount <= 0) {
        return 0;
    }
    const std::string& name = window->windowClass->name;
    // One byte is kept for the terminator. Example: a class named "Edit" with nMaxCount 3 gives
    // "Ed" and returns 2; with nMaxCount 1 it gives an empty string and returns 0.
    const std::size_t count = std::min(name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name.data(), count);
    lpClassName[count] = '\0';
    return static_cast<int>(count);
}
