// The bitmap-font text printer: every glyph pixel that is not the font's
// transparent value is mapped to the screen's format and written to the screen.
#include "printtext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "glyph_ink_lists_internal.h"
#include "glyph_walk_internal.h"
#include "text_pen_internal.h"

namespace {

using PixelMapper = glyph_ink::PixelMapper<SDL_PixelFormat>;

// The per-pixel path: the glyph's ink through setPixel, in the glyph's own
// column-then-row order, which a surface that must be locked makes visible.
// Gives what the glyph left for the pen.
qkf_internal::GlyphInk draw_glyph(SDL_Surface* screen, PixelMapper& mapper, const qkFont& font,
                                  int code, int penX, int penY) {
    qkf_internal::GlyphInk ink;
    glyph_walk::for_each_ink(font, code, [&](int column, int row, int value) {
        qkHwnd::setPixel(screen, penX + column, penY + row, mapper.map(value));
        ink.lastColumn = column;
        ink.lowestRow = row > ink.lowestRow ? row : ink.lowestRow;
    });
    return ink;
}

// The direct path, for surfaces that need no lock: nobody can see the order of
// the stores there, only the picture. A glyph whose top-left pixel lies on the
// surface is stored from its ink list, cut at the right and bottom edges; one
// wholly outside only moves the pen.
class DirectTarget {
  public:
    static bool suits(const SDL_Surface* screen, int width, int height) {
        const bool mustLock = screen->offset != 0 || (screen->flags & kMustLockFlags) != 0;
        return !mustLock && screen->pixels != nullptr &&
               glyph_ink::InkLists::suits(screen->format->BytesPerPixel, screen->pitch, width,
                                          height);
    }

    DirectTarget(SDL_Surface* screen, const qkFont& font)
        : screen_(screen),
          width_(font.width),
          height_(font.height),
          lists_(font, screen->format->BytesPerPixel, screen->pitch) {}

    // Whether draw takes a glyph at (x, y): none of it lies left of or above
    // the surface, or all of it lies outside.
    bool takes(int x, int y) const { return (x >= 0 && y >= 0) || misses(x, y); }

    // Draws a glyph that `takes` accepts, and gives what it left for the pen, as
    // the per-pixel path would.
    qkf_internal::GlyphInk draw(PixelMapper& mapper, int code, int penX, int penY) {
        const glyph_ink::GlyphInk& ink = lists_.ink_of(code);
        if (!misses(penX, penY)) {
            Uint8* origin = static_cast<Uint8*>(screen_->pixels) +
                            static_cast<std::ptrdiff_t>(penY) * screen_->pitch +
                            static_cast<std::ptrdiff_t>(penX) * screen_->format->BytesPerPixel;
            const int columns = std::min(width_, screen_->w - penX);
            const int rows = std::min(height_, screen_->h - penY);
            switch (screen_->format->BytesPerPixel) {
                case 1:
                    store<Uint8>(origin, ink, mapper, columns, rows);
                    break;
                case 2:
                    store<Uint16>(origin, ink, mapper, columns, rows);
                    break;
                default:
                    store<Uint32>(origin, ink, mapper, columns, rows);
                    break;
            }
        }
        return qkf_internal::GlyphInk{ink.advance, ink.lowestRow};
    }

  private:
    bool misses(int x, int y) const {
        return x >= screen_->w || y >= screen_->h || x <= -width_ || y <= -height_;
    }

    template <typename Pixel>
    void store(Uint8* origin, const glyph_ink::GlyphInk& ink, PixelMapper& mapper, int columns,
               int rows) {
        if (columns == width_ && rows == height_) {
            lists_.store<Pixel>(origin, ink, mapper);
        } else {
            lists_.store_clipped<Pixel>(origin, ink, mapper, columns, rows);
        }
    }

    SDL_Surface* screen_;
    int width_;
    int height_;
    glyph_ink::InkLists lists_;
};

void print_text(const qkFont& font, const qkfLayout* layout, SDL_Surface* screen, int x, int y,
                const char* text) {
    qkf_internal::TextPen pen(layout, x, y);
    PixelMapper mapper(screen->format);
    // Without locks no one sees the order of the stores, only the picture, so
    // glyphs of such a surface are stored directly unless they cross its left
    // or top edge; those, and every glyph of a surface that must be locked, go
    // through setPixel pixel by pixel in the rules' order.
    const bool direct = DirectTarget::suits(screen, font.width, font.height);
    DirectTarget target(screen, font);
    const char* lastNewline = std::strrchr(text, '\n');
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        if (glyph_walk::rest_is_beyond(pen.x(), pen.y(), screen->w, screen->h, layout,
                                       lastNewline == nullptr || cursor > lastNewline)) {
            return;
        }
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (!pen.place(code, qkf_internal::has_glyph(font, code))) {
            continue;
        }
        if (direct && target.takes(pen.x(), pen.y())) {
            pen.drew(target.draw(mapper, code, pen.x(), pen.y()));
        } else {
            pen.drew(draw_glyph(screen, mapper, font, code, pen.x(), pen.y()));
        }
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
    print_text(*font, nullptr, screen, x, y, text);
}

void SDL_printtext(const qkFont* font, const qkfLayout* layout, qkHwnd* hwnd, int x, int y,
                   const char* text) {
    if (font == nullptr || hwnd == nullptr || hwnd->screen == nullptr || text == nullptr) {
        return;
    }
    print_text(*font, layout, hwnd->screen, x, y, text);
}
