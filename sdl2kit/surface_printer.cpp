// The SDL2 surface printer: every glyph pixel that is not the font's transparent
// value is mapped to the surface's format and stored straight into its pixels.
// The glyph order and the pen follow the SDL 1.2 printer, so both draw the same
// picture.
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "glyph_ink_lists_internal.h"
#include "glyph_walk_internal.h"
#include "print_buffer_internal.h"
#include "qkfont_sdl2.h"
#include "text_pen_internal.h"

namespace {

using ColourMapper = glyph_ink::PixelMapper<SDL_PixelFormat>;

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
        // Three-byte pixels are stored a byte at a time in the surface's byte order; on a
        // little-endian machine 0x112233 goes out as 0x33, 0x22, 0x11 at offsets 0, 1, 2, and on
        // big-endian the same bytes land at offsets 2, 1, 0.
        const int low = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0 : 2;
        at[low] = static_cast<Uint8>(pixel);
        at[1] = static_cast<Uint8>(pixel >> 8);
        at[2 - low] = static_cast<Uint8>(pixel >> 16);
    } else {
        reinterpret_cast<Uint32*>(row)[x] = pixel;
    }
}

// The glyph's ink walked pixel by pixel, each clipped to the rectangle: for a
// glyph across the clip rectangle's edge, and for surfaces the ink lists do not
// take. Gives what the glyph left for the pen.
template <int Bytes>
qkf_internal::GlyphInk draw_walked(SDL_Surface* surface, ColourMapper& mapper,
                                   const qkFont& font, int code, int penX, int penY) {
    const SDL_Rect& clip = surface->clip_rect;
    Uint8* pixels = static_cast<Uint8*>(surface->pixels);
    const int pitch = surface->pitch;
    qkf_internal::GlyphInk ink;
    glyph_walk::for_each_ink(font, code, [&](int column, int row, int value) {
        // Ink comes column after column, so the last column seen is the rightmost column with ink,
        // while the lowest row has to be kept as a running maximum.
        ink.lastColumn = column;
        ink.lowestRow = row > ink.lowestRow ? row : ink.lowestRow;
        const int x = penX + column;
        const int y = penY + row;
        // The clip rectangle is half-open: with a clip of x 0 and width 10, x 9 is stored and x 10
        // is skipped.
        if (x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h) {
            // The row start is computed in ptrdiff_t so that y times the pitch is not limited to
            // int.
            store_pixel<Bytes>(pixels + static_cast<std::ptrdiff_t>(y) * pitch, x,
                               mapper.map(value));
        }
    });
    return ink;
}

template <int Bytes>
void print_text(const qkFont& font, const qkfLayout* layout, SDL_Surface* surface, int x, int y,
                const char* text) {
    ColourMapper mapper(surface->format);
    qkf_internal::TextPen pen(layout, x, y);
    // Three-byte surfaces and glyphs that InkLists::suits refuses always take the per-pixel walk.
    const bool listed = Bytes != 3 && glyph_ink::InkLists::suits(Bytes, surface->pitch,
                                                                 font.width, font.height);
    // The lists start empty and find a code's ink only when ink_of is first asked for it, so
    // building them when they go unused costs no scan.
    glyph_ink::InkLists lists(font, Bytes, surface->pitch);
    const SDL_Rect& clip = surface->clip_rect;
    // The last newline tells rest_is_beyond whether the cursor is already on the text's last line.
    const char* lastNewline = std::strrchr(text, '\n');
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        // Once nothing the rest of the text can draw reaches the clip area, the whole text stops
        // here.
        if (glyph_walk::rest_is_beyond(pen.x(), pen.y(), clip.x + clip.w, clip.y + clip.h,
                                       layout, lastNewline == nullptr || cursor > lastNewline)) {
            return;
        }
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (!pen.place(code, qkf_internal::has_glyph(font, code))) {
            continue;
        }
        const int penX = pen.x();
        const int penY = pen.y();
        // A cell counts as inside only when it lies wholly within the clip; with an 8 by 8 font
        // and a clip of 0 to 100, a pen at x 96 gives 104 > 100, so the cell is neither inside nor
        // outside and is walked pixel by pixel.
        const bool inside = penX >= clip.x && penY >= clip.y &&
                            penX + font.width <= clip.x + clip.w &&
                            penY + font.height <= clip.y + clip.h;
        const bool outside = penX >= clip.x + clip.w || penY >= clip.y + clip.h ||
                             penX + font.width <= clip.x || penY + font.height <= clip.y;
        if (!listed || !(inside || outside)) {
            pen.drew(draw_walked<Bytes>(surface, mapper, font, code, penX, penY));
            continue;
        }
        // A cell wholly outside the clip stores nothing, but its ink is still found so the pen
        // moves by the glyph's advance and lowest row.
        const glyph_ink::GlyphInk& ink = lists.ink_of(code);
        if (inside) {
            Uint8* origin = static_cast<Uint8*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(penY) * surface->pitch +
                            static_cast<std::ptrdiff_t>(penX) * Bytes;
            // Bytes is never 3 here, because a three-byte surface is never listed.
            if constexpr (Bytes == 1) {
                lists.store<Uint8>(origin, ink, mapper);
            } else if constexpr (Bytes == 2) {
                lists.store<Uint16>(origin, ink, mapper);
            } else if constexpr (Bytes == 4) {
                lists.store<Uint32>(origin, ink, mapper);
            }
        }
        pen.drew(qkf_internal::GlyphInk{ink.advance, ink.lowestRow});
    }
}

}  // namespace

// Null arguments or an empty font cell draw nothing; any pixel size other than 1, 2 or 3 is
// written as four bytes.
void qkf_print_text(const qkFont* font, const qkfLayout* layout, SDL_Surface* surface, int x,
                    int y, const char* text) {
    if (font == nullptr || surface == nullptr || text == nullptr || font->width <= 0 ||
        font->height <= 0) {
        return;
    }
    const bool locked = SDL_MUSTLOCK(surface);
    // If a surface that must be locked cannot be locked, nothing is drawn, and the surface is
    // unlocked only when it was locked here.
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
    // A format that fails draws nothing; text that formats draws with no layout, cut at the
    // buffer's size.
    if (formatted) {
        qkf_print_text(font, nullptr, surface, x, y, buffer.text);
    }
}
