// Walks the ink of one glyph, the values that differ from the font's transparent
// value, sixteen values a step, in the order the glyph is stored: column after
// column, top to bottom. The font core keeps a glyph's columns back to back, so
// the whole glyph is usually scanned as one run; a glyph whose column
// references were rearranged is scanned column by column. Shared by the SDL 1.2
// and SDL2 printers and private to them.
#pragma once

#include <cstdint>

#include "ink_scan_internal.h"
#include "qkfont.h"
#include "qkfont_layout.h"

namespace glyph_walk {

inline bool columns_back_to_back(int* const* glyph, int width, int height) {
    // Compared as addresses: a column may lie in a block of its own, and pointer
    // arithmetic must stay inside one block.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(glyph[0]);
    const std::uintptr_t columnBytes = static_cast<std::uintptr_t>(height) * sizeof(int);
    for (int i = 1; i < width; ++i) {
        if (reinterpret_cast<std::uintptr_t>(glyph[i]) !=
            start + static_cast<std::uintptr_t>(i) * columnBytes) {
            return false;
        }
    }
    return true;
}

// Calls found(k) for every k below count whose values[k] is ink, in order.
template <typename Found>
void scan_run(const int* values, std::int64_t count, int transparent, Found found) {
    std::int64_t base = 0;
    for (; count - base >= ink_scan::kStep; base += ink_scan::kStep) {
        for (std::uint32_t ink = ink_scan::ink_mask16(values + base, transparent); ink != 0;
             ink &= ink - 1u) {
            found(base + ink_scan::lowest_bit(ink));
        }
    }
    const int rest = static_cast<int>(count - base);
    for (std::uint32_t ink = ink_scan::ink_mask_of_first(values + base, rest, transparent);
         ink != 0; ink &= ink - 1u) {
        found(base + ink_scan::lowest_bit(ink));
    }
}

// Calls visit(column, row, value) for every ink value of the glyph of `code`
// (which must have a slot), column by column, top to bottom.
template <typename Visit>
void for_each_ink(const qkFont& font, int code, Visit visit) {
    const int width = font.width;
    const int height = font.height;
    if (width <= 0 || height <= 0) {
        return;
    }
    int* const* glyph = font.glyphs[code];
    if (columns_back_to_back(glyph, width, height)) {
        const int* values = glyph[0];
        // Ink is found in order, so the column only ever moves on: no division.
        int column = 0;
        std::int64_t columnStart = 0;
        scan_run(values, static_cast<std::int64_t>(width) * height, font.transparent,
                 [&](std::int64_t k) {
                     while (k - columnStart >= height) {
                         columnStart += height;
                         ++column;
                     }
                     visit(column, static_cast<int>(k - columnStart), values[k]);
                 });
        return;
    }
    for (int column = 0; column < width; ++column) {
        const int* values = glyph[column];
        scan_run(values, height, font.transparent, [&](std::int64_t k) {
            visit(column, static_cast<int>(k), values[k]);
        });
    }
}

// Whether nothing the rest of a text can draw reaches an area that ends before
// column `right` and row `bottom`, the pen being at (x, y): the pen never moves
// up, and along a line it never moves left unless the letter gap is negative.
// Past the last newline a pen right of the area stays there; before it the
// glyphs right of the area still set the next line's height, so they count.
inline bool rest_is_beyond(int x, int y, int right, int bottom, const qkfLayout* layout,
                           bool onLastLine) {
    const bool movesRight = layout == nullptr || layout->letterGap >= 0;
    return y >= bottom || (onLastLine && movesRight && x >= right);
}

}  // namespace glyph_walk
