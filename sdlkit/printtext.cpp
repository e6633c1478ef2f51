// The bitmap-font text printer: every glyph pixel that is not the font's
// transparent value is mapped to the screen's format and written with setPixel.
#include "printtext.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ink_scan_internal.h"

namespace {

constexpr unsigned char kNewline = '\n';

// SDL_MapRGB gives the same pixel for the same colour on the same surface, so a
// run of pixels in one colour (the usual case for a font) maps only once.
class PixelMapper {
  public:
    explicit PixelMapper(const SDL_PixelFormat* format)
        : format_(format), lastValue_(0), lastPixel_(map_rgb(0)) {}

    Uint32 map(int value) {
        if (value != lastValue_) {
            lastPixel_ = map_rgb(value);
            lastValue_ = value;
        }
        return lastPixel_;
    }

  private:
    Uint32 map_rgb(int value) const {
        return SDL_MapRGB(format_, static_cast<Uint8>(getRval(value)),
                          static_cast<Uint8>(getGval(value)), static_cast<Uint8>(getBval(value)));
    }

    const SDL_PixelFormat* format_;
    int lastValue_;
    Uint32 lastPixel_;
};

// Where the next glyph goes, and what the glyphs drawn so far in this call left.
struct Pen {
    int x;
    int y;
    int advance;
    int lineHeight;
};

// Whether a glyph's columns lie back to back from column 0, as the font core
// allocates them. Then the whole glyph is one run in column-then-row order and
// is scanned in one piece, which keeps the steps full however short a column
// is; a glyph whose column references were rearranged is scanned column by
// column. Remembered per code for one call.
class GlyphLayout {
  public:
    GlyphLayout(int width, int height) : width_(width), height_(height) {}

    bool contiguous(int code, int* const* glyph) {
        if (known_[code] == kUnknown) {
            // Compared as addresses: a column may lie in a block of its own, and
            // pointer arithmetic must stay inside one block.
            const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(glyph[0]);
            const std::uintptr_t columnBytes = static_cast<std::uintptr_t>(height_) * sizeof(int);
            bool together = true;
            for (int i = 1; i < width_ && together; ++i) {
                together = reinterpret_cast<std::uintptr_t>(glyph[i]) ==
                           start + static_cast<std::uintptr_t>(i) * columnBytes;
            }
            known_[code] = together ? kContiguous : kScattered;
        }
        return known_[code] == kContiguous;
    }

  private:
    enum : unsigned char { kUnknown, kContiguous, kScattered };
    int width_;
    int height_;
    unsigned char known_[kGlyphSlots] = {};
};

// Draws the ink of a run of `count` values that starts at row 0 of column
// `firstColumn` and goes down the columns in order. Transparent values are
// skipped a whole step at a time; every other one goes through setPixel, in
// the run's own column-then-row order.
void draw_run(SDL_Surface* screen, PixelMapper& mapper, Pen& pen, const int* values,
              std::int64_t count, int firstColumn, int height, int transparent) {
    int column = firstColumn;
    std::int64_t columnStart = 0;  // index of the current column's row 0 in the run
    const auto draw = [&](std::int64_t k) {
        while (k - columnStart >= height) {
            columnStart += height;
            ++column;
        }
        const int row = static_cast<int>(k - columnStart);
        qkHwnd::setPixel(screen, pen.x + column, pen.y + row, mapper.map(values[k]));
        pen.advance = column;
        if (row > pen.lineHeight) {
            pen.lineHeight = row;
        }
    };
    std::int64_t base = 0;
    for (; count - base >= ink_scan::kStep; base += ink_scan::kStep) {
        for (std::uint32_t ink = ink_scan::ink_mask16(values + base, transparent); ink != 0;
             ink &= ink - 1u) {
            draw(base + ink_scan::lowest_bit(ink));
        }
    }
    const int rest = static_cast<int>(count - base);
    for (std::uint32_t ink = ink_scan::ink_mask_of_first(values + base, rest, transparent);
         ink != 0; ink &= ink - 1u) {
        draw(base + ink_scan::lowest_bit(ink));
    }
}

void draw_glyph(SDL_Surface* screen, PixelMapper& mapper, Pen& pen, int* const* glyph,
                bool contiguous, int width, int height, int transparent) {
    if (contiguous) {
        draw_run(screen, mapper, pen, glyph[0], static_cast<std::int64_t>(width) * height, 0,
                 height, transparent);
        return;
    }
    for (int i = 0; i < width; ++i) {
        draw_run(screen, mapper, pen, glyph[i], height, i, height, transparent);
    }
}

// The direct path, for surfaces that need no lock: nobody can see the order of
// the stores there, only the picture. Each code's ink is found once a call and
// kept as a list of byte offsets from the glyph's top-left pixel, so a glyph
// that comes again (most letters of a text do) costs one store a pixel, with no
// scan, bounds test, lock test or depth dispatch left in the loop.

// The ink of one code: its slice of the call's lists, whether every value in it
// is the same, and how it moves the pen (-1 when it draws nothing).
struct GlyphInk {
    bool found = false;
    bool oneColour = true;
    std::size_t begin = 0;  // in the offsets
    std::size_t end = 0;
    std::size_t valueBegin = 0;  // in the values: one when oneColour, else one a pixel
    int advance = -1;
    int lowestRow = -1;
};

// Grows without clearing: the lists are written before they are read.
template <typename Value>
class RawList {
  public:
    Value* reserve_more(std::size_t more) {
        if (size_ + more > capacity_) {
            // Room for a few glyphs' worth at once: a text finds many.
            const std::size_t wanted = std::max({size_ + more, 4 * more, 2 * capacity_});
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
// loop has its own registers; inlined into the printer's loop, which holds
// many values, it reloaded its end and origin from the stack at every store.
template <typename Pixel>
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
void store_one_value(Uint8* origin, const std::int32_t* offsets, std::size_t count, Pixel pixel) {
    for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(origin + offsets[k], &pixel, sizeof pixel);
    }
}

class DirectTarget {
  public:
    // Fonts larger than the file format allows keep to the per-pixel path, so
    // every offset fits its 32 bits; so do fonts wider than a row of the
    // surface, whose glyphs never fit it, so that an offset's row is the
    // offset divided by the pitch.
    static bool suits(const SDL_Surface* screen, int width, int height) {
        const int bytes = screen->format->BytesPerPixel;
        const bool mustLock = screen->offset != 0 || (screen->flags & kMustLockFlags) != 0;
        return !mustLock && (bytes == 1 || bytes == 2 || bytes == 4) && width <= kMaxFontSide &&
               height <= kMaxFontSide && screen->pixels != nullptr &&
               width * bytes <= screen->pitch;
    }

    DirectTarget(SDL_Surface* screen, int width, int height, int transparent)
        : screen_(screen),
          width_(width),
          height_(height),
          transparent_(transparent),
          reciprocal_(height > 0 ? (std::uint64_t{1} << 32) / static_cast<std::uint64_t>(height) + 1
                                 : 0) {}

    bool holds(int x, int y) const {
        return x >= 0 && y >= 0 && x <= screen_->w - width_ && y <= screen_->h - height_;
    }
    bool misses(int x, int y) const {
        return x >= screen_->w || y >= screen_->h || x <= -width_ || y <= -height_;
    }

    // Draws a glyph that lies wholly inside the surface, or wholly outside it,
    // and moves the pen's advance and line height as the per-pixel path would.
    void draw(PixelMapper& mapper, Pen& pen, int code, int* const* glyph, bool contiguous) {
        GlyphInk& ink = inks_[code];
        if (!ink.found) {
            find_ink(ink, glyph, contiguous);
        }
        if (ink.advance >= 0) {
            pen.advance = ink.advance;
            pen.lineHeight = ink.lowestRow > pen.lineHeight ? ink.lowestRow : pen.lineHeight;
        }
        if (misses(pen.x, pen.y)) {
            return;
        }
        Uint8* origin = static_cast<Uint8*>(screen_->pixels) +
                        static_cast<std::ptrdiff_t>(pen.y) * screen_->pitch +
                        static_cast<std::ptrdiff_t>(pen.x) * screen_->format->BytesPerPixel;
        switch (screen_->format->BytesPerPixel) {
            case 1:
                store<Uint8>(origin, ink, mapper);
                break;
            case 2:
                store<Uint16>(origin, ink, mapper);
                break;
            default:
                store<Uint32>(origin, ink, mapper);
                break;
        }
    }

  private:
    template <typename Pixel>
    void store(Uint8* origin, const GlyphInk& ink, PixelMapper& mapper) const {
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
        PixelMapper local = mapper;  // kept out of memory the stores may alias
        for (std::size_t k = 0; k < count; ++k) {
            const Pixel pixel = static_cast<Pixel>(local.map(values[k]));
            std::memcpy(origin + offsets[k], &pixel, sizeof pixel);
        }
        mapper = local;
    }

    void find_ink(GlyphInk& ink, int* const* glyph, bool contiguous) {
        ink.found = true;
        ink.begin = offsets_.size();
        ink.valueBegin = values_.size();
        ink_scan::InkBits bits;
        std::int32_t farthest = -1;  // the largest offset found: it lies on the lowest row
        if (contiguous) {
            find_run(ink, bits, farthest, glyph[0], 0, width_ * height_);
        } else {
            for (int i = 0; i < width_; ++i) {
                find_run(ink, bits, farthest, glyph[i], i, height_);
            }
        }
        ink.end = offsets_.size();
        if (farthest >= 0) {
            ink.lowestRow = farthest / screen_->pitch;
        }
    }

    // Appends the ink of `count` values that start at row 0 of `firstColumn`.
    // A glyph in one value keeps that value once; otherwise every pixel's.
    void find_run(GlyphInk& ink, ink_scan::InkBits& bits, std::int32_t& farthest,
                  const int* values, int firstColumn, int count) {
        if (positions_.size() < static_cast<std::size_t>(count) + ink_scan::kPositionSlack) {
            positions_.resize(static_cast<std::size_t>(count) + ink_scan::kPositionSlack);
        }
        const int found =
            ink_scan::ink_positions(values, count, transparent_, positions_.data(), &bits);
        if (found == 0) {
            return;
        }
        const std::size_t inkBefore = offsets_.size() - ink.begin;  // earlier runs' ink
        std::int32_t* offsets = offsets_.reserve_more(static_cast<std::size_t>(found));
        // Locals, not members: the stores below could alias the members.
        const std::uint16_t* positions = positions_.data();
        const std::int32_t* places = places_of_positions();
        const std::int32_t firstOffset = firstColumn * screen_->format->BytesPerPixel;
        std::int32_t far = farthest;
        for (int n = 0; n < found; ++n) {
            const std::int32_t offset = firstOffset + places[positions[n]];
            offsets[n] = offset;
            far = offset > far ? offset : far;
        }
        offsets_.grow_by(static_cast<std::size_t>(found));
        farthest = far;
        ink.advance = firstColumn + column_of(positions[found - 1]);
        if (bits.one_value()) {
            if (values_.size() == ink.valueBegin) {
                *values_.reserve_more(1) = values[positions[0]];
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
        int* inkValues = values_.reserve_more(static_cast<std::size_t>(found));
        for (int n = 0; n < found; ++n) {
            inkValues[n] = values[positions[n]];
        }
        values_.grow_by(static_cast<std::size_t>(found));
    }

    // The byte offset of each position in a glyph (column after column) from
    // its top-left pixel, made once a call when the first ink is found: it
    // turns a found position into a place with one look-up.
    const std::int32_t* places_of_positions() {
        if (!places_) {
            const std::int32_t bytes = screen_->format->BytesPerPixel;
            const std::int32_t pitch = screen_->pitch;
            const std::int32_t height = height_;
            places_.reset(new std::int32_t[static_cast<std::size_t>(width_) * height_]);
            std::int32_t* place = places_.get();
            for (std::int32_t column = 0; column < width_; ++column) {
                for (std::int32_t row = 0; row < height; ++row) {
                    place[row] = column * bytes + row * pitch;
                }
                place += height;
            }
        }
        return places_.get();
    }

    // The column of a position in a glyph, position / height, by multiplying
    // with a rounded-up reciprocal: exact for positions below 2^16 and heights
    // below 2^16, and far cheaper than a division for every pixel found.
    int column_of(std::uint32_t position) const {
        return static_cast<int>((position * reciprocal_) >> 32);
    }

    SDL_Surface* screen_;
    int width_;
    int height_;
    int transparent_;
    std::uint64_t reciprocal_;
    std::vector<std::uint16_t> positions_;  // the ink of the run being found
    std::unique_ptr<std::int32_t[]> places_;
    RawList<std::int32_t> offsets_;
    RawList<int> values_;
    GlyphInk inks_[kGlyphSlots];
};

}  // namespace

void SDL_printtextf(qkFont* font, qkHwnd* hwnd, int x, int y, const char* format, ...) {
    SDL_Surface* screen = hwnd->screen;
    if (screen == nullptr) {
        return;
    }
    char text[kPrintTextBufferBytes];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written < 0) {
        return;
    }

    const int width = font->width;
    const int height = font->height;
    const int transparent = font->transparent;
    Pen pen{x, y, 0, 0};
    PixelMapper mapper(screen->format);
    GlyphLayout layout(width, height);
    // Without locks no one sees the order of the stores, only the picture, so
    // glyphs wholly inside such a surface are stored directly; every other
    // glyph, and every glyph of a surface that must be locked, goes through
    // setPixel pixel by pixel in the rules' order.
    const bool direct = DirectTarget::suits(screen, width, height);
    DirectTarget target(screen, width, height, transparent);

    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (code == kNewline) {
            pen.x = x;
            pen.y += pen.lineHeight;
            continue;
        }
        if (code >= kGlyphSlots || font->glyphs[code] == nullptr) {
            continue;
        }
        int* const* glyph = font->glyphs[code];
        if (width > 0 && height > 0) {
            const bool contiguous = layout.contiguous(code, glyph);
            if (direct && (target.holds(pen.x, pen.y) || target.misses(pen.x, pen.y))) {
                target.draw(mapper, pen, code, glyph, contiguous);
            } else {
                draw_glyph(screen, mapper, pen, glyph, contiguous, width, height, transparent);
            }
        }
        pen.x += pen.advance;
    }
}
