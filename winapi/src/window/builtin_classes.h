// The window classes every program has without registering them. The window system
// owns the shape of the table and registers its entries before the first class
// lookup; the module that implements the classes defines the table.
//
// Why a table defined from below rather than classes registering themselves: the
// layer is a static library, and the linker leaves out an object file nothing refers
// to, so a static initialiser in it might never run. The window system's reference
// to `kBuiltinClasses` is what brings the table, and the class procedures it names,
// into every program. Every entry is a constant, so the table is filled before any
// code runs and no start-up order matters.
#pragma once

#include <cstddef>

#include "window/window_internal.h"
#include "windows.h"

namespace winapi {

struct BuiltinClass {
    const char* name;
    WNDPROC proc;
    CursorShape cursor;
    int background;  // system colour index
    UINT style;      // CS_GLOBALCLASS is added
    int extraWindowBytes;
};

extern const BuiltinClass kBuiltinClasses[];
extern const std::size_t kBuiltinClassCount;

}  // namespace winapi
