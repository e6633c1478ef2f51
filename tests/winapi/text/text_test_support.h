// Helpers for the text tests: fonts made from a short request, selected into a
// DC for a scope, and the font engine's own drawing that GDI's text must equal.
#pragma once

#include <string>

#include "core/surface.h"
#include "windows.h"

namespace text_test {

struct FontRequest {
    const char* face = "DejaVu Sans";
    int height = -20;
    int width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    DWORD quality = ANTIALIASED_QUALITY;
};

HFONT create_font(const FontRequest& request);

// A font made and selected into `dc` for the scope; the previous font comes back after.
class SelectedFont {
  public:
    SelectedFont(HDC dc, const FontRequest& request);
    ~SelectedFont();
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    HFONT font() const { return font_; }

  private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

// `start` with `text` drawn by the font engine itself, the top-left of its first
// cell at surface (x, y), clipped to `clip` (surface coordinates).
winapi::Surface engine_drawing(const winapi::Surface& start, HFONT font, int x, int y,
                               const std::string& text, COLORREF colour, COLORREF background,
                               bool opaque, const RECT& clip);

// Pixels of `surface` that differ from `background`.
int pixels_not(const winapi::Surface& surface, COLORREF background);
// The smallest rectangle holding every pixel that differs from `background`
// (right/bottom exclusive); empty when there is none.
RECT ink_box(const winapi::Surface& surface, COLORREF background);

SIZE text_extent(HDC dc, const std::string& text);

}  // namespace text_test
