// The preview window: a line of sample text the user edits, drawn with the current
// font by the text printer's rules (pixels of the transparent value left out), once
// at its own size and once with every pixel doubled. It draws again whenever the
// font changes, so a stroke in the grid shows in the text at once.
#include <windows.h>

#include <algorithm>
#include <string>

#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"
#include "text_layout.h"

namespace {

constexpr const char* kClassName = "qkPreview";
constexpr const char* kStartText = "The quick brown fox 0123";
constexpr int kTextFieldId = 1;
constexpr int kTextBytes = 256;
constexpr int kMargin = 10;
constexpr int kFieldTop = 26;
constexpr int kFieldHeight = 24;
// 26 + 24 + 10 = 60: the first line of text starts one margin below the sample field.
constexpr int kDrawingTop = kFieldTop + kFieldHeight + kMargin;
// The window is never made narrower than this, and the field starts 360 - 20 = 340 wide.
constexpr int kLeastWidth = 360;

// Null until create_preview_window succeeds and again after WM_NCDESTROY; the public calls check
// it before use.
HWND previewHandle = nullptr;
HWND textField = nullptr;

std::string sample_text() {
    // Zeroed so an empty field or a failed WM_GETTEXT gives an empty string; WM_GETTEXT with 256
    // copies at most 255 characters and a terminating zero.
    char text[kTextBytes] = {};
    SendMessageA(textField, WM_GETTEXT, kTextBytes, reinterpret_cast<LPARAM>(text));
    return text;
}

// Draws the ink of one glyph at (left, top), each pixel a square of `scale`, one
// rectangle for each run of equal ink down a column.
void draw_glyph(HDC dc, int code, int left, int top, int scale) {
    const qkFont& font = editorState.font;
    int* const* glyph = font.glyphs[code];
    // One brush is kept while successive runs share a colour and is replaced only when the colour
    // changes; the last one is deleted after the loops.
    HBRUSH brush = nullptr;
    int brushColour = 0;
    for (int x = 0; x < font.width; ++x) {
        int y = 0;
        while (y < font.height) {
            const int colour = glyph[x][y];
            int end = y + 1;
            // A run grows while the colour repeats: a column of 5,5,5,7 at scale 2 gives one
            // rectangle 6 pixels tall for the 5s, then one 2 pixels tall for the 7.
            while (end < font.height && glyph[x][end] == colour) {
                ++end;
            }
            // Runs of the transparent value are skipped, so the window background shows through.
            if (colour != font.transparent) {
                if (brush == nullptr || colour != brushColour) {
                    if (brush != nullptr) {
                        DeleteObject(brush);
                    }
                    brush = CreateSolidBrush(static_cast<COLORREF>(colour));
                    brushColour = colour;
                }
                const RECT run{left + scale * x, top + scale * y, left + scale * (x + 1),
                               top + scale * end};
                FillRect(dc, &run, brush);
            }
            y = end;
        }
    }
    if (brush != nullptr) {
        DeleteObject(brush);
    }
}

// Placements are in font pixels, so scale multiplies both the offset and the pixel size, and the
// doubled copy keeps the same spacing.
void draw_text(HDC dc, const TextLayout& layout, int left, int top, int scale) {
    for (const GlyphPlacement& placed : layout.glyphs) {
        draw_glyph(dc, placed.code, left + scale * placed.x, top + scale * placed.y, scale);
    }
}

int single_height() {
    // At least 1, so a font of height 0 still leaves a row for the layout code below.
    return std::max(editorState.font.height, 1);
}

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const TextLayout layout = layout_text(editorState.font, sample_text());
    // The doubled copy starts one margin below the height of the single one: with height 25 it
    // starts at 60 + 25 + 10 = 95.
    const int height = std::max(layout.height, single_height());
    draw_text(dc, layout, kMargin, kDrawingTop, 1);
    draw_text(dc, layout, kMargin, kDrawingTop + height + kMargin, 2);
    EndPaint(window, &ps);
}

// Room for the text at both sizes, within the work area.
void fit_window(HWND window) {
    // The client height is 60 + 3 × height + 20: height for the single copy, twice that for the
    // doubled one, a margin between them and one below.
    const TextLayout layout = layout_text(editorState.font, sample_text());
    const int height = std::max(layout.height, single_height());
    RECT outer{0, 0, std::max(kLeastWidth, 2 * layout.width + 2 * kMargin),
               kDrawingTop + 3 * height + 2 * kMargin};
    // Turns the wanted client size into the outer size for this style with a caption.
    AdjustWindowRectEx(&outer, kMainWindowStyle | WS_CAPTION, FALSE, 0);
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // If this call fails, the work area stays the screen size set above; the window is then cut
    // down to the work area in both directions.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int width = static_cast<int>(std::min(outer.right - outer.left, work.right - work.left));
    const int tall = static_cast<int>(std::min(outer.bottom - outer.top, work.bottom - work.top));
    SetWindowPos(window, nullptr, 0, 0, width, tall, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    // The field is stretched to the client width that resulted, less a margin on each side.
    GetClientRect(window, &client);
    SetWindowPos(textField, nullptr, kMargin, kFieldTop, client.right - 2 * kMargin, kFieldHeight,
                 SWP_NOZORDER);
}

void create_controls(HWND window) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CreateWindowExA(0, "Static", "Sample text", WS_CHILD | WS_VISIBLE, kMargin, 6, 200, 16, window,
                    nullptr, instance, nullptr);
    textField = close_parent_on_escape(CreateWindowExA(
        0, "Edit", kStartText, WS_CHILD | WS_VISIBLE | WS_BORDER, kMargin, kFieldTop,
        kLeastWidth - 2 * kMargin, kFieldHeight, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextFieldId)), instance, nullptr));
}

LRESULT CALLBACK preview_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            create_controls(window);
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_COMMAND:
            // Each edit of the sample text erases and redraws the whole window, since the old text
            // may reach further than the new.
            if (LOWORD(wParam) == kTextFieldId && HIWORD(wParam) == EN_CHANGE) {
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        case WM_KEYDOWN:
            return close_on_escape(window, message, wParam)
                       ? 0
                       : DefWindowProcA(window, message, wParam, lParam);
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_NCDESTROY:
            // The globals are cleared only for the window they track.
            if (previewHandle == window) {
                previewHandle = nullptr;
                textField = nullptr;
            }
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool register_class() {
    // Registration happens once per process; after a failure the flag stays false, so the next
    // call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // A resize in either direction repaints the whole client area.
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = preview_proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        windowClass.lpszClassName = kClassName;
        registered = RegisterClassExA(&windowClass) != 0;
    }
    return registered;
}

}  // namespace

void create_preview_window(HWND owner) {
    if (!register_class()) {
        return;
    }
    // Owned by the main window: it stays above it and goes with it.
    previewHandle = CreateWindowExA(0, kClassName, "Preview", kMainWindowStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, kLeastWidth, 200, owner, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
}

void show_preview_window() {
    if (previewHandle == nullptr) {
        return;
    }
    // Refitted on each show, since the font or the sample text may have changed while it was
    // hidden.
    fit_window(previewHandle);
    ShowWindow(previewHandle, SW_SHOW);
    InvalidateRect(previewHandle, nullptr, TRUE);
}

void refresh_preview() {
    // A hidden preview is not repainted; show_preview_window repaints it when it appears.
    if (previewHandle != nullptr && IsWindowVisible(previewHandle)) {
        InvalidateRect(previewHandle, nullptr, TRUE);
    }
}

HWND preview_window() {
    return previewHandle;
}

void destroy_preview_window() {
    if (previewHandle != nullptr) {
        DestroyWindow(previewHandle);  // clears the handle on WM_NCDESTROY
    }
}
