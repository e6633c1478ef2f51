// Fonts for the text tests and the engine's reference drawing.
#include "text_test_support.h"

#include <font_engine.h>

#include <algorithm>

#include "gdi/text_internal.h"

namespace text_test {

// Escapement and orientation are 0, and the charset, precision and pitch take their default
// values. Only the fields of FontRequest vary.
HFONT create_font(const FontRequest& request) {
    return CreateFontA(request.height, request.width, 0, 0, request.weight, request.italic,
                       request.underline, request.strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, request.quality, DEFAULT_PITCH | FF_DONTCARE,
                       request.face);
}

// The members are initialised in declaration order: dc_, then font_, then previous_. That order
// ensures the font exists before SelectObject selects it and records what it replaced.
SelectedFont::SelectedFont(HDC dc, const FontRequest& request)
    : dc_(dc), font_(create_font(request)), previous_(SelectObject(dc, font_)) {}

// The previous font is selected back first, because deleting a font still selected into a DC is
// refused.
SelectedFont::~SelectedFont() {
    SelectObject(dc_, previous_);
    DeleteObject(font_);
}

winapi::Surface engine_drawing(const winapi::Surface& start, HFONT font, int x, int y,
                               const std::string& text, COLORREF colour, COLORREF background,
                               bool opaque, const RECT& clip) {
    // The result starts as `start`, so anything already on the surface stays under the text.
    winapi::Surface result = start;
    fontengine::Font* engine = winapi::font_engine_of(font);
    // A font the engine does not know leaves the surface exactly as it was given.
    if (engine == nullptr) {
        return result;
    }
    fontengine::Canvas canvas;
    canvas.pixels = result.pixels.data();
    canvas.width = result.width;
    canvas.height = result.height;
    // The stride equals the width, so rows are contiguous with no padding.
    canvas.stride = result.width;
    canvas.clipLeft = clip.left;
    canvas.clipTop = clip.top;
    canvas.clipRight = clip.right;
    canvas.clipBottom = clip.bottom;
    fontengine::draw_text(canvas, x, y, text, *engine, colour, background, opaque);
    return result;
}

// Each stored 32-bit value is compared with background as it stands, so the caller must give
// background in the same encoding the surface stores.
int pixels_not(const winapi::Surface& surface, COLORREF background) {
    return static_cast<int>(std::count_if(surface.pixels.begin(), surface.pixels.end(),
                                          [&](std::uint32_t p) { return p != background; }));
}

RECT ink_box(const winapi::Surface& surface, COLORREF background) {
    // The box starts inverted so that the first ink pixel sets every edge. For example, a single
    // ink pixel at (3, 5) gives {3, 5, 4, 6}.
    RECT box{surface.width, surface.height, 0, 0};
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            if (surface.at(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    // If no pixel differs, left is still the width and right is still 0, so the box collapses to
    // all zeros.
    if (box.left >= box.right) {
        return RECT{0, 0, 0, 0};
    }
    return box;
}

SIZE text_extent(HDC dc, const std::string& text) {
    // Stays {-1, -1} if the call writes nothing.
    SIZE size{-1, -1};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace text_test
