// Keys that belong to a window but are pressed while one of its controls has the
// focus: Escape closes an auxiliary window as its close box does, and the editor's
// own keys reach the main window from its side panel. The controls are subclassed
// for this, and keep every key they use themselves.
#include <vector>

#include "editor_app.h"
#include "main_window_internal.h"

namespace {

enum class KeyRoute {
    EscapeClosesParent,  // a control of an auxiliary window
    EditorKeysFromText,  // a colour field: Ctrl+N/O/S and PageUp/PageDown only
    EditorKeysFromList,  // the character list: Ctrl keys only, it pages itself
    EditorKeysFromButton,
};

struct Subclassed {
    HWND control;
    WNDPROC original;
    KeyRoute route;
};

// The controls routed here, with the procedures they had.
std::vector<Subclassed> subclassed;

bool key_held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

bool passes_on(KeyRoute route, UINT key) {
    const bool control = key_held(VK_CONTROL);
    const bool pages = key == VK_PRIOR || key == VK_NEXT;
    switch (route) {
        case KeyRoute::EscapeClosesParent:
            return false;
        case KeyRoute::EditorKeysFromText:
            return control ? key == 'N' || key == 'O' || key == 'S' : pages;
        case KeyRoute::EditorKeysFromList:
            return control;
        case KeyRoute::EditorKeysFromButton:
            return control || pages;
    }
    return false;
}

LRESULT CALLBACK routing_proc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    std::size_t index = 0;
    while (index < subclassed.size() && subclassed[index].control != control) {
        ++index;
    }
    if (index == subclassed.size()) {
        return DefWindowProcA(control, message, wParam, lParam);
    }
    const Subclassed entry = subclassed[index];
    if (message == WM_NCDESTROY) {
        subclassed.erase(subclassed.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (message == WM_KEYDOWN) {
        const UINT key = static_cast<UINT>(wParam);
        if (entry.route == KeyRoute::EscapeClosesParent && key == VK_ESCAPE) {
            SendMessageA(GetParent(control), WM_CLOSE, 0, 0);
            return 0;
        }
        if (passes_on(entry.route, key) && main_window_key(GetParent(control), key)) {
            return 0;
        }
    }
    return CallWindowProcA(entry.original, control, message, wParam, lParam);
}

void route_keys(HWND control, KeyRoute route) {
    if (control == nullptr) {
        return;
    }
    const LONG_PTR original = SetWindowLongPtrA(control, GWLP_WNDPROC,
                                                reinterpret_cast<LONG_PTR>(&routing_proc));
    subclassed.push_back(Subclassed{control, reinterpret_cast<WNDPROC>(original), route});
}

}  // namespace

HWND close_parent_on_escape(HWND control) {
    route_keys(control, KeyRoute::EscapeClosesParent);
    return control;
}

bool close_on_escape(HWND window, UINT message, WPARAM wParam) {
    if (message != WM_KEYDOWN || wParam != VK_ESCAPE) {
        return false;
    }
    SendMessageA(window, WM_CLOSE, 0, 0);
    return true;
}

void pass_editor_keys_to(HWND, const MainWindowControls& c) {
    for (HWND field : {c.redField, c.greenField, c.blueField}) {
        route_keys(field, KeyRoute::EditorKeysFromText);
    }
    route_keys(c.characterList, KeyRoute::EditorKeysFromList);
    route_keys(c.setColorButton, KeyRoute::EditorKeysFromButton);
}
