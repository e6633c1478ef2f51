// Fonts and helpers shared by the font engine tests.
#pragma once

#include <font_engine.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace enginetest {

// Installed by the fonts-liberation package the build depends on.
constexpr const char* kLiberationSansPath =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

inline fontengine::FontSpec spec_for(const std::string& face, int height, bool antialias = false) {
    fontengine::FontSpec spec;
    spec.face = face;
    spec.height = height;
    spec.antialias = antialias;
    return spec;
}

// Opens a font the test needs; a failure stops the test with the engine's reason.
inline std::unique_ptr<fontengine::Font> open_or_fail(const fontengine::FontSpec& spec) {
    std::string error;
    std::unique_ptr<fontengine::Font> font = fontengine::Font::open(spec, &error);
    EXPECT_NE(font, nullptr) << "opening '" << spec.face << "': " << error;
    return font;
}

// Lit pixel bounds of a glyph's coverage in cell coordinates.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // right/bottom exclusive
    int count = 0;
};

inline InkBox ink_of(const fontengine::Glyph& glyph) {
    InkBox box;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] == 0)
                continue;
            const int cx = glyph.left + x;
            const int cy = glyph.top + y;
            if (box.count == 0) {
                box = InkBox{cx, cy, cx + 1, cy + 1, 0};
            }
            box.left = std::min(box.left, cx);
            box.top = std::min(box.top, cy);
            box.right = std::max(box.right, cx + 1);
            box.bottom = std::max(box.bottom, cy + 1);
            ++box.count;
        }
    }
    return box;
}

// Coverage at cell position (x, y), 0 outside the bitmap.
inline int coverage_at(const fontengine::Glyph& glyph, int x, int y) {
    const int gx = x - glyph.left;
    const int gy = y - glyph.top;
    if (gx < 0 || gy < 0 || gx >= glyph.width || gy >= glyph.height)
        return 0;
    return glyph.coverage[static_cast<std::size_t>(gy) * glyph.width + gx];
}

}  // namespace enginetest
