// Window classes, the module handle and the system cursors: the records a program
// registers before it makes windows, looked up by name when a window is created.
#include <cctype>
#include <cstring>

#include "window/builtin_classes.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

// The program's one module; the platform's usual load address keeps the value familiar.
const HINSTANCE kProgramModule = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
// Atoms are handed out from here upward, one per successful registration; the counter only grows,
// so an atom freed by UnregisterClassA is never given again.
constexpr ATOM kFirstClassAtom = 0xC000;
// A name of exactly 255 characters registers; 256 is refused, as is an empty name.
constexpr std::size_t kMaxClassNameLength = 255;
// A numbered class menu outside 1..0xFFFF is stored as 0, so the window shows no menu bar.
constexpr int kMaxClassMenuId = 0xFFFF;

// Classes are kept in registration order and searched linearly, first match wins. They are held by
// shared_ptr so that a window's reference keeps its class record alive and lets UnregisterClassA
// see it is in use.
struct ClassRegistry {
    std::vector<std::shared_ptr<const WindowClass>> classes;
    ATOM nextAtom = kFirstClassAtom;
    bool builtinsRegistered = false;
};

// Built on first use, so registration works before any other setup has run.
ClassRegistry& registry() {
    static ClassRegistry instance;
    return instance;
}

// Case-insensitive comparison: "Button" matches "BUTTON", but "Edit" does not match "Edit2",
// because after the loop b[4] is not the terminator. The cast to unsigned char keeps bytes above
// 127 from reaching tolower as negative values.
bool same_name(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

struct CursorRecord {
    CursorShape shape;
};

// shared has one slot per CursorShape value, indexed by that value; current starts null until
// SetCursor stores a cursor.
struct CursorTable {
    HandleTable<CursorRecord> table{kCursorTag};
    HCURSOR shared[5] = {};
    HCURSOR current = nullptr;
};

CursorTable& cursors() {
    static CursorTable instance;
    return instance;
}

// The handle for a shape is made on first request and then reused, so two LoadCursorA calls for
// the arrow return the same HCURSOR.
HCURSOR shared_cursor(CursorShape shape) {
    CursorTable& state = cursors();
    HCURSOR& slot = state.shared[static_cast<int>(shape)];
    if (slot == nullptr) {
        slot = to_handle<HCURSOR>(
            state.table.insert(std::make_unique<CursorRecord>(CursorRecord{shape})));
    }
    return slot;
}

// On the first class lookup, so the system's classes are there before the first window
// names them.
void register_builtin_classes() {
    ClassRegistry& state = registry();
    if (state.builtinsRegistered) {
        return;
    }
    state.builtinsRegistered = true;  // before registering: RegisterClassExA looks classes up too
    for (std::size_t i = 0; i < kBuiltinClassCount; ++i) {
        const BuiltinClass& entry = kBuiltinClasses[i];
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // Built-in classes are always marked CS_GLOBALCLASS on top of their own style bits.
        windowClass.style = entry.style | CS_GLOBALCLASS;
        windowClass.lpfnWndProc = entry.proc;
        windowClass.cbWndExtra = entry.extraWindowBytes;
        windowClass.hCursor = shared_cursor(entry.cursor);
        // The platform's convention for a system colour brush is the colour index plus one, so
        // that index 0 does not become a null brush.
        windowClass.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(entry.background + 1));
        windowClass.lpszClassName = entry.name;
        RegisterClassExA(&windowClass);
    }
}

}  // namespace

// A null name finds nothing. A numeric name (IS_INTRESOURCE) is matched by atom and a string by
// case-insensitive name. The built-ins are registered first, so they are always found. The
// returned shared_ptr adds one to the class's use count while the caller holds it.
std::shared_ptr<const WindowClass> find_window_class(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    register_builtin_classes();
    for (const auto& windowClass : registry().classes) {
        if (IS_INTRESOURCE(name)
                ? windowClass->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))
                : same_name(windowClass->name, name)) {
            return windowClass;
        }
    }
    return nullptr;
}

// A handle not in the table, null included, is treated as the arrow.
CursorShape cursor_shape(HCURSOR cursor) {
    const CursorRecord* record = cursors().table.find(cursor);
    return record ? record->shape : CursorShape::kArrow;
}

HCURSOR current_cursor() {
    return cursors().current;
}

}  // namespace winapi

using namespace winapi;

// Only the calling program's own module is known: a null name gives it, and any named module gives
// nullptr.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    return lpModuleName == nullptr ? kProgramModule : nullptr;
}

// Every refusal returns 0. An atom given as the name is refused, because only string names can
// register.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpwcx) {
    if (lpwcx == nullptr || lpwcx->cbSize != sizeof(WNDCLASSEXA) || lpwcx->lpfnWndProc == nullptr ||
        lpwcx->lpszClassName == nullptr || IS_INTRESOURCE(lpwcx->lpszClassName) ||
        lpwcx->cbClsExtra < 0 || lpwcx->cbWndExtra < 0) {
        return 0;
    }
    const std::size_t nameLength = std::strlen(lpwcx->lpszClassName);
    // Duplicates are refused case-insensitively. Built-in names count too, since find_window_class
    // registers them first.
    if (nameLength == 0 || nameLength > kMaxClassNameLength ||
        find_window_class(lpwcx->lpszClassName) != nullptr) {
        return 0;
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = lpwcx->lpszClassName;
    windowClass->style = lpwcx->style;
    windowClass->proc = lpwcx->lpfnWndProc;
    windowClass->instance = lpwcx->hInstance;
    windowClass->icon = lpwcx->hIcon;
    // With no small icon given, the large one serves for both.
    windowClass->smallIcon = lpwcx->hIconSm ? lpwcx->hIconSm : lpwcx->hIcon;
    windowClass->cursor = lpwcx->hCursor;
    windowClass->background = lpwcx->hbrBackground;
    windowClass->extraWindowBytes = lpwcx->cbWndExtra;
    // Only numbered menus exist in the program's resources.
    if (lpwcx->lpszMenuName != nullptr && IS_INTRESOURCE(lpwcx->lpszMenuName)) {
        const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(lpwcx->lpszMenuName));
        windowClass->menuId = id > 0 && id <= kMaxClassMenuId ? id : 0;
    }
    ClassRegistry& state = registry();
    windowClass->atom = state.nextAtom++;
    state.classes.push_back(windowClass);
    return windowClass->atom;
}

// The instance argument is ignored, and classes are found by name or atom alone. The registry's
// copy and the local windowClass make a use count of 2; any window's reference raises it to 3 or
// more, and then the class stays.
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
    std::shared_ptr<const WindowClass> windowClass = find_window_class(lpClassName);
    // A class still used by a window stays; each window holds a reference to it.
    if (windowClass == nullptr || windowClass.use_count() > 2) {
        return FALSE;
    }
    auto& classes = registry().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (*it == windowClass) {
            classes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// The cursor is accepted only with a null instance and a numbered name.
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    // Only the system's shared cursors exist; programs carry no cursor resources.
    if (hInstance != nullptr || lpCursorName == nullptr || !IS_INTRESOURCE(lpCursorName)) {
        return nullptr;
    }
    // The platform's IDC_ numbers for arrow, I-beam, wait, cross and hand map to the shared
    // cursors; any other number gives nullptr.
    switch (reinterpret_cast<std::uintptr_t>(lpCursorName)) {
        case 32512:
            return shared_cursor(CursorShape::kArrow);
        case 32513:
            return shared_cursor(CursorShape::kIBeam);
        case 32514:
            return shared_cursor(CursorShape::kWait);
        case 32515:
            return shared_cursor(CursorShape::kCross);
        case 32649:
            return shared_cursor(CursorShape::kHand);
        default:
            return nullptr;
    }
}

// Null is accepted and passed to the display as the arrow shape. The display is told only when the
// handle actually changes. The previous cursor is returned in every case.
HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    CursorTable& state = cursors();
    HCURSOR previous = state.current;
    if (hCursor != nullptr && state.table.find(hCursor) == nullptr) {
        return previous;  // not a cursor: nothing changes
    }
    state.current = hCursor;
    if (hCursor != previous) {
        display_set_cursor(cursor_shape(hCursor));
    }
    return previous;
}
