// The bitmap-font text printer: every glyph pixel that is not the font's
// transparent value is mapped to the screen's format and written with setPixel.
#include "printtext.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr unsigned char kNewline = '\n';

// SDL_MapRGB gives the same pixel for the same colour on the same surface, so a
// run of pixels in one colour (the usual case for a font) maps only once.
class PixelMapper {
  public:
    explicit PixelMapper(const SDL_PixelFormat* format) : format_(format) {}

    Uint32 map(int value) {
        if (!hasLast_ || value != lastValue_) {
            lastPixel_ =
                SDL_MapRGB(format_, static_cast<Uint8>(getRval(value)),
                           static_cast<Uint8>(getGval(value)), static_cast<Uint8>(getBval(value)));
            lastValue_ = value;
            hasLast_ = true;
        }
        return lastPixel_;
    }

  private:
    const SDL_PixelFormat* format_;
    bool hasLast_ = false;
    int lastValue_ = 0;
    Uint32 lastPixel_ = 0;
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

    const int startX = x;
    int penX = x;
    int penY = y;
    int advance = 0;
    int lineHeight = 0;
    const int width = font->width;
    const int height = font->height;
    const int transparent = font->transparent;
    PixelMapper mapper(screen->format);

    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (code == kNewline) {
            penX = startX;
            penY += lineHeight;
            continue;
        }
        if (code >= kGlyphSlots || font->glyphs[code] == nullptr) {
            continue;
        }
        int* const* glyph = font->glyphs[code];
        for (int i = 0; i < width; ++i) {
            const int* column = glyph[i];
            for (int j = 0; j < height; ++j) {
                const int value = column[j];
                if (value == transparent) {
                    continue;
                }
                qkHwnd::setPixel(screen, penX + i, penY + j, mapper.map(value));
                advance = i;
                if (j > lineHeight) {
                    lineHeight = j;
                }
            }
        }
        penX += advance;
    }
}
