// The fast path of the SDL printers. Each code a text uses has its ink found
// once a call and kept as a list of byte offsets from the glyph's top-left
// pixel, so a glyph that comes again (most letters of a text do) costs one
// store a pixel, with no scan, bounds test or depth dispatch left in the loop.
// Nothing is kept past the call. Shared by the SDL 1.2 and SDL2 printers, which
// include their own SDL before this header, and private to them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "glyph_walk_internal.h"
#include "ink_scan_internal.h"
#include "qkfont.h"

namespace glyph_ink {

// SDL_MapRGB gives the same pixel for the same colour on the same surface, so a
// run of pixels in one colour (the usual case for a font) maps only once.
// `Format` is the including SDL's SDL_PixelFormat.
template <typename Format>
class PixelMapper {
  public:
    explicit PixelMapper(const Format* format)
        : format_(format), lastValue_(0), lastPixel_(map_rgb(0)) {}

    std::uint32_t map(int value) {
        if (value != lastValue_) {
            lastPixel_ = map_rgb(value);
            lastValue_ = value;
        }
        return lastPixel_;
    }

  private:
    std::uint32_t map_rgb(int value) const {
        return SDL_MapRGB(format_, static_cast<std::uint8_t>(getRval(value)),
                          static_cast<std::uint8_t>(getGval(value)),
                          static_cast<std::uint8_t>(getBval(value)));
    }

    const Format* format_;
    int lastValue_;
    std::uint32_t lastPixel_;
};

// The ink of one code: its slice of the call's lists, whether every value in it
// is the same, and how it moves the pen (-1 when it draws nothing). No member
// has a default: the lists hold one for each code and set it when found.
struct GlyphInk {
    bool oneColour;
    std::size_t begin;  // in the offsets
    std::size_t end;
    std::size_t valueBegin;  // in the values: one when oneColour, else one a pixel
    int advance;
    int lowestRow;
};

// Grows without clearing: the lists are written before they are read.
template <typename Value>
class RawList {
  public:
    Value* reserve_more(std::size_t more) {
        if (size_ + more > capacity_) {
            // Room for a few glyphs' worth at once, and for a short text's
            // whole ink at the start: a text finds many.
            constexpr std::size_t kFirstRoom = 2048;
            const std::size_t wanted =
                std::max({size_ + more, 4 * more, 2 * capacity_, kFirstRoom});
            std::unique_ptr<Value[]> grown(new Value[wanted]);
            if (size_ > 0) {
                std::memcpy(grown.get(), items_.get(), size_ * sizeof(Value));
            }
            items_ = std::move(grown);
            capacity_ = wanted;
        }
        return items_.get() + size_;
    }
    void grow_by(std::size_t count) { size_ += count; }
    void shrink_to(std::size_t size) { size_ = size; }
    std::size_t size() const { return size_; }
    const Value* data() const { return items_.get(); }

  private:
    std::unique_ptr<Value[]> items_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The usual glyph: one value at every place. Kept out of line so that the
// loop has its own registers; inlined into a printer's loop, which holds many
// values, it reloaded its end and origin from the stack at every store.
template <typename Pixel>
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
void store_one_value(unsigned char* origin, const std::int32_t* offsets, std::size_t count,
                     Pixel pixel) {
    for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(origin + offsets[k], &pixel, sizeof pixel);
    }
}

class InkLists {
  public:
    // Surfaces of 1, 2 or 4 bytes a pixel. Fonts larger than the file format
    // allows keep to a printer's per-pixel path, so every offset fits its 32
    // bits; so do fonts wider than a row of the surface, whose glyphs never fit
    // it, so that an offset's row is the offset divided by the pitch.
    static bool suits(int bytesPerPixel, int pitch, int width, int height) {
        return (bytesPerPixel == 1 || bytesPerPixel == 2 || bytesPerPixel == 4) && width > 0 &&
               height > 0 && width <= kMaxFontSide && height <= kMaxFontSide &&
               width * bytesPerPixel <= pitch;
    }

    // `byPlaces` picks the way ink is found, for tests of both: by the
    // processor's place scan (when it has one) or by positions.
    InkLists(const qkFont& font, int bytesPerPixel, int pitch,
             bool byPlaces = ink_scan::has_place_scan())
        : font_(font),
          bytes_(bytesPerPixel),
          pitch_(pitch),
          reciprocal_(font.height > 0
                          ? (std::uint64_t{1} << 32) / static_cast<std::uint64_t>(font.height) + 1
                          : 0),
          byPlaces_(byPlaces) {}

    // The ink of `code`, which must have a glyph, found on its first use.
    const GlyphInk& ink_of(int code) {
        GlyphInk& ink = inks_[code];
        std::uint64_t& found = found_[code / 64];
        const std::uint64_t bit = std::uint64_t{1} << (code % 64);
        if ((found & bit) == 0) {
            found |= bit;
            ink = GlyphInk{true, 0, 0, 0, -1, -1};
            find_ink(ink, font_.glyphs[code]);
        }
        return ink;
    }

    // Stores the glyph's ink with its top-left pixel at `origin`, which the
    // caller has placed so that the whole glyph cell lies on the surface.
    template <typename Pixel, typename Mapper>
    void store(unsigned char* origin, const GlyphInk& ink, Mapper& mapper) const {
        const std::int32_t* offsets = offsets_.data() + ink.begin;
        const int* values = values_.data() + ink.valueBegin;
        const std::size_t count = ink.end - ink.begin;
        if (count == 0) {
            return;
        }
        if (ink.oneColour) {
            store_one_value(origin, offsets, count, static_cast<Pixel>(mapper.map(values[0])));
            return;
        }
        Mapper local = mapper;  // kept out of memory the stores may alias
        for (std::size_t k = 0; k < count; ++k) {
            const Pixel pixel = static_cast<Pixel>(local.map(values[k]));
            std::memcpy(origin + offsets[k], &pixel, sizeof pixel);
        }
        mapper = local;
    }

    // Stores the glyph's ink that lies in its first `columns` columns and
    // first `rows` rows, the rest of the cell being past the surface's right or
    // bottom edge. The ink is listed column after column, so the columns kept
    // are a head of the list, found by halving; a glyph's row is narrower than
    // the pitch, so the rows kept are the offsets below `rows` pitches.
    template <typename Pixel, typename Mapper>
    void store_clipped(unsigned char* origin, const GlyphInk& ink, Mapper& mapper, int columns,
                       int rows) const {
        const std::int32_t* offsets = offsets_.data() + ink.begin;
        const int* values = values_.data() + ink.valueBegin;
        const std::int32_t pitch = pitch_;
        const std::int32_t columnBytes = columns * bytes_;
        const std::int32_t below = rows * pitch;
        const std::int32_t* end =
            std::partition_point(offsets, offsets + (ink.end - ink.begin),
                                 [&](std::int32_t offset) { return offset % pitch < columnBytes; });
        for (const std::int32_t* at = offsets; at != end; ++at) {
            if (*at < below) {
                const int value = ink.oneColour ? values[0] : values[at - offsets];
                const Pixel pixel = static_cast<Pixel>(mapper.map(value));
                std::memcpy(origin + *at, &pixel, sizeof pixel);
            }
        }
    }

  private:
    void find_ink(GlyphInk& ink, int* const* glyph) {
        ink.begin = offsets_.size();
        ink.valueBegin = values_.size();
        ink_scan::InkBits bits;
        std::int32_t farthest = -1;  // the largest offset found: it lies on the lowest row
        const int width = font_.width;
        const int height = font_.height;
        if (glyph_walk::columns_back_to_back(glyph, width, height)) {
            find_run(ink, bits, farthest, glyph[0], 0, width * height);
        } else {
            for (int i = 0; i < width; ++i) {
                find_run(ink, bits, farthest, glyph[i], i, height);
            }
        }
        ink.end = offsets_.size();
        if (farthest >= 0) {
            ink.lowestRow = farthest / pitch_;
        }
    }

    // Appends the ink of `count` values that start at row 0 of `firstColumn`.
    // A glyph in one value keeps that value once; otherwise every pixel's.
    void find_run(GlyphInk& ink, ink_scan::InkBits& bits, std::int32_t& farthest,
                  const int* values, int firstColumn, int count) {
        if (byPlaces_) {
#if QKF_INK_SCAN_AVX2
            find_run_by_places(ink, bits, farthest, values, firstColumn, count);
            return;
#endif
        }
        if (positions_.size() < static_cast<std::size_t>(count) + ink_scan::kPositionSlack) {
            positions_.resize(static_cast<std::size_t>(count) + ink_scan::kPositionSlack);
        }
        const int found =
            ink_scan::ink_positions(values, count, font_.transparent, positions_.data(), &bits);
        if (found == 0) {
            return;
        }
        const std::size_t inkBefore = offsets_.size() - ink.begin;  // earlier runs' ink
        std::int32_t* offsets = offsets_.reserve_more(static_cast<std::size_t>(found));
        // Locals, not members: the stores below could alias the members.
        const std::uint16_t* positions = positions_.data();
        const std::int32_t* places = places_of_positions();
        const std::int32_t firstOffset = firstColumn * bytes_;
        std::int32_t far = farthest;
        for (int n = 0; n < found; ++n) {
            const std::int32_t offset = firstOffset + places[positions[n]];
            offsets[n] = offset;
            far = offset > far ? offset : far;
        }
        offsets_.grow_by(static_cast<std::size_t>(found));
        farthest = far;
        ink.advance = firstColumn + column_of(positions[found - 1]);
        keep_values(ink, bits, inkBefore, found, [&](int* inkValues) {
            for (int n = 0; n < found; ++n) {
                inkValues[n] = values[positions[n]];
            }
        });
    }

#if QKF_INK_SCAN_AVX2
    // find_run where the processor picks a step's places by its mask.
    void find_run_by_places(GlyphInk& ink, ink_scan::InkBits& bits, std::int32_t& farthest,
                            const int* values, int firstColumn, int count) {
        const std::size_t inkBefore = offsets_.size() - ink.begin;
        std::int32_t* offsets =
            offsets_.reserve_more(static_cast<std::size_t>(count) + ink_scan::kPlaceSlack);
        const ink_scan::FoundPlaces found =
            ink_scan::ink_places_avx512(values, count, font_.transparent, places_of_positions(),
                                        firstColumn * bytes_, offsets, &bits);
        if (found.count == 0) {
            return;
        }
        offsets_.grow_by(static_cast<std::size_t>(found.count));
        farthest = found.farthest > farthest ? found.farthest : farthest;
        ink.advance = firstColumn + column_of(static_cast<std::uint32_t>(found.lastPosition));
        const int transparent = font_.transparent;
        keep_values(ink, bits, inkBefore, found.count, [&](int* inkValues) {
            glyph_walk::scan_run(values, count, transparent,
                                 [&](std::int64_t k) { *inkValues++ = values[k]; });
        });
    }
#endif

    // Keeps the values of a run's `found` ink: once for a glyph in one value so
    // far, else one a pixel, which `write` gives in order.
    template <typename Write>
    void keep_values(GlyphInk& ink, const ink_scan::InkBits& bits, std::size_t inkBefore, int found,
                     Write write) {
        if (bits.one_value()) {
            if (values_.size() == ink.valueBegin) {
                // Every ink value so far is the same, so their OR is it.
                *values_.reserve_more(1) = static_cast<int>(bits.any);
                values_.grow_by(1);
            }
            return;
        }
        if (ink.oneColour && inkBefore > 0) {
            // The earlier runs were all in one value, kept once: spell it out.
            const int earlier = values_.data()[ink.valueBegin];
            values_.shrink_to(ink.valueBegin);
            std::fill_n(values_.reserve_more(inkBefore), inkBefore, earlier);
            values_.grow_by(inkBefore);
        }
        ink.oneColour = false;
        write(values_.reserve_more(static_cast<std::size_t>(found)));
        values_.grow_by(static_cast<std::size_t>(found));
    }

    // The byte offset of each position in a glyph (column after column) from
    // its top-left pixel, made once a call when the first ink is found: it
    // turns a found position into a place with one look-up.
    const std::int32_t* places_of_positions() {
        if (!places_) {
            const std::int32_t width = font_.width;
            const std::int32_t height = font_.height;
            const std::int32_t bytes = bytes_;
            const std::int32_t pitch = pitch_;
            // Written four rows at a time: a column's last four may run into
            // the next column, which overwrites them, and past the last column
            // into the slack.
            constexpr int kRows = 4;
            places_.reset(new std::int32_t[static_cast<std::size_t>(width) * height + kRows]);
            std::int32_t* place = places_.get();
            for (std::int32_t column = 0; column < width; ++column) {
#if QKF_INK_SCAN_VECTOR
                ink_scan::Lanes rows = {0, pitch, 2 * pitch, 3 * pitch};
                rows += column * bytes;
                for (std::int32_t row = 0; row < height; row += kRows) {
                    std::memcpy(place + row, &rows, sizeof rows);
                    rows += kRows * pitch;
                }
#else
                for (std::int32_t row = 0; row < height; ++row) {
                    place[row] = column * bytes + row * pitch;
                }
#endif
                place += height;
            }
        }
        return places_.get();
    }

    // The column of a position in a glyph, position / height, by multiplying
    // with a rounded-up reciprocal: exact for positions below 2^16 and heights
    // below 2^16, and far cheaper than a division.
    int column_of(std::uint32_t position) const {
        return static_cast<int>((position * reciprocal_) >> 32);
    }

    const qkFont& font_;
    std::int32_t bytes_;
    std::int32_t pitch_;
    std::uint64_t reciprocal_;
    bool byPlaces_;
    std::vector<std::uint16_t> positions_;  // the ink of the run being found
    std::unique_ptr<std::int32_t[]> places_;
    RawList<std::int32_t> offsets_;
    RawList<int> values_;
    // Which codes' ink is found; an entry of inks_ is set when its code is
    // first found, so a call starts without clearing them all.
    std::uint64_t found_[(kGlyphSlots + 63) / 64] = {};
    GlyphInk inks_[kGlyphSlots];
};

}  // namespace glyph_ink
