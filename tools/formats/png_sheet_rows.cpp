// Packing the sheet's rows: a cell row of the sheet at a time, one byte
// column of it at a time. The 1, 2, 4 or 8 glyph columns behind a byte column
// are read down together, and each sheet row gets its byte, so the values are
// read in storage order and the few hundred sheet rows being written stay in
// the cache. With at most 16 colours, a value's index is found by comparing
// it with every entry, 4 values at once where SSE2 is there: no branch
// depends on a pixel.
#include "png_sheet_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QKF_SHEET_ROWS_SSE2 1
#endif

namespace qkf {

namespace {
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;  // a sheet pixel's colour
}  // namespace

SheetPalette::SheetPalette(std::uint32_t transparent) : transparent_(transparent) {
    slots_.fill(-1);
    // Every cache entry starts as the transparent value's, entry 0: true for
    // it wherever it lands, and no other value matches it.
    cacheValues_.fill(transparent);
    cacheIndices_.fill(0);
    rgba_ = {static_cast<std::uint8_t>(transparent), static_cast<std::uint8_t>(transparent >> 8),
             static_cast<std::uint8_t>(transparent >> 16), 0};
    entryValues_ = {transparent};
}

int SheetPalette::find_or_add(std::uint32_t value) {
    constexpr int kMaxEntries = 256;
    if (value == transparent_)
        return 0;
    if (value == lastValue_)
        return lastIndex_;
    std::size_t slot = (value * 2654435761u) >> (32 - kSlotBits);
    while (slots_[slot] >= 0 && values_[slot] != value)
        slot = (slot + 1) & (kSlots - 1);
    if (slots_[slot] < 0) {
        const int entries = static_cast<int>(entryValues_.size());
        if (entries == kMaxEntries)
            return -1;
        slots_[slot] = static_cast<std::int16_t>(entries);
        values_[slot] = value;
        rgba_.insert(rgba_.end(),
                     {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                      static_cast<std::uint8_t>(value >> 16), 0xFF});
        entryValues_.push_back(value);
    }
    lastValue_ = value;
    lastIndex_ = slots_[slot];
    return lastIndex_;
}

namespace {

// Palette indices of glyph columns, and bytes of packed indices made from
// them. With at most 16 colours, a value's index is found by comparing it
// with every entry, 4 values at once where SSE2 is there, and a value that
// matches no entry is seen in the same compares: no branch depends on a
// pixel.
class ColumnMapper {
  public:
    static constexpr int kMaxCompared = 16;

    explicit ColumnMapper(SheetPalette* palette) : palette_(palette) { refresh(); }

    // The indices of column[0 .. height) into out. With `Collect`, a value not
    // yet in the palette is checked and added, in order; false once one is
    // above the 24 colour bits or the palette would pass `maxEntries`.
    template <bool Collect>
    bool map(const int* column, int height, std::size_t maxEntries, std::uint8_t* out) {
        int y = 0;
#if QKF_SHEET_ROWS_SSE2
        constexpr int kBlock = 16;
        for (; entries_ > 0 && y + kBlock <= height; y += kBlock) {
            if (map_block(column + y, out + y))
                continue;
            if (!map_scalar<Collect>(column, y, y + kBlock, maxEntries, out))
                return false;
            refresh();
        }
#endif
        return map_scalar<Collect>(column, y, height, maxEntries, out);
    }

  private:
    // Takes the entries the palette has gained.
    void refresh() {
#if QKF_SHEET_ROWS_SSE2
        const std::vector<std::uint32_t>& values = palette_->values();
        entries_ = values.size() <= kMaxCompared ? static_cast<int>(values.size()) : 0;
        for (int i = 0; i < entries_; ++i) {
            entryValues_[i] = _mm_set1_epi32(static_cast<int>(values[static_cast<std::size_t>(i)]));
            entryIndices_[i] = _mm_set1_epi32(i);
        }
#endif
    }

    template <bool Collect>
    bool map_scalar(const int* column, int from, int to, std::size_t maxEntries,
                    std::uint8_t* out) {
        const std::uint32_t transparent = palette_->values()[0];
        for (int y = from; y < to; ++y) {
            const std::uint32_t value = static_cast<std::uint32_t>(column[y]);
            if (Collect && (value & ~kColourBits) != 0 && value != transparent)
                return false;
            const int index = palette_->index_of(value);
            if (Collect && (index < 0 || palette_->values().size() > maxEntries))
                return false;
            out[y] = static_cast<std::uint8_t>(index);
        }
        return true;
    }

#if QKF_SHEET_ROWS_SSE2
    // 16 values' indices; false when one matches no entry.
    bool map_block(const int* column, std::uint8_t* out) const {
        // Four named vectors rather than arrays: the compiler keeps them in
        // registers.
        const __m128i* in = reinterpret_cast<const __m128i*>(column);
        const __m128i v0 = _mm_loadu_si128(in);
        const __m128i v1 = _mm_loadu_si128(in + 1);
        const __m128i v2 = _mm_loadu_si128(in + 2);
        const __m128i v3 = _mm_loadu_si128(in + 3);
        __m128i i0 = _mm_setzero_si128(), i1 = i0, i2 = i0, i3 = i0;
        __m128i m0 = i0, m1 = i0, m2 = i0, m3 = i0;
        for (int i = 0; i < entries_; ++i) {
            const __m128i value = entryValues_[i];
            const __m128i index = entryIndices_[i];
            const __m128i e0 = _mm_cmpeq_epi32(v0, value);
            const __m128i e1 = _mm_cmpeq_epi32(v1, value);
            const __m128i e2 = _mm_cmpeq_epi32(v2, value);
            const __m128i e3 = _mm_cmpeq_epi32(v3, value);
            m0 = _mm_or_si128(m0, e0);
            m1 = _mm_or_si128(m1, e1);
            m2 = _mm_or_si128(m2, e2);
            m3 = _mm_or_si128(m3, e3);
            i0 = _mm_or_si128(i0, _mm_and_si128(e0, index));
            i1 = _mm_or_si128(i1, _mm_and_si128(e1, index));
            i2 = _mm_or_si128(i2, _mm_and_si128(e2, index));
            i3 = _mm_or_si128(i3, _mm_and_si128(e3, index));
        }
        const __m128i all = _mm_packs_epi16(_mm_packs_epi32(m0, m1), _mm_packs_epi32(m2, m3));
        if (_mm_movemask_epi8(all) != 0xFFFF)
            return false;
        // Every lane holds an index below 16, so saturation never changes one.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(_mm_packs_epi32(i0, i1), _mm_packs_epi32(i2, i3)));
        return true;
    }

    int entries_ = 0;
    __m128i entryValues_[kMaxCompared] = {};
    __m128i entryIndices_[kMaxCompared] = {};
#endif
    SheetPalette* palette_;
};

// One byte of `Bits`-bit indices for each of `height` rows from the indices
// of 8 / Bits columns side by side, leftmost in the highest bits, written
// every `stride` bytes down from `out`.
template <int Bits>
void pack_byte_column(const std::uint8_t (*indices)[kMaxFontSide], int height, std::size_t stride,
                      std::uint8_t* out) {
    constexpr int kPerByte = 8 / Bits;
    for (int y = 0; y < height; ++y) {
        unsigned byte = 0;
        for (int k = 0; k < kPerByte; ++k)
            byte = (byte << Bits) | indices[k][y];
        out[static_cast<std::size_t>(y) * stride] = static_cast<std::uint8_t>(byte);
    }
}

// The sheet's column of each sheet x of a cell row, row padding included:
// a glyph column, or `clear` past the exported glyphs and the sheet's width.
void cell_row_columns(const qkFont& font, int cellRow, const int* clear,
                      std::vector<const int*>* columns) {
    for (std::size_t x = 0; x < columns->size(); ++x) {
        const std::size_t cell = x / static_cast<std::size_t>(font.width);
        const int code = cellRow * kSheetColumns + static_cast<int>(cell);
        const bool exported = cell < static_cast<std::size_t>(kSheetColumns) && code < kExportedGlyphs;
        (*columns)[x] = exported ? font.glyphs[code][x % static_cast<std::size_t>(font.width)] : clear;
    }
}

// Packs every byte column of the sheet. With `Collect`, the palette is
// gathered on the way, each byte column's glyph columns read whole, in
// storage order, before they are packed; false as soon as the glyphs need
// more colours than `Bits` bits index, or hold a value a sheet cannot, which
// the caller's own pass then finds.
template <int Bits, bool Collect>
bool pack_rows(const qkFont& font, SheetPalette* palette, PackedImage* image) {
    constexpr int kPerByte = 8 / Bits;
    constexpr std::size_t kMaxEntries = std::size_t{1} << Bits;
    const std::size_t rowBytes = image->rowBytes;
    ColumnMapper mapper(palette);
    const std::vector<int> clear(static_cast<std::size_t>(font.height), font.transparent);
    std::vector<const int*> columns(rowBytes * kPerByte);
    std::uint8_t indices[kPerByte][kMaxFontSide];
    constexpr std::size_t kTileBytes = 32;
    std::vector<std::uint8_t> tileRows(kTileBytes * kMaxFontSide);
    std::uint8_t* tile = tileRows.data();
    for (int cellRow = 0; cellRow < kSheetRows; ++cellRow) {
        cell_row_columns(font, cellRow, clear.data(), &columns);
        std::uint8_t* top =
            image->rows.data() + static_cast<std::size_t>(cellRow) * font.height * rowBytes;
        // A tile of byte columns is made at a time and copied row by row: a
        // byte stored straight into each of hundreds of sheet rows costs far
        // more than the copy.
        for (std::size_t tileStart = 0; tileStart < rowBytes; tileStart += kTileBytes) {
            const std::size_t tileBytes = std::min(kTileBytes, rowBytes - tileStart);
            for (std::size_t t = 0; t < tileBytes; ++t) {
                const std::size_t b = tileStart + t;
                for (int k = 0; k < kPerByte; ++k) {
                    const int* column = columns[b * kPerByte + static_cast<std::size_t>(k)];
                    if (column == clear.data())
                        std::memset(indices[k], 0, static_cast<std::size_t>(font.height));
                    else if (!mapper.map<Collect>(column, font.height, kMaxEntries, indices[k]))
                        return false;
                }
                pack_byte_column<Bits>(indices, font.height, kTileBytes, tile + t);
            }
            for (int y = 0; y < font.height; ++y) {
                std::memcpy(top + static_cast<std::size_t>(y) * rowBytes + tileStart,
                            tile + static_cast<std::size_t>(y) * kTileBytes, tileBytes);
            }
        }
    }
    return true;
}

// Rows of 4-bit indices, all below 1 << Bits, packed again at `Bits` bits,
// in place: every byte is written at or before the bytes it comes from.
template <int Bits>
void repack_from_nibbles(PackedImage* image, std::size_t newRowBytes) {
    constexpr int kNibblesPerByte = 4 / Bits;  // bytes of 4-bit rows a new byte takes
    std::uint8_t narrow[256];
    for (unsigned byte = 0; byte < 256; ++byte)
        narrow[byte] = static_cast<std::uint8_t>(((byte >> 4) << Bits) | (byte & 0xFu));
    const std::size_t oldRowBytes = image->rowBytes;
    std::uint8_t* rows = image->rows.data();
    for (std::size_t y = 0; y < static_cast<std::size_t>(image->height); ++y) {
        const std::uint8_t* in = rows + y * oldRowBytes;
        std::uint8_t* out = rows + y * newRowBytes;
        for (std::size_t b = 0; b < newRowBytes; ++b) {
            unsigned byte = 0;
            for (int k = 0; k < kNibblesPerByte; ++k) {
                const std::size_t at = b * kNibblesPerByte + static_cast<std::size_t>(k);
                byte = (byte << (2 * Bits)) | (at < oldRowBytes ? narrow[in[at]] : 0u);
            }
            out[b] = static_cast<std::uint8_t>(byte);
        }
    }
    image->rowBytes = newRowBytes;
    image->rows.resize(newRowBytes * static_cast<std::size_t>(image->height));
}

void shape_image(const qkFont& font, const SheetPalette& palette, int bitDepth,
                 PackedImage* image) {
    image->width = font.width * kSheetColumns;
    image->height = font.height * kSheetRows;
    image->bitDepth = bitDepth;
    image->rowBytes = (static_cast<std::size_t>(image->width) * bitDepth + 7) / 8;
    image->rows.assign(image->rowBytes * static_cast<std::size_t>(image->height), 0);
    image->paletteRgba = palette.rgba();
}

}  // namespace

bool pack_sheet_in_one_pass(const qkFont& font, SheetPalette* palette, PackedImage* image) {
    constexpr int kGuessedDepth = 4;
    shape_image(font, *palette, kGuessedDepth, image);
    if (!pack_rows<kGuessedDepth, true>(font, palette, image)) {
        *image = PackedImage();
        return false;
    }
    image->paletteRgba = palette->rgba();
    image->bitDepth = palette_bit_depth(palette->values().size());
    const std::size_t rowBytes = (static_cast<std::size_t>(image->width) * image->bitDepth + 7) / 8;
    if (image->bitDepth == 1)
        repack_from_nibbles<1>(image, rowBytes);
    else if (image->bitDepth == 2)
        repack_from_nibbles<2>(image, rowBytes);
    return true;
}

void pack_sheet_rows(const qkFont& font, SheetPalette* palette, PackedImage* image) {
    shape_image(font, *palette, palette_bit_depth(palette->values().size()), image);
    switch (image->bitDepth) {
        case 1:
            pack_rows<1, false>(font, palette, image);
            break;
        case 2:
            pack_rows<2, false>(font, palette, image);
            break;
        case 4:
            pack_rows<4, false>(font, palette, image);
            break;
        default:
            pack_rows<8, false>(font, palette, image);
            break;
    }
}

}  // namespace qkf
