// Bitmap import: a picture from a .bmp file into the glyph being edited, taken over
// as it is when it has the glyph's size, else scaled to it once the user agrees.
//
// The scaling happens off screen in the platform's default stretch mode (shrinking
// ANDs the dropped pixels into the kept ones), so the glyph gets exact colours
// whatever the display shows.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <commdlg.h>

#include <cstring>

#include "editor_app.h"
#include "editor_globals.h"

namespace {

// Pairs of display text and pattern, closed by an empty string.
constexpr char kBitmapFilter[] = "Bitmap\0*.bmp\0ALL\0*.*\0";
constexpr DWORD kAllFilesFilter = 2;
constexpr char kStartName[] = "*.bmp";

HBITMAP load_picture(const char* path) {
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

}  // namespace

bool choose_bitmap_file(char* path) {
    char chosen[MAX_PATH];
    std::memcpy(chosen, kStartName, sizeof kStartName);
    OPENFILENAMEA request{};
    // The record without the extension fields, as the platform's 400-version takes it.
    request.lStructSize = static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A);
    request.hwndOwner = nullptr;
    request.hInstance = GetModuleHandleA(nullptr);
    request.lpstrFilter = kBitmapFilter;
    request.nFilterIndex = kAllFilesFilter;
    request.lpstrFile = chosen;
    request.nMaxFile = MAX_PATH;
    request.lpstrTitle = "Open Bitmap";
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (GetOpenFileNameA(&request) != 1) {
        return false;
    }
    chosen[MAX_PATH - 1] = '\0';
    std::memcpy(path, chosen, std::strlen(chosen) + 1);
    return true;
}

void capture_bitmap(HBITMAP picture, int width, int height) {
    qkFont& font = editorState.font;
    if (font.glyphs[0] == nullptr || font.width <= 0 || font.height <= 0) {
        return;
    }
    HDC windowDc = GetDC(mainWindow);
    HDC source = CreateCompatibleDC(windowDc);
    HDC scaled = CreateCompatibleDC(windowDc);
    HBITMAP scaledBitmap = CreateCompatibleBitmap(windowDc, font.width, font.height);
    ReleaseDC(mainWindow, windowDc);
    if (source != nullptr && scaled != nullptr && scaledBitmap != nullptr) {
        HGDIOBJ originalSource = SelectObject(source, picture);
        HGDIOBJ originalScaled = SelectObject(scaled, scaledBitmap);
        // The glyph is changed only when the picture could be scaled.
        if (StretchBlt(scaled, 0, 0, font.width, font.height, source, 0, 0, width, height,
                       SRCCOPY)) {
            for (int x = 0; x < font.width; ++x) {
                for (int y = 0; y < font.height; ++y) {
                    editorState.storePixel(editorState.currentGlyph, x, y,
                                           static_cast<int>(GetPixel(scaled, x, y)));
                }
            }
        }
        SelectObject(source, originalSource);
        SelectObject(scaled, originalScaled);
    }
    for (HDC dc : {source, scaled}) {
        if (dc != nullptr) {
            DeleteDC(dc);
        }
    }
    if (scaledBitmap != nullptr) {
        DeleteObject(scaledBitmap);
    }
    const Rect area = editorState.gridArea();
    const RECT repaint{area.left, area.top, area.right, area.bottom};
    InvalidateRect(mainWindow, &repaint, TRUE);
}

void insert_bitmap_command() {
    char path[MAX_PATH];
    if (!choose_bitmap_file(path)) {
        return;
    }
    HBITMAP picture = load_picture(path);
    if (picture == nullptr) {
        MessageBoxA(mainWindow, "Error Couldnt Load Bitmap!", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    BITMAP description{};
    GetObjectA(picture, sizeof description, &description);
    const qkFont& font = editorState.font;
    if ((description.bmWidth == font.width && description.bmHeight == font.height) ||
        MessageBoxA(mainWindow, "Image not same size would you like to resize?", "Resize Bitmap",
                    MB_YESNO | MB_ICONQUESTION) == IDYES) {
        capture_bitmap(picture, description.bmWidth, description.bmHeight);
    }
    DeleteObject(picture);
}
