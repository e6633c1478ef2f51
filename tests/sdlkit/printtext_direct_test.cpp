// On a surface that needs no lock the printer stores glyph pixels straight into
// its memory, for 8-, 16- and 32-bit surfaces, cutting glyphs at the right and
// bottom edges; other depths and glyphs across the left or top edge go through
// setPixel. Each case compares the surface's whole memory, row padding
// included, with the rules written out one pixel at a time through setPixel, so
// a stray byte anywhere fails it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "printtext.h"
#include "printtext_reference.h"

namespace {

constexpr Uint8 kGuard = 0xA5;

struct SurfaceFormat {
    const char* name;
    int bitsPerPixel;
    Uint32 rMask, gMask, bMask;
};

const SurfaceFormat kFormats[] = {
    {"8-bit palette", 8, 0, 0, 0},
    {"16-bit 565", 16, 0xF800, 0x07E0, 0x001F},
    {"16-bit 555", 15, 0x7C00, 0x03E0, 0x001F},
    {"24-bit (setPixel)", 24, 0xFF0000, 0x00FF00, 0x0000FF},
    {"32-bit RGB", 32, 0x0000FF, 0x00FF00, 0xFF0000},
    {"32-bit BGR", 32, 0xFF0000, 0x00FF00, 0x0000FF},
};

// An odd width, so 8- and 24-bit rows end in padding.
constexpr int kSurfaceWidth = 61;
constexpr int kSurfaceHeight = 37;

SDL_Surface* make_surface(const SurfaceFormat& format) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, kSurfaceWidth, kSurfaceHeight, format.bitsPerPixel,
                             format.rMask, format.gMask, format.bMask, 0);
    if (surface != nullptr) {
        std::memset(surface->pixels, kGuard, static_cast<std::size_t>(surface->pitch) * surface->h);
    }
    return surface;
}


// Glyphs wholly inside, repeated ones, glyphs across every edge and wholly
// outside (which still move the pen), a second call that starts afresh, and a
// glyph whose columns were rearranged.
const PrintCall kCalls[] = {
    {2, 1, "abcabqq\ncba\taa"},
    {-4, 20, "zyxzyxzyxzyxzyx\nqq"},
    {50, -5, "mn\nnm"},
    {-30, -30, "kk\nkkk\nkkkk\nkkkkk\nkkkkkk"},
    {20, 12, "cabcabcabcabcabc"},  // the last line runs out on the right
    // Across the right edge, the bottom one and both, in one value ('m') and
    // in two with rearranged columns ('q').
    {50, 26, "mq\nqm"},
    {57, 2, "q\nm"},
};

TEST(PrintTextDirectTest, EverySurfaceFormatGetsTheRulesPicture) {
    for (const SurfaceFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        qkFont font;
        make_format_test_font(&font);

        SDL_Surface* printed = make_surface(format);
        SDL_Surface* expected = make_surface(format);
        ASSERT_NE(printed, nullptr) << SDL_GetError();
        ASSERT_NE(expected, nullptr) << SDL_GetError();
        if (format.bitsPerPixel == 8) {
            // A palette of distinct entries, so the mapped index tells colours apart.
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i) {
                colours[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                                       static_cast<Uint8>(i * 7), 0};
            }
            SDL_SetColors(printed, colours, 0, 256);
            SDL_SetColors(expected, colours, 0, 256);
        }
        qkHwnd window{};
        window.screen = printed;
        for (const PrintCall& call : kCalls) {
            SDL_printtextf(&font, &window, call.x, call.y, "%s", call.text);
            for (const PixelWrite& write : reference_writes(font, call.x, call.y, call.text)) {
                const Uint32 pixel =
                    SDL_MapRGB(expected->format, static_cast<Uint8>(getRval(write.value)),
                               static_cast<Uint8>(getGval(write.value)),
                               static_cast<Uint8>(getBval(write.value)));
                qkHwnd::setPixel(expected, write.x, write.y, pixel);
            }
        }
        const std::vector<Uint8> want = memory_of(expected);
        const std::vector<Uint8> got = memory_of(printed);
        EXPECT_NE(want, std::vector<Uint8>(want.size(), kGuard)) << "the case draws nothing";
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (got[i] != want[i]) {
                const std::size_t pitch = static_cast<std::size_t>(printed->pitch);
                ADD_FAILURE() << "first difference at byte " << i % pitch << " of row " << i / pitch
                              << ": " << int{got[i]} << " instead of " << int{want[i]};
                break;
            }
        }
        SDL_FreeSurface(printed);
        SDL_FreeSurface(expected);
        free_format_test_font(&font);
    }
}

}  // namespace
