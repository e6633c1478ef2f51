// Font conversion: an installed font chosen in the font dialog is drawn character by
// character and the top-left width x height pixels of each drawing become its glyph.
//
// The characters are drawn off screen, on a surface at least as large as the glyphs,
// so fonts of any size convert exactly whether or not the Convert window is visible.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "editor_app.h"
#include "editor_globals.h"

LOGFONTA fontDescription{};

namespace {

constexpr int kLastConvertedCode = 126;
// The square each character is drawn on; larger glyphs get a larger surface.
constexpr int kDrawingSquareSide = 200;
constexpr int kFaceNameChars = 64;
constexpr int kConvertedSelection = 97;
constexpr RECT kConvertRepaint{0, 0, kDrawingSquareSide, kDrawingSquareSide};
constexpr RECT kMainRepaint{0, 0, 640, 480};

// The fonts the two controls display with. A control keeps using the font it was
// last given, so a replaced conversion font lives on until neither shows it.
HFONT faceNameBoxFont = nullptr;
HFONT characterListFont = nullptr;

void release_if_unused(HFONT font) {
    if (font != nullptr && font != conversionFont && font != faceNameBoxFont &&
        font != characterListFont) {
        DeleteObject(font);
    }
}

void replace_conversion_font(HFONT font) {
    HFONT previous = conversionFont;
    conversionFont = font;
    release_if_unused(previous);
}

void give_font(HWND control, HFONT font, HFONT* held) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HFONT previous = *held;
    *held = font;
    release_if_unused(previous);
}

void read_face_name(HFONT font, char (&face)[kFaceNameChars]) {
    face[0] = '\0';
    HDC dc = GetDC(mainWindow);
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextFaceA(dc, kFaceNameChars, face);
    SelectObject(dc, previous);
    ReleaseDC(mainWindow, dc);
}

// A colour reference from a 32-bit DIB pixel, whose bytes are blue, green, red.
int dib_colour(std::uint32_t pixel) {
    return static_cast<int>(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
}

// Draws one character and copies the glyph's pixels out of the surface in one
// GetDIBits call (a GetPixel call a pixel made conversion slow). The bitmap is
// taken out of the DC for the copy, as GetDIBits wants it.
void capture_character(HDC dc, HBITMAP bitmap, HGDIOBJ spareBitmap, int code, int surfaceWidth,
                       int surfaceHeight) {
    // The whole surface is cleared, so pixels beyond the 200 x 200 square are black
    // exactly as those inside it.
    const RECT surface{0, 0, surfaceWidth, surfaceHeight};
    FillRect(dc, &surface, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const char text[2] = {static_cast<char>(code), '\0'};
    TextOutA(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
    const qkFont& font = editorState.font;
    if (font.height <= 0) {
        return;
    }
    // The top rows of a top-down 32-bit DIB as wide as the surface. Scan lines count
    // from the bottom of the surface, so the top font.height rows start at scan line
    // surfaceHeight - font.height; they arrive top row first.
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    layout.bmiHeader.biWidth = surfaceWidth;
    layout.bmiHeader.biHeight = -surfaceHeight;
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(surfaceWidth) *
                                    static_cast<std::size_t>(font.height));
    SelectObject(dc, spareBitmap);
    const int copied =
        GetDIBits(dc, bitmap, static_cast<UINT>(surfaceHeight - font.height),
                  static_cast<UINT>(font.height), rows.data(), &layout, DIB_RGB_COLORS);
    SelectObject(dc, bitmap);
    for (int x = 0; x < font.width; ++x) {
        for (int y = 0; y < font.height; ++y) {
            editorState.storePixel(
                code, x, y,
                copied == font.height ? dib_colour(rows[static_cast<std::size_t>(y) *
                                                            static_cast<std::size_t>(surfaceWidth) +
                                                        static_cast<std::size_t>(x)])
                                      : static_cast<int>(GetPixel(dc, x, y)));
        }
    }
}

}  // namespace

HFONT choose_conversion_font(int* colour) {
    CHOOSEFONTA request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = mainWindow;
    request.lpLogFont = &fontDescription;
    request.Flags = CF_SCREENFONTS | CF_EFFECTS;
    request.rgbColors = static_cast<COLORREF>(*colour);
    if (ChooseFontA(&request) != 1) {
        return nullptr;
    }
    HFONT font = CreateFontIndirectA(&fontDescription);
    *colour = static_cast<int>(request.rgbColors);
    return font;
}

void convert_font_command() {
    replace_conversion_font(choose_conversion_font(&editorState.currentColour));
    if (conversionFont == nullptr) {
        return;
    }
    char face[kFaceNameChars];
    read_face_name(conversionFont, face);
    give_font(face_name_box(), conversionFont, &faceNameBoxFont);
    SendMessageA(face_name_box(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(face));
    ShowWindow(convertWindow, SW_SHOW);
}

void rasterise_glyphs() {
    const qkFont& font = editorState.font;
    if (font.glyphs[0] == nullptr) {
        return;
    }
    const int surfaceWidth = std::max(kDrawingSquareSide, font.width);
    const int surfaceHeight = std::max(kDrawingSquareSide, font.height);
    HDC windowDc = GetDC(convertWindow);
    HDC dc = CreateCompatibleDC(windowDc);
    HBITMAP surface = CreateCompatibleBitmap(windowDc, surfaceWidth, surfaceHeight);
    ReleaseDC(convertWindow, windowDc);
    if (dc != nullptr && surface != nullptr) {
        HGDIOBJ originalBitmap = SelectObject(dc, surface);
        // Selecting no font changes nothing: the default font draws then.
        HGDIOBJ originalFont = SelectObject(dc, conversionFont);
        SetBkColor(dc, 0);
        SetTextColor(dc, static_cast<COLORREF>(editorState.currentColour));
        for (int code = 0; code <= kLastConvertedCode; ++code) {
            capture_character(dc, surface, originalBitmap, code, surfaceWidth, surfaceHeight);
        }
        if (originalFont != nullptr) {
            SelectObject(dc, originalFont);
        }
        SelectObject(dc, originalBitmap);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    if (surface != nullptr) {
        DeleteObject(surface);
    }
    InvalidateRect(convertWindow, &kConvertRepaint, TRUE);
    InvalidateRect(mainWindow, &kMainRepaint, TRUE);
}

void convert_create_clicked() {
    rasterise_glyphs();
    select_character(kConvertedSelection);
    ShowWindow(convertWindow, SW_HIDE);
    give_font(character_list(), conversionFont, &characterListFont);
}

void release_conversion_fonts() {
    HFONT held[] = {conversionFont, faceNameBoxFont, characterListFont};
    conversionFont = nullptr;
    faceNameBoxFont = nullptr;
    characterListFont = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (held[i] != nullptr && std::find(held, held + i, held[i]) == held + i) {
            DeleteObject(held[i]);
        }
    }
}
