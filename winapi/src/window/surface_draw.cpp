// Frame, caption and menu drawing straight into window surfaces, with text from the
// project's font engine in the layer's interface font.
#include "window/surface_draw.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "font_engine.h"
#include "window/window_internal.h"

namespace winapi {
namespace {

constexpr const char* kInterfaceFace = "DejaVu Sans";
constexpr int kInterfaceEmHeight = -11;
constexpr int kBoldWeight = 700;

// Fonts load once, on the first call. tried is set first, so a failed open is never retried. Bold
// falls back to normal, and when both are missing every text helper measures 0 and draws nothing.
fontengine::Font* interface_font(UiFont which) {
    struct Fonts {
        std::unique_ptr<fontengine::Font> normal;
        std::unique_ptr<fontengine::Font> bold;
        bool tried = false;
    };
    static Fonts fonts;
    if (!fonts.tried) {
        fonts.tried = true;
        fontengine::FontSpec spec;
        spec.face = kInterfaceFace;
        spec.height = kInterfaceEmHeight;
        spec.antialias = true;
        std::string error;
        fonts.normal = fontengine::Font::open(spec, &error);
        // The bold font reuses the normal font's spec with only the weight changed.
        spec.weight = kBoldWeight;
        fonts.bold = fontengine::Font::open(spec, &error);
        if (!fonts.normal) {
            std::fprintf(stderr, "qkwin: no interface font: %s\n", error.c_str());
        }
    }
    fontengine::Font* font = which == UiFont::kBold ? fonts.bold.get() : fonts.normal.get();
    return font != nullptr ? font : fonts.normal.get();
}

// The intersection of clip, area and the surface's bounds. Every helper writes only inside it.
RECT bounded(const Surface& surface, const RECT& clip, const RECT& area) {
    return rect_intersect(rect_intersect(clip, area), RECT{0, 0, surface.width, surface.height});
}

}  // namespace

void fill_rect(Surface& surface, const RECT& clip, const RECT& area, COLORREF colour) {
    const RECT r = bounded(surface, clip, area);
    for (int y = r.top; y < r.bottom; ++y) {
        // Each row is filled as one contiguous run starting at at(left, y).
        std::fill(&surface.at(r.left, y), &surface.at(r.left, y) + (r.right - r.left), colour);
    }
}

void draw_edge(Surface& surface, const RECT& clip, const RECT& area, COLORREF topLeft,
               COLORREF bottomRight) {
    if (rect_empty(area)) {
        return;
    }
    // Top and left lines are drawn first, so the bottom-right colour wins at the top-right and
    // bottom-left corner pixels.
    fill_rect(surface, clip, RECT{area.left, area.top, area.right, area.top + 1}, topLeft);
    fill_rect(surface, clip, RECT{area.left, area.top, area.left + 1, area.bottom}, topLeft);
    fill_rect(surface, clip, RECT{area.left, area.bottom - 1, area.right, area.bottom},
              bottomRight);
    fill_rect(surface, clip, RECT{area.right - 1, area.top, area.right, area.bottom}, bottomRight);
}

void draw_raised_border(Surface& surface, const RECT& clip, const RECT& area) {
    // Raised: face over dark shadow outside, then highlight over shadow inside. The sunken border
    // uses the reverse pairings.
    draw_edge(surface, clip, area, kFaceColour, kDarkShadowColour);
    const RECT inner{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    draw_edge(surface, clip, inner, kHighlightColour, kShadowColour);
}

void draw_sunken_border(Surface& surface, const RECT& clip, const RECT& area) {
    draw_edge(surface, clip, area, kShadowColour, kHighlightColour);
    const RECT inner{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    draw_edge(surface, clip, inner, kDarkShadowColour, kFaceColour);
}

int text_width(const std::string& text, UiFont font) {
    fontengine::Font* face = interface_font(font);
    if (face == nullptr) {
        return 0;
    }
    int width = 0;
    // Sums each decoded code point's advance, with no kerning.
    for (std::uint32_t codepoint : fontengine::decode_utf8(text)) {
        width += face->glyph(codepoint).advance;
    }
    return width;
}

int text_height(UiFont font) {
    fontengine::Font* face = interface_font(font);
    return face != nullptr ? face->cellHeight() : 0;
}

int text_ascent(UiFont font) {
    fontengine::Font* face = interface_font(font);
    return face != nullptr ? face->ascent() : 0;
}

void draw_text(Surface& surface, const RECT& clip, int x, int y, const std::string& text,
               COLORREF colour, UiFont font) {
    fontengine::Font* face = interface_font(font);
    if (face == nullptr || surface.pixels.empty()) {
        return;
    }
    // The clip is clamped to the surface and becomes the canvas's pixel clip. The stride equals
    // the width because rows are packed.
    const RECT r = bounded(surface, clip, clip);
    fontengine::Canvas canvas;
    canvas.pixels = surface.pixels.data();
    canvas.width = surface.width;
    canvas.height = surface.height;
    canvas.stride = surface.width;
    canvas.clipLeft = r.left;
    canvas.clipTop = r.top;
    canvas.clipRight = r.right;
    canvas.clipBottom = r.bottom;
    fontengine::draw_text(canvas, x, y, text, *face, colour, 0, false);
}

std::string menu_label(const std::string& raw, std::string* accelerator) {
    std::string label;
    std::size_t i = 0;
    // For example, "&Save\tCtrl+S" gives "Save" with accelerator "Ctrl+S", and "A&&B" gives "A&B".
    // Without a tab the accelerator is empty.
    for (; i < raw.size() && raw[i] != '\t'; ++i) {
        if (raw[i] == '&') {
            if (i + 1 < raw.size() && raw[i + 1] == '&') {
                label += '&';
                ++i;
            }
            continue;
        }
        label += raw[i];
    }
    if (accelerator != nullptr) {
        *accelerator = i < raw.size() ? raw.substr(i + 1) : std::string();
    }
    return label;
}

void draw_icon(Surface& surface, const RECT& clip, const RECT& area, int width, int height,
               const std::uint32_t* pixels) {
    // Nothing is drawn for null pixels, nonpositive icon sizes or an empty area.
    if (pixels == nullptr || width <= 0 || height <= 0 || rect_empty(area)) {
        return;
    }
    const RECT r = bounded(surface, clip, area);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    for (int y = r.top; y < r.bottom; ++y) {
        // Nearest-neighbour scaling. With a 32-pixel icon in a 16-pixel area, row offset 5 reads
        // source row 10.
        const int sy = (y - area.top) * height / areaHeight;
        for (int x = r.left; x < r.right; ++x) {
            const int sx = (x - area.left) * width / areaWidth;
            const std::uint32_t pixel =
                pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(sx)];
            // Pixels with opacity of at least half are copied without their opacity byte. Lower
            // opacity leaves the surface untouched, so there is no blending.
            if ((pixel >> 24) >= 0x80) {
                surface.at(x, y) = pixel & 0x00FFFFFFu;
            }
        }
    }
}

}  // namespace winapi
