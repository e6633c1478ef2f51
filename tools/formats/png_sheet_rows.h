// The PNG sheet's colours and its palette rows, built straight from the
// font's column-major glyphs. A 250 x 250 font's sheet has 8 million pixels,
// so the rows are packed as they are made: every value is read once, in the
// order the font stores it, and no sheet of one byte a pixel is kept.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "font_formats.h"

namespace qkf {

// The sheet's colours in order of appearance: entry 0 is the transparent value
// (alpha 0), the others opaque 24-bit values.
class SheetPalette {
  public:
    explicit SheetPalette(std::uint32_t transparent);

    // The value's entry, added if new; -1 once more than 256 colours are needed.
    // A small direct-mapped cache answers first: a sheet has millions of pixels
    // in a few colours, and the cache's test almost never fails, where telling
    // ink from background by value would fail at every edge of a stroke.
    int index_of(std::uint32_t value) {
        const std::size_t cached = (value * 2654435761u) >> (32 - kCacheBits);
        if (cacheValues_[cached] == value)
            return cacheIndices_[cached];
        const int index = find_or_add(value);
        if (index >= 0) {
            cacheValues_[cached] = value;
            cacheIndices_[cached] = index;
        }
        return index;
    }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // Entry i's value (entry 0's is the transparent value).
    const std::vector<std::uint32_t>& values() const { return entryValues_; }

  private:
    int find_or_add(std::uint32_t value);

    static constexpr int kCacheBits = 6;
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    std::uint32_t transparent_;
    std::uint32_t lastValue_ = 0xFFFFFFFFu;  // above 24 bits: never an opaque value
    int lastIndex_ = 0;
    std::array<std::int16_t, kSlots> slots_{};
    std::array<std::uint32_t, kSlots> values_{};
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint32_t> entryValues_;
    std::array<std::uint32_t, std::size_t{1} << kCacheBits> cacheValues_{};
    std::array<int, std::size_t{1} << kCacheBits> cacheIndices_{};
};

// The sheet's palette and rows in one pass over the glyphs, for fonts of at
// most 16 colours (most fonts); false, with *image empty, for any other, which
// then takes the palette's own pass and pack_sheet_rows.
bool pack_sheet_in_one_pass(const qkFont& font, SheetPalette* palette, PackedImage* image);

// The sheet of the font's exported glyphs (16 x 8 cells, the last one and
// the row padding transparent) packed at the palette's bit depth into
// *image, palette included. Every value of those glyphs must already be in
// the palette.
void pack_sheet_rows(const qkFont& font, SheetPalette* palette, PackedImage* image);

}  // namespace qkf
