// The SDL2 surface printer: every glyph pixel that is not the font's transparent
// value is mapped to the surface's format and stored straight into its pixels.
// The glyph order and the pen follow the SDL 1.2 printer, so both draw the same
// picture; the ink of a column is found sixteen values at a time.
#include <cstdarg>
#include <cstdint>

#include "ink_scan_internal.h"
#include "print_buffer_internal.h"
#include "qkfont_sdl2.h"
#include "text_pen_internal.h"

namespace {

using qkf_internal::GlyphInk;

// Stores pixels already in the surface's format, inside its clip rectangle.
class PixelStore {
  public:
    explicit PixelStore(SDL_Surface* surface)
        : pixels_(static_cast<Uint8*>(surface->pixels)),
          pitch_(surface->pitch),
          bytes_(surface->format->BytesPerPixel),
          clip_(surface->clip_rect) {}

    void put(int x, int y, Uint32 pixel) const {
        if (x < clip_.x || y < clip_.y || x >= clip_.x + clip_.w || y >= clip_.y + clip_.h) {
            return;
        }
        Uint8* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        switch (bytes_) {
            case 1:
                row[x] = static_cast<Uint8>(pixel);
                break;
            case 2:
                reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(pixel);
                break;
            case 3: {
                Uint8* at = row + 3 * x;
                if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
                    at[0] = static_cast<Uint8>(pixel);
                    at[1] = static_cast<Uint8>(pixel >> 8);
                    at[2] = static_cast<Uint8>(pixel >> 16);
                } else {
                    at[0] = static_cast<Uint8>(pixel >> 16);
                    at[1] = static_cast<Uint8>(pixel >> 8);
                    at[2] = static_cast<Uint8>(pixel);
                }
                break;
            }
            default:
                reinterpret_cast<Uint32*>(row)[x] = pixel;
                break;
        }
    }

  private:
    Uint8* pixels_;
    int pitch_;
    int bytes_;
    SDL_Rect clip_;
};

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

GlyphInk draw_glyph(const qkFont& font, int code, int penX, int penY, const PixelStore& store,
                    ColourMapper& mapper) {
    GlyphInk ink;
    const int height = font.height;
    const int transparent = font.transparent;
    for (int column = 0; column < font.width; ++column) {
        const int* values = font.glyphs[code][column];
        const auto draw = [&](int row) {
            store.put(penX + column, penY + row, mapper.map(values[row]));
            ink.lastColumn = column;
            if (row > ink.lowestRow) {
                ink.lowestRow = row;
            }
        };
        int base = 0;
        for (; height - base >= ink_scan::kStep; base += ink_scan::kStep) {
            for (std::uint32_t mask = ink_scan::ink_mask16(values + base, transparent); mask != 0;
                 mask &= mask - 1u) {
                draw(base + ink_scan::lowest_bit(mask));
            }
        }
        for (std::uint32_t mask =
                 ink_scan::ink_mask_of_first(values + base, height - base, transparent);
             mask != 0; mask &= mask - 1u) {
            draw(base + ink_scan::lowest_bit(mask));
        }
    }
    return ink;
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
    const PixelStore store(surface);
    ColourMapper mapper(surface->format);
    qkf_internal::TextPen pen(layout, x, y);
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (pen.place(code, qkf_internal::has_glyph(*font, code))) {
            pen.drew(draw_glyph(*font, code, pen.x(), pen.y(), store, mapper));
        }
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
