// The standard control classes, so a program creates "Static", "Button", "Edit" and
// "ComboBox" windows without registering them, as on the platform. The window system
// registers them from this table (see window/builtin_classes.h).
#include <iterator>

#include "controls/control_support.h"
#include "window/builtin_classes.h"

namespace winapi {

extern const BuiltinClass kBuiltinClasses[] = {
    {"Static", controls::static_proc, CursorShape::kArrow, COLOR_BTNFACE, 0, controls::kStateBytes},
    {"Button", controls::button_proc, CursorShape::kArrow, COLOR_BTNFACE, 0, controls::kStateBytes},
    {"Edit", controls::edit_proc, CursorShape::kIBeam, COLOR_WINDOW, CS_DBLCLKS,
     controls::kStateBytes},
    {"ComboBox", controls::combo_proc, CursorShape::kArrow, COLOR_WINDOW, 0, controls::kStateBytes},
    {controls::kComboListClassName, controls::combo_list_proc, CursorShape::kArrow, COLOR_WINDOW, 0,
     controls::kStateBytes},
};

extern const std::size_t kBuiltinClassCount = std::size(kBuiltinClasses);

}  // namespace winapi
