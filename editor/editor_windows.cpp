// The editor's window set: its five classes, the bitmaps the windows draw, the
// windows themselves (the four auxiliary ones hidden) and the main window's title.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <commctrl.h>

#include <string>

#include "editor_app.h"
#include "editor_globals.h"
#include "editor_rules.h"
#include "main_window_internal.h"
#include "resource.h"

// Each handle is null until create_windows stores the window made from its row of the spec table,
// and stays null if that creation fails.
HWND mainWindow = nullptr;
HWND aboutWindow = nullptr;
HWND newFontWindow = nullptr;
HWND optionsWindow = nullptr;
HWND convertWindow = nullptr;

// load_bitmaps fills these seven in declaration order from consecutive resource ids, so their
// order here must match the ids.
HBITMAP eraserBitmap = nullptr;
HBITMAP eraserPressedBitmap = nullptr;
HBITMAP pencilBitmap = nullptr;
HBITMAP pencilPressedBitmap = nullptr;
HBITMAP fillBitmap = nullptr;
HBITMAP fillPressedBitmap = nullptr;
HBITMAP bannerBitmap = nullptr;

HFONT conversionFont = nullptr;

namespace {

// All five windows take the same style as the main window, the auxiliary ones included.
constexpr DWORD kWindowStyle = kMainWindowStyle;

// One row per window; handle points at the global that receives the created window, so the
// creation loop fills all five globals without naming them.
struct WindowSpec {
    const char* className;
    WNDPROC procedure;
    LPCSTR menu;
    const char* caption;
    int width;
    int height;
    HWND* handle;
};

// One WNDCLASSEXA is filled once with the shared icon, cursor and background, then only the class
// name, procedure and menu change before each registration.
void register_classes(HINSTANCE instance, const WindowSpec* specs, int count) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_QKFONT));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index passed as a class brush must be given plus one, as the platform
    // defines it.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    for (int i = 0; i < count; ++i) {
        windowClass.lpszClassName = specs[i].className;
        windowClass.lpfnWndProc = specs[i].procedure;
        windowClass.lpszMenuName = specs[i].menu;
        RegisterClassExA(&windowClass);
    }
}

}  // namespace

// The ids are taken as IDB_ERASER, IDB_ERASER + 1 and so on, so the pressed eraser is IDB_ERASER +
// 1 and the banner IDB_ERASER + 6; reordering this array or the resource ids pairs handles with
// the wrong images.
void load_bitmaps(HINSTANCE instance) {
    HBITMAP* const handles[] = {&eraserBitmap,        &eraserPressedBitmap, &pencilBitmap,
                                &pencilPressedBitmap, &fillBitmap,          &fillPressedBitmap,
                                &bannerBitmap};
    int id = IDB_ERASER;
    for (HBITMAP* handle : handles) {
        *handle = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
        ++id;
    }
}

void create_windows(HINSTANCE instance) {
    // Runs before the main size is read, so the size below reflects whatever this changes in
    // editorState.
    fit_cells_to_work_area(nullptr);
    const WindowSize mainSize = editorState.mainWindowSize();
    const WindowSpec specs[] = {
        {"qkFontEditor", main_window_proc, MAKEINTRESOURCEA(IDR_MAIN_MENU), "Qk Font Editor",
         mainSize.width, mainSize.height, &mainWindow},
        {"qkAbout", about_window_proc, nullptr, "About this software", 400, 400, &aboutWindow},
        {"qkNew", new_font_window_proc, nullptr, "Create New qkFont", 250, 250, &newFontWindow},
        {"qkOptions", options_window_proc, nullptr, "Options", 180, 100, &optionsWindow},
        {"qkConvert", convert_window_proc, nullptr, "Convert Font", 200, 110, &convertWindow},
    };
    // The count comes from the array, so adding a row registers and creates one more window with
    // no other change.
    const int count = static_cast<int>(sizeof specs / sizeof specs[0]);
    // Every class must be registered before the loop below names it in CreateWindowExA.
    register_classes(instance, specs, count);
    InitCommonControls();
    load_bitmaps(instance);
    for (const WindowSpec& spec : specs) {
        *spec.handle = CreateWindowExA(0, spec.className, spec.caption, kWindowStyle, CW_USEDEFAULT,
                                       CW_USEDEFAULT, spec.width, spec.height, nullptr, nullptr,
                                       instance, nullptr);
    }
    // The windows added to the five: the grid's context menu and the preview.
    create_glyph_menu(mainWindow);
    // The glyph menu and the preview take mainWindow as owner, so they can only be made after the
    // loop has filled it.
    create_preview_window(mainWindow);
    // The title is set before the first show, so the window never appears with only the caption
    // from the spec.
    update_title();
    ShowWindow(mainWindow, SW_SHOW);
    UpdateWindow(mainWindow);
}

// Rebuilds the caption from editorState.fileName; call it after the file name changes.
// SendMessageA is synchronous, so the string outlives the message.
void update_title() {
    const std::string title = title_text(editorState.fileName);
    SendMessageA(mainWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}
