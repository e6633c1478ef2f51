// The SDL2 surface printer stores glyphs that lie wholly inside the clip
// rectangle from their ink lists on 8-, 16- and 32-bit surfaces, and walks
// every other glyph, and every glyph of a 24-bit surface, pixel by pixel. Each
// case compares the surface's whole memory, row padding included, with the
// rules written out one pixel at a time and stored by SDL_FillRect, which holds
// to the clip rectangle, so a stray byte anywhere fails it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "printtext_reference.h"
#include "qkfont_sdl2.h"

namespace {

constexpr Uint8 kGuard = 0xA5;
// An odd width, so 8- and 24-bit rows end in padding.
constexpr int kSurfaceWidth = 61;
constexpr int kSurfaceHeight = 37;

struct SurfaceFormat {
    const char* name;
    Uint32 format;
};

const SurfaceFormat kFormats[] = {
    {"8-bit palette", SDL_PIXELFORMAT_INDEX8}, {"16-bit 565", SDL_PIXELFORMAT_RGB565},
    {"15-bit 555", SDL_PIXELFORMAT_RGB555},    {"24-bit (walked)", SDL_PIXELFORMAT_RGB24},
    {"32-bit RGB", SDL_PIXELFORMAT_XRGB8888},  {"32-bit BGR", SDL_PIXELFORMAT_XBGR8888},
};

struct Clip {
    const char* name;
    SDL_Rect rect;  // w 0: the whole surface
};

const Clip kClips[] = {{"whole surface", {0, 0, 0, 0}}, {"inset", {5, 3, 40, 25}}};

// Glyphs wholly inside, repeated ones, glyphs across every edge and wholly
// outside (which still move the pen), and a glyph whose columns were rearranged.
const PrintCall kCalls[] = {
    {6, 4, "abcabqq\ncba\taa"},
    {-4, 20, "zyxzyxzyxzyxzyx\nqq"},
    {50, -5, "mn\nnm"},
    {-30, -30, "kk\nkkk\nkkkk\nkkkkk\nkkkkkk"},
    {20, 12, "cabcabcabcabcabc"},  // the last line runs out on the right
};

SDL_Surface* make_surface(const SurfaceFormat& format, const Clip& clip) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSurfaceWidth, kSurfaceHeight,
                                                          SDL_BITSPERPIXEL(format.format),
                                                          format.format);
    if (surface == nullptr) {
        return nullptr;
    }
    std::memset(surface->pixels, kGuard, static_cast<std::size_t>(surface->pitch) * surface->h);
    if (surface->format->palette != nullptr) {
        // Distinct entries, so the mapped index tells colours apart.
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) {
            colours[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                                   static_cast<Uint8>(i * 7), 255};
        }
        SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
    }
    if (clip.rect.w > 0) {
        SDL_SetClipRect(surface, &clip.rect);
    }
    return surface;
}


TEST(SurfacePrinterFormats, EveryFormatAndClipGetsTheRulesPicture) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    qkFont font;
    make_format_test_font(&font);

    for (const SurfaceFormat& format : kFormats) {
        for (const Clip& clip : kClips) {
            SCOPED_TRACE(std::string(format.name) + ", " + clip.name);
            SDL_Surface* printed = make_surface(format, clip);
            SDL_Surface* expected = make_surface(format, clip);
            ASSERT_NE(printed, nullptr) << SDL_GetError();
            ASSERT_NE(expected, nullptr) << SDL_GetError();
            for (const PrintCall& call : kCalls) {
                qkf_printtextf(&font, printed, call.x, call.y, "%s", call.text);
                for (const PixelWrite& write : reference_writes(font, call.x, call.y, call.text)) {
                    const Uint32 pixel =
                        SDL_MapRGB(expected->format, static_cast<Uint8>(getRval(write.value)),
                                   static_cast<Uint8>(getGval(write.value)),
                                   static_cast<Uint8>(getBval(write.value)));
                    SDL_Rect one{write.x, write.y, 1, 1};
                    SDL_FillRect(expected, &one, pixel);
                }
            }
            const std::vector<Uint8> want = memory_of(expected);
            const std::vector<Uint8> got = memory_of(printed);
            EXPECT_NE(want, std::vector<Uint8>(want.size(), kGuard)) << "the case draws nothing";
            for (std::size_t i = 0; i < want.size(); ++i) {
                if (got[i] != want[i]) {
                    const std::size_t pitch = static_cast<std::size_t>(printed->pitch);
                    ADD_FAILURE() << "first difference at byte " << i % pitch << " of row "
                                  << i / pitch << ": " << int{got[i]} << " instead of "
                                  << int{want[i]};
                    break;
                }
            }
            SDL_FreeSurface(printed);
            SDL_FreeSurface(expected);
        }
    }
    free_format_test_font(&font);
    SDL_Quit();
}

}  // namespace
