// Checks shared by the import fuzz targets: a refused input leaves an empty
// font and a one-line reason; an accepted one a complete font that survives
// exporting and importing again unchanged.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "font_formats.h"

namespace fuzzcheck {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check_refused(const qkFont& font, const qkf::FormatError& error) {
    if (font.width != 0 || font.height != 0 || font.glyphs[0] != nullptr)
        fail("a refused input left a font");
    if (error.message.empty() || error.message.find('\n') != std::string::npos ||
        error.where.find('\n') != std::string::npos) {
        fail("the reason is not one line");
    }
}

inline void check_complete(const qkFont& font) {
    if (font.width < 0 || font.width > kMaxFontSide || font.height < 0 ||
        font.height > kMaxFontSide) {
        fail("size out of range");
    }
    for (int c = 0; c < kGlyphSlots; ++c) {
        if (font.glyphs[c] == nullptr)
            fail("missing slot");
        for (int x = 0; x < font.width; ++x) {
            if (font.glyphs[c][x] == nullptr)
                fail("missing column");
        }
    }
}

inline void check_same_pixels(const qkFont& a, const qkFont& b) {
    if (a.width != b.width || a.height != b.height)
        fail("the round trip changed the size");
    for (int c = 0; c < qkf::kExportedGlyphs; ++c) {
        for (int x = 0; x < a.width; ++x) {
            for (int y = 0; y < a.height; ++y) {
                if (a.glyphs[c][x][y] != b.glyphs[c][x][y])
                    fail("the round trip changed a pixel");
            }
        }
    }
}

}  // namespace fuzzcheck
