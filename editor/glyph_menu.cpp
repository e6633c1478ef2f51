// The grid's context menu: a small popup of the editor's own beside the pointer,
// listing the glyph operations with their keys, undo and redo, and the preview.
// It is made once, hidden, with the other windows, and shown and hidden after.
// Menu 101 keeps exactly its items; this menu holds everything added since. A click
// on an entry sends its command to the main window; a click elsewhere, Escape or
// the popup losing activation closes it without a command.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"

namespace {

// Sizes below are in pixels of the popup's client area.
constexpr const char* kClassName = "qkGlyphMenu";
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 7;
constexpr int kMenuWidth = 230;
constexpr int kTextIndent = 18;
constexpr int kKeyMargin = 10;

// A command of 0 marks a separator; available never allows it, so keys and clicks skip separators.
struct Entry {
    const char* text;  // nullptr for a separator
    const char* keys;
    int command;
};

// The array order is the display order; entry_top sums the heights of the rows before each entry.
const Entry kEntries[] = {
    {"Undo", "Ctrl+Z", kUndoCommand},
    {"Redo", "Ctrl+Y", kRedoCommand},
    {nullptr, nullptr, 0},
    {"Copy Glyph", "Ctrl+C", kCopyGlyphCommand},
    {"Paste Glyph", "Ctrl+V", kPasteGlyphCommand},
    {"Clear Glyph", "Del", kClearGlyphCommand},
    {nullptr, nullptr, 0},
    {"Flip Horizontally", "H", kFlipHorizontalCommand},
    {"Flip Vertically", "V", kFlipVerticalCommand},
    {"Shift Left", "Ctrl+Left", kShiftLeftCommand},
    {"Shift Right", "Ctrl+Right", kShiftRightCommand},
    {"Shift Up", "Ctrl+Up", kShiftUpCommand},
    {"Shift Down", "Ctrl+Down", kShiftDownCommand},
    {"Invert Ink", "I", kInvertGlyphCommand},
    {nullptr, nullptr, 0},
    {"Preview...", "", kPreviewCommand},
};
constexpr int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

// The popup, made hidden with the other windows, and its highlighted entry (-1 for
// none).
HWND openMenu = nullptr;
// Shared by painting, the keys and choose; show_glyph_menu resets it to -1 on each showing.
int hotEntry = -1;

// Decides both the grey text and whether a click or Enter acts. Undo is also offered while the
// history reports itself open, not only when it can undo.
bool available(const Entry& entry) {
    switch (entry.command) {
        case 0:
            return false;
        case kUndoCommand:
            return editorState.history.canUndo() || editorState.history.isOpen();
        case kRedoCommand:
            return editorState.history.canRedo();
        case kPasteGlyphCommand:
            return !editorState.copiedGlyph.empty();
        default:
            return true;
    }
}

// Starts one pixel below the client top. Copy Glyph, index 3, gets 1 + 18 + 18 + 7 = 44.
int entry_top(int index) {
    int top = 1;
    for (int i = 0; i < index; ++i) {
        top += kEntries[i].text != nullptr ? kItemHeight : kSeparatorHeight;
    }
    return top;
}

// Only y is tested, so the whole width of a row counts. Separator indices are returned too, and
// choose rejects them; y = 44 gives 3, and y = 0 gives -1.
int entry_at(int y) {
    for (int i = 0; i < kEntryCount; ++i) {
        const int height = kEntries[i].text != nullptr ? kItemHeight : kSeparatorHeight;
        if (y >= entry_top(i) && y < entry_top(i) + height) {
            return i;
        }
    }
    return -1;
}

void paint(HWND popup) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(popup, &ps);
    RECT client;
    GetClientRect(popup, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ previousFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < kEntryCount; ++i) {
        const Entry& entry = kEntries[i];
        const int top = entry_top(i);
        if (entry.text == nullptr) {
            const RECT line{2, top + 3, client.right - 2, top + 4};
            FillRect(dc, &line, GetSysColorBrush(COLOR_GRAYTEXT));
            continue;
        }
        const bool hot = i == hotEntry && available(entry);
        if (hot) {
            const RECT band{0, top, client.right, top + kItemHeight};
            FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, GetSysColor(!available(entry) ? COLOR_GRAYTEXT
                                     : hot               ? COLOR_HIGHLIGHTTEXT
                                                         : COLOR_BTNTEXT));
        TextOutA(dc, kTextIndent, top + 2, entry.text, static_cast<int>(std::strlen(entry.text)));
        SIZE keys{0, 0};
        // The keys are right-aligned: they start at client.right - 10 - their width. The empty
        // keys string of Preview draws nothing.
        const int keyLength = static_cast<int>(std::strlen(entry.keys));
        GetTextExtentPoint32A(dc, entry.keys, keyLength, &keys);
        TextOutA(dc, client.right - kKeyMargin - keys.cx, top + 2, entry.keys, keyLength);
    }
    // The stock font is swapped out again before EndPaint releases the DC.
    SelectObject(dc, previousFont);
    EndPaint(popup, &ps);
}

// Repaints only when the index changes; there is no erase, since paint fills the whole background
// itself.
void set_hot(HWND popup, int index) {
    if (index != hotEntry) {
        hotEntry = index;
        InvalidateRect(popup, nullptr, FALSE);
    }
}

// The next entry that can be chosen from `from` in direction `step`, wrapping.
int next_available(int from, int step) {
    // At most kEntryCount steps, so with nothing available it ends at -1 instead of looping.
    // Adding kEntryCount keeps the index non-negative: from 0 with step -1 it wraps to 15,
    // Preview.
    int index = from;
    for (int tries = 0; tries < kEntryCount; ++tries) {
        index = (index + step + kEntryCount) % kEntryCount;
        if (available(kEntries[index])) {
            return index;
        }
    }
    return -1;
}

// An index below 0 or an unavailable entry does nothing. The popup is hidden before the command is
// sent, so whatever the command shows is not covered by the menu.
void choose(HWND popup, int index) {
    if (index < 0 || !available(kEntries[index])) {
        return;
    }
    const HWND owner = mainWindow;
    ShowWindow(popup, SW_HIDE);
    SendMessageA(owner, WM_COMMAND, static_cast<WPARAM>(kEntries[index].command), 0);
}

LRESULT CALLBACK glyph_menu_proc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(popup);
            return 0;
        case WM_MOUSEMOVE:
            // HIWORD of lParam is the client y, the only coordinate entry_at needs.
            set_hot(popup, entry_at(static_cast<int>(HIWORD(lParam))));
            return 0;
        case WM_LBUTTONUP:
            choose(popup, entry_at(static_cast<int>(HIWORD(lParam))));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                ShowWindow(popup, SW_HIDE);
            } else if (wParam == VK_UP || wParam == VK_DOWN) {
                set_hot(popup, next_available(hotEntry < 0 ? -1 : hotEntry,
                                              wParam == VK_UP ? -1 : 1));
            } else if (wParam == VK_RETURN) {
                choose(popup, hotEntry);
            }
            return 0;
        case WM_ACTIVATE:
            // A click anywhere else takes the activation away: the menu closes.
            if (LOWORD(wParam) == WA_INACTIVE) {
                // Posted rather than sent, so the hide runs after the activation change has
                // finished.
                PostMessageA(popup, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_CLOSE:
            // Only hidden, not destroyed, so create_glyph_menu's single window is reused on every
            // showing.
            ShowWindow(popup, SW_HIDE);
            return 0;
        case WM_NCDESTROY:
            // Clearing the handle stops show_glyph_menu and glyph_menu from using a destroyed
            // window.
            if (openMenu == popup) {
                openMenu = nullptr;
            }
            return DefWindowProcA(popup, message, wParam, lParam);
        default:
            return DefWindowProcA(popup, message, wParam, lParam);
    }
}

// The static flag makes later calls skip registration; a failure is not remembered, so the next
// call tries again.
bool register_class() {
    static bool registered = false;
    if (registered) {
        return true;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = glyph_menu_proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExA(&windowClass) != 0;
    return registered;
}

}  // namespace

void create_glyph_menu(HWND owner) {
    if (!register_class()) {
        return;
    }
    // With 13 items and 3 separators the height is 1 + 13 * 18 + 3 * 7 + 1 = 257. WS_VISIBLE is
    // not given, so the popup starts hidden.
    openMenu = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "",
                               WS_POPUP | WS_BORDER, 0, 0, kMenuWidth, entry_top(kEntryCount) + 1,
                               owner, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void show_glyph_menu(HWND window, int x, int y) {
    if (openMenu == nullptr) {
        return;
    }
    // x and y are client coordinates of window; the popup is placed in screen coordinates.
    POINT corner{x, y};
    ClientToScreen(window, &corner);
    const int height = entry_top(kEntryCount) + 1;
    // The full screen stands in if the work-area query leaves the rectangle untouched.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Kept on the screen: to the left of or above the pointer where it must.
    if (corner.x + kMenuWidth > work.right) {
        // With the pointer at x = 1800 and a work area ending at 1920, 1800 + 230 passes the edge,
        // so the menu opens at 1570.
        corner.x = std::max(static_cast<int>(work.left), static_cast<int>(corner.x) - kMenuWidth);
    }
    if (corner.y + height > work.bottom) {
        corner.y = std::max(static_cast<int>(work.top), static_cast<int>(corner.y) - height);
    }
    hotEntry = -1;
    // SWP_NOZORDER keeps the topmost placement given at creation.
    SetWindowPos(openMenu, nullptr, corner.x, corner.y, kMenuWidth, height, SWP_NOZORDER);
    ShowWindow(openMenu, SW_SHOW);
    // The focus makes the arrow keys, Enter and Escape reach glyph_menu_proc.
    SetFocus(openMenu);
    InvalidateRect(openMenu, nullptr, FALSE);
}

// Null unless the popup is visible, so callers can use it to test whether the menu is open.
HWND glyph_menu() {
    return openMenu != nullptr && IsWindowVisible(openMenu) ? openMenu : nullptr;
}

void destroy_glyph_menu() {
    if (openMenu != nullptr) {
        DestroyWindow(openMenu);  // clears openMenu on WM_NCDESTROY
    }
}
