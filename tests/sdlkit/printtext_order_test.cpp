// Every pixel the printer sets goes through setPixel with its lock test, one
// lock per pixel, in the rules' column-then-row order. The lock stand-ins see
// each write on its own: locking fills the surface with a value no colour maps
// to, and unlocking finds the one pixel that changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printtext.h"
#include "printtext_reference.h"
#include "surface_lock_spy.h"

namespace {

// The surface masks cover only bits 0-23, so no mapped colour, not even black, can equal this
// value.
constexpr Uint32 kSentinel = 0xEE000000u;

// record_write fills this from the unlock hook, and it is cleared before each case.
std::vector<PixelWrite> seenWrites;

// The pitch is in bytes, so the row is found in bytes before the cast.
Uint32* pixel_row(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

void fill_with_sentinel(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            pixel_row(surface, y)[x] = kSentinel;
        }
    }
}

// This runs at each unlock. It scans the whole surface for the one pixel that differs from the
// sentinel, records it, and refills the surface so the next unlock sees only its own write. The
// recorded order is the unlock order.
void record_write(SDL_Surface* surface) {
    int found = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 pixel = pixel_row(surface, y)[x];
            if (pixel != kSentinel) {
                seenWrites.push_back(PixelWrite{x, y, static_cast<int>(pixel)});
                ++found;
            }
        }
    }
    // Zero pixels, or two or more, changed under one lock fails here.
    EXPECT_EQ(found, 1) << "pixels written under one lock";
    fill_with_sentinel(surface);
}

struct OrderCase {
    const char* name;
    int width;
    int height;
    int transparent;
    const char* text;
};

const OrderCase kOrderCases[] = {
    {"DemoSize", 20, 25, 0, "Aa\nab ba\tz"},
    {"OnePixelHigh", 37, 1, -1, "abc\nd"},
    {"TallColumns", 3, 40, static_cast<int>(0x80000000u), "xyz\nzyx"},
    {"ClippedAtTheEdges", 12, 17, 0x00010203, "qrstuvwxyzqrstuvwxyz\nabcdefgh\nabcdefgh\nabcdefgh"},
};

TEST(PrintTextOrderTest, EveryPixelIsLockedAndWrittenInTheRulesOrder) {
    for (const OrderCase& order : kOrderCases) {
        SCOPED_TRACE(order.name);
        qkFont font;
        zero(&font);
        init_font(&font, order.width, order.height, order.transparent);
        // fill_test_glyphs reads font->transparent to build one of its colours, so it must be set
        // first.
        font.transparent = order.transparent;
        // The seed comes from the glyph size, so each case gets different glyphs.
        fill_test_glyphs(&font, static_cast<std::uint32_t>(order.width * 31 + order.height));

        SDL_Surface* surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 90, 70, 32, 0x0000FF, 0x00FF00, 0xFF0000, 0);
        ASSERT_NE(surface, nullptr);
        // The flags are saved so that the hardware flag set below is cleared before the surface is
        // freed.
        const Uint32 softwareFlags = surface->flags;
        fill_with_sentinel(surface);
        surface_lock_spy::reset();
        surface_lock_spy::onUnlock = record_write;
        seenWrites.clear();
        surface->flags |= SDL_HWSURFACE;  // now setPixel must lock for every pixel
        qkHwnd window{};
        window.screen = surface;
        // Starting at (-3, 2) clips ink at the left edge, so dropped pixels must take no lock.
        SDL_printtextf(&font, &window, -3, 2, "%s", order.text);
        surface->flags = softwareFlags;

        std::vector<PixelWrite> expected;
        // The printer drops pixels outside the surface, and a pixel keeps only the colour's low 24
        // bits, so the reference is filtered and masked the same way.
        for (PixelWrite write : reference_writes(font, -3, 2, order.text)) {
            if (write.x >= 0 && write.y >= 0 && write.x < surface->w && write.y < surface->h) {
                write.value &= 0xFFFFFF;
                expected.push_back(write);
            }
        }
        EXPECT_GT(expected.size(), 50u);
        // One lock and one unlock for each pixel set, no more.
        EXPECT_EQ(surface_lock_spy::lockCalls, static_cast<int>(expected.size()));
        EXPECT_EQ(surface_lock_spy::unlockCalls, static_cast<int>(expected.size()));
        EXPECT_TRUE(seenWrites == expected) << "order or pixels differ";
        surface_lock_spy::reset();
        SDL_FreeSurface(surface);
        free_font(&font);
    }
}

}  // namespace
