// The bitmap-font text printer: every glyph pixel that is not the font's
// transparent value is mapped to the screen's format and written with setPixel.
#include "printtext.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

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
            draw_glyph(screen, mapper, pen, glyph, layout.contiguous(code, glyph), width, height,
                       transparent);
        }
        pen.x += pen.advance;
    }
}
