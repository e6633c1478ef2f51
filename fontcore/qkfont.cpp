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
    const std::uint64_t slot_limit = kMaxStorageBytes / kGlyphSlots;
    const std::uint64_t columns = static_cast<std::uint64_t>(width);
    const std::uint64_t values = columns * static_cast<std::uint64_t>(height);
    if (values > slot_limit / sizeof(int) || columns > slot_limit / sizeof(int*)) {
        return false;
    }
    return values * sizeof(int) + columns * sizeof(int*) <= slot_limit;
}

std::size_t slot_values(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// A slot is one block: its array of column references, then all of its values,
// column after column, in the order the file stores them. That keeps
// allocation to one call per glyph, lets a glyph be read in one piece, and
// makes release depend on the slot reference alone, so code that rearranges
// column references cannot make it free the wrong memory.
int** allocate_slot(int width, int height) {
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t bytes = columns * sizeof(int*) + slot_values(width, height) * sizeof(int);
    void* block = ::operator new(bytes, std::nothrow);
    if (block == nullptr) {
        return nullptr;
    }
    int** slot = static_cast<int**>(block);
    int* values = reinterpret_cast<int*>(slot + columns);
    for (int x = 0; x < width; ++x) {
        slot[x] = values + slot_values(x, height);
    }
    return slot;
}

}  // namespace

void release_slot(int** slot) {
    ::operator delete(static_cast<void*>(slot));
}

bool allocate_glyph_storage(qkFont* font, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!storage_addressable(width, height)) {
        return false;
    }
    for (int c = 0; c < kGlyphSlots; ++c) {
        font->glyphs[c] = allocate_slot(width, height);
        if (font->glyphs[c] == nullptr) {
            for (int done = 0; done < c; ++done) {
                release_slot(font->glyphs[done]);
            }
            zero(font);
            return false;
        }
    }
    font->width = width;
    font->height = height;
    return true;
}

void fill_glyph_storage(qkFont* font, int value) {
    if (font->width == 0) {
        return;
    }
    const std::size_t count = slot_values(font->width, font->height);
    for (int c = 0; c < kGlyphSlots; ++c) {
        std::fill_n(font->glyphs[c][0], count, value);
    }
}

}  // namespace qkf_internal

void free_font(qkFont* font) {
    for (int c = 0; c < kGlyphSlots; ++c) {
        if (font->glyphs[c] != nullptr) {
            qkf_internal::release_slot(font->glyphs[c]);
        }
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
