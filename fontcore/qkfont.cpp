// Allocation, filling and release of a font record's glyph storage. Every path
// ends with the record either empty or fully allocated, never in between.
#include "qkfont.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "qkf_format_internal.h"

namespace qkf_internal {

namespace {

// Largest number of bytes the storage of one font may take. Far above any real
// font; it exists so that the product of the sizes can never overflow size_t.
constexpr std::uint64_t kMaxStorageBytes = std::numeric_limits<std::size_t>::max() / 2;

bool storage_addressable(int width, int height) {
    // Sizes are 0 to INT_MAX, so the column count cannot overflow; the value
    // count is checked before it is formed.
    const std::uint64_t columns = static_cast<std::uint64_t>(width) * kGlyphSlots;
    const std::uint64_t rows = static_cast<std::uint64_t>(height);
    if (columns > kMaxStorageBytes / sizeof(int*) ||
        (rows > 0 && columns > kMaxStorageBytes / sizeof(int) / rows)) {
        return false;
    }
    return columns * rows * sizeof(int) + columns * sizeof(int*) <= kMaxStorageBytes;
}

std::size_t slot_values(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

// A font's storage is one block: the column references of all 128 slots, then
// all of their values, slot after slot and column after column, which is the
// order the file stores them in. One allocation serves a whole font, the file's
// glyph data can be read and written in one piece, and release depends on the
// first slot reference alone, so code that rearranges column references cannot
// make it free the wrong memory.
bool allocate_glyph_storage(qkFont* font, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!storage_addressable(width, height)) {
        return false;
    }
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t bytes = kGlyphSlots * columns * sizeof(int*) +
                              kGlyphSlots * slot_values(width, height) * sizeof(int);
    // Even a font without columns has 128 present slots, so it needs an address.
    void* block = ::operator new(std::max<std::size_t>(bytes, 1), std::nothrow);
    if (block == nullptr) {
        zero(font);
        return false;
    }
    int** references = static_cast<int**>(block);
    int* values = reinterpret_cast<int*>(references + kGlyphSlots * columns);
    for (int c = 0; c < kGlyphSlots; ++c) {
        int** slot = references + static_cast<std::size_t>(c) * columns;
        int* slotStart = values + static_cast<std::size_t>(c) * slot_values(width, height);
        for (int x = 0; x < width; ++x) {
            slot[x] = slotStart + slot_values(x, height);
        }
        font->glyphs[c] = slot;
    }
    font->width = width;
    font->height = height;
    return true;
}

int* glyph_values(const qkFont* font) {
    return font->width > 0 ? font->glyphs[0][0] : nullptr;
}

void fill_glyph_storage(qkFont* font, int value) {
    if (font->width == 0) {
        return;
    }
    std::fill_n(glyph_values(font), kGlyphSlots * slot_values(font->width, font->height), value);
}

}  // namespace qkf_internal

void free_font(qkFont* font) {
    if (font->glyphs[0] != nullptr) {
        ::operator delete(static_cast<void*>(font->glyphs[0]));
    }
    zero(font);
}

void init_font(qkFont* font, int width, int height, int value) {
    free_font(font);
    if (qkf_internal::allocate_glyph_storage(font, width, height)) {
        qkf_internal::fill_glyph_storage(font, value);
    }
    font->transparent = 0;
}
