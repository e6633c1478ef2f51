// The window menu every captioned window with WS_SYSMENU has, built afresh each time
// it opens so that its greyed commands follow the window's state and styles:
// - Restore only for a minimized or maximized window;
// - Move only for a window that is neither (it has no place of its own then);
// - Size always greyed: the layer has no sizing by the user, and the windows it
//   serves have no sizing border, for which the platform greys it too;
// - Minimize and Maximize only with their caption box, and not when already so;
// - Close unless the class has CS_NOCLOSE.
// A window with neither a minimize nor a maximize box gets the short menu of
// dialogs: Move and Close.
#include "menu/menu_layout.h"

namespace winapi {

std::vector<MenuEntry> system_menu_entries(const Window& window) {
    const bool minimized = (window.style & WS_MINIMIZE) != 0;
    const bool maximized = (window.style & WS_MAXIMIZE) != 0;
    const bool minimizeBox = (window.style & WS_MINIMIZEBOX) != 0;
    const bool maximizeBox = (window.style & WS_MAXIMIZEBOX) != 0;
    const bool noClose = (window.windowClass->style & CS_NOCLOSE) != 0;

    auto command = [](const char* text, UINT id, bool enabled) {
        MenuEntry entry;
        entry.text = text;
        entry.id = id;
        entry.greyed = !enabled;
        return entry;
    };
    MenuEntry separator;
    separator.separator = true;

    std::vector<MenuEntry> entries;
    const bool sizeBoxes = minimizeBox || maximizeBox;
    if (sizeBoxes) {
        entries.push_back(command("&Restore", SC_RESTORE, minimized || maximized));
    }
    entries.push_back(command("&Move", SC_MOVE, !minimized && !maximized));
    if (sizeBoxes) {
        entries.push_back(command("&Size", SC_SIZE, false));
        entries.push_back(command("Mi&nimize", SC_MINIMIZE, minimizeBox && !minimized));
        entries.push_back(command("Ma&ximize", SC_MAXIMIZE, maximizeBox && !maximized));
    }
    entries.push_back(separator);
    entries.push_back(command("&Close\tAlt+F4", SC_CLOSE, !noClose));
    return entries;
}

}  // namespace winapi
