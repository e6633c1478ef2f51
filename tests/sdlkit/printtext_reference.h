// The printer's rules written out one pixel at a time, the plainest way: every
// column top to bottom, every value compared on its own. The printer skips
// transparent values in bulk; its tests compare it with this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qkfont.h"

struct PixelWrite {
    int x;
    int y;
    int value;  // the glyph's colour value
    bool operator==(const PixelWrite& other) const {
        return x == other.x && y == other.y && value == other.value;
    }
};

// Every pixel the printer must set for `text` at (x, y), in order.
inline std::vector<PixelWrite> reference_writes(const qkFont& font, int x, int y,
                                                const std::string& text) {
    std::vector<PixelWrite> writes;
    int penX = x;
    int penY = y;
    int advance = 0;
    int lineHeight = 0;
    for (const char character : text) {
        const unsigned char code = static_cast<unsigned char>(character);
        if (code == '\n') {
            penX = x;
            penY += lineHeight;
            continue;
        }
        if (code >= kGlyphSlots || font.glyphs[code] == nullptr) {
            continue;
        }
        for (int i = 0; i < font.width; ++i) {
            for (int j = 0; j < font.height; ++j) {
                const int value = font.glyphs[code][i][j];
                if (value != font.transparent) {
                    writes.push_back(PixelWrite{penX + i, penY + j, value});
                    advance = i;
                    lineHeight = j > lineHeight ? j : lineHeight;
                }
            }
        }
        penX += advance;
    }
    return writes;
}

// Gives every glyph of a font a pattern of ink whose density depends on the
// code, from none to all, in a few colours and with values that differ from
// the transparent one only in bits 24-31.
// A surface's whole memory, row padding included; for SDL 1.2 and SDL2 surfaces.
template <typename Surface>
std::vector<std::uint8_t> memory_of(const Surface* surface) {
    const std::uint8_t* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    return std::vector<std::uint8_t>(pixels,
                                     pixels + static_cast<std::size_t>(surface->pitch) * surface->h);
}

// One call of a printer: where its text starts, and the text.
struct PrintCall {
    int x;
    int y;
    const char* text;
};

inline void fill_test_glyphs(qkFont* font, std::uint32_t seed) {
    for (int c = 0; c < kGlyphSlots; ++c) {
        const std::uint32_t density = static_cast<std::uint32_t>(c) % 9;  // in eighths
        for (int i = 0; i < font->width; ++i) {
            for (int j = 0; j < font->height; ++j) {
                seed = seed * 1664525u + 1013904223u;
                const std::uint32_t pick = seed >> 8;
                if (pick % 8 >= density) {
                    continue;
                }
                const int colours[] = {0x0000FF, 0x00FF00, 0xFF00FF,
                                       font->transparent ^ static_cast<int>(0x40000000u)};
                font->glyphs[c][i][j] = colours[(pick >> 4) % 4];
            }
        }
    }
}

// The 7 x 9 font of the surface-format tables: seeded glyphs, 'm' in a single
// colour, as most fonts are drawn, and 'q' whose columns no longer lie back to
// back, found column by column, its first column in one value and a later one
// in another.
inline void make_format_test_font(qkFont* font) {
    zero(font);
    init_font(font, 7, 9, 0x00102030);
    font->transparent = 0x00102030;
    fill_test_glyphs(font, 5);
    int** single = font->glyphs[static_cast<unsigned char>('m')];
    int** scattered = font->glyphs[static_cast<unsigned char>('q')];
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 9; ++j) {
            single[i][j] = (i + j) % 3 == 0 ? 0x00FF8040 : font->transparent;
            scattered[i][j] =
                (i + 2 * j) % 4 == 0 ? (i < 5 ? 0x000000FF : 0x0000FF00) : font->transparent;
        }
    }
    std::swap(scattered[1], scattered[5]);
}

// Puts 'q''s columns back as the font core made them, then frees the font.
inline void free_format_test_font(qkFont* font) {
    int** scattered = font->glyphs[static_cast<unsigned char>('q')];
    std::swap(scattered[1], scattered[5]);
    free_font(font);
}
