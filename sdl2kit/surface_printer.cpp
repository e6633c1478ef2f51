// The SDL2 surface printer: every glyph pixel that is not the font's transparent
// value is mapped to the surface's format and stored straight into its pixels.
// The glyph order and the pen follow the SDL 1.2 printer, so both draw the same
// picture.
#include <algorithm>
#include <cstdarg>
#include <cstdint>

#include <iterator>
#include <vector>

#include "glyph_scan_internal.h"
#include "print_buffer_internal.h"
#include "qkfont_sdl2.h"
#include "text_pen_internal.h"

namespace {

using qkf_internal::GlyphInk;

// Stores pixels already in the surface's format; the caller has checked the
// position against the clip rectangle.
template <int Bytes>
void store_pixel(Uint8* row, int x, Uint32 pixel) {
    if constexpr (Bytes == 1) {
        row[x] = static_cast<Uint8>(pixel);
    } else if constexpr (Bytes == 2) {
        reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(pixel);
    } else if constexpr (Bytes == 3) {
        Uint8* at = row + 3 * x;
        const int low = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0 : 2;
        at[low] = static_cast<Uint8>(pixel);
        at[1] = static_cast<Uint8>(pixel >> 8);
        at[2 - low] = static_cast<Uint8>(pixel >> 16);
    } else {
        reinterpret_cast<Uint32*>(row)[x] = pixel;
    }
}

// A run of one colour, the usual case for a font, maps only once.
class ColourMapper {
  public:
    explicit ColourMapper(const SDL_PixelFormat* format)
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

struct InkPoint {
    int column;
    int row;
    Uint32 pixel;
};

// Each glyph a text uses, scanned once per call into its ink points already
// mapped to the surface's format: text repeats letters, and drawing a glyph
// again then costs only its ink.
class GlyphPoints {
  public:
    GlyphPoints(const qkFont& font, const SDL_PixelFormat* format)
        : font_(font), mapper_(format) {
        std::fill(std::begin(start_), std::end(start_), -1);  // not scanned yet
    }

    struct Glyph {
        const InkPoint* points;
        int count;
        GlyphInk ink;
    };

    Glyph operator()(int code) {
        if (start_[code] < 0) {
            start_[code] = static_cast<int>(points_.size());
            GlyphInk& ink = ink_[code];
            qkf_sdl2::for_each_ink(font_, code, [&](int column, int row, int value) {
                points_.push_back(InkPoint{column, row, mapper_.map(value)});
                ink.lastColumn = column;
                if (row > ink.lowestRow) {
                    ink.lowestRow = row;
                }
            });
            count_[code] = static_cast<int>(points_.size()) - start_[code];
        }
        return Glyph{points_.data() + start_[code], count_[code], ink_[code]};
    }

  private:
    const qkFont& font_;
    ColourMapper mapper_;
    std::vector<InkPoint> points_;
    int start_[kGlyphSlots];
    int count_[kGlyphSlots] = {};
    GlyphInk ink_[kGlyphSlots];
};

// Draws a glyph's ink points at the pen, clipped to the rectangle unless the
// whole glyph cell lies inside it.
template <int Bytes>
void draw_points(SDL_Surface* surface, const GlyphPoints::Glyph& glyph, int penX, int penY,
                 int width, int height) {
    const SDL_Rect& clip = surface->clip_rect;
    Uint8* pixels = static_cast<Uint8*>(surface->pixels);
    const int pitch = surface->pitch;
    const bool inside = penX >= clip.x && penY >= clip.y && penX + width <= clip.x + clip.w &&
                        penY + height <= clip.y + clip.h;
    for (int i = 0; i < glyph.count; ++i) {
        const InkPoint& point = glyph.points[i];
        const int x = penX + point.column;
        const int y = penY + point.row;
        if (!inside &&
            (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h)) {
            continue;
        }
        store_pixel<Bytes>(pixels + static_cast<std::ptrdiff_t>(y) * pitch, x, point.pixel);
    }
}

template <int Bytes>
void print_text(const qkFont& font, const qkfLayout* layout, SDL_Surface* surface, int x, int y,
                const char* text) {
    GlyphPoints pointsOf(font, surface->format);
    qkf_internal::TextPen pen(layout, x, y);
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (pen.place(code, qkf_internal::has_glyph(font, code))) {
            const GlyphPoints::Glyph glyph = pointsOf(code);
            draw_points<Bytes>(surface, glyph, pen.x(), pen.y(), font.width, font.height);
            pen.drew(glyph.ink);
        }
    }
}

}  // namespace

void qkf_print_text(const qkFont* font, const qkfLayout* layout, SDL_Surface* surface, int x,
                    int y, const char* text) {
    if (font == nullptr || surface == nullptr || text == nullptr || font->width <= 0 ||
        font->height <= 0) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) < 0) {
        return;
    }
    switch (surface->format->BytesPerPixel) {
        case 1:
            print_text<1>(*font, layout, surface, x, y, text);
            break;
        case 2:
            print_text<2>(*font, layout, surface, x, y, text);
            break;
        case 3:
            print_text<3>(*font, layout, surface, x, y, text);
            break;
        default:
            print_text<4>(*font, layout, surface, x, y, text);
            break;
    }
    if (locked) {
        SDL_UnlockSurface(surface);
    }
}

void qkf_printtextf(const qkFont* font, SDL_Surface* surface, int x, int y, const char* format,
                    ...) {
    qkf_sdl2::PrintBuffer buffer;
    std::va_list values;
    va_start(values, format);
    const bool formatted = qkf_sdl2::format_text(&buffer, format, values);
    va_end(values);
    if (formatted) {
        qkf_print_text(font, nullptr, surface, x, y, buffer.text);
    }
}
