// Registers the standard control classes the first time any class is looked up, so
// a program creates "Static", "Button", "Edit" and "ComboBox" windows without
// registering them, as on the platform.
#include "controls/control_classes.h"

#include "controls/control_support.h"

namespace winapi {
namespace {

struct ControlClass {
    const char* name;
    WNDPROC proc;
    LPCSTR cursor;
    int background;  // system colour index
    UINT style;
};

}  // namespace

void register_control_classes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;  // before registering: RegisterClassExA looks classes up too
    const ControlClass classes[] = {
        {"Static", controls::static_proc, IDC_ARROW, COLOR_BTNFACE, 0},
        {"Button", controls::button_proc, IDC_ARROW, COLOR_BTNFACE, 0},
        {"Edit", controls::edit_proc, IDC_IBEAM, COLOR_WINDOW, CS_DBLCLKS},
        {"ComboBox", controls::combo_proc, IDC_ARROW, COLOR_WINDOW, 0},
        {controls::kComboListClassName, controls::combo_list_proc, IDC_ARROW, COLOR_WINDOW, 0},
    };
    for (const ControlClass& entry : classes) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = entry.style | CS_GLOBALCLASS;
        windowClass.lpfnWndProc = entry.proc;
        windowClass.cbWndExtra = controls::kStateBytes;
        windowClass.hCursor = LoadCursorA(nullptr, entry.cursor);
        windowClass.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(entry.background + 1));
        windowClass.lpszClassName = entry.name;
        RegisterClassExA(&windowClass);
    }
}

}  // namespace winapi
