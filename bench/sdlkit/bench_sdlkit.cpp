// Speed of SDL_printtextf on the demo's two texts, against a baseline that lays
// out the same glyphs and stores the same pixels with one precomputed colour,
// without per-pixel colour mapping, locking test or depth dispatch.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "printtext.h"
#include "ratio_main.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kGlyphWidth = 20;
constexpr int kGlyphHeight = 25;
constexpr int kInk = 0xFFFFFF;
constexpr int kPrintedValue = 255;
constexpr const char* kFirstText = "Hello from qkFont!\nThis is printed using qkFont ;]";
constexpr const char* kSecondFormat =
    "TEST of SDL_printtextf\na integer value is %d in hex %x in octal %o";

// A deterministic stand-in for the demo font: each printable glyph is a box
// outline of its own width with a few inner strokes, about as many pixels as
// a real 20 x 25 glyph; the space draws nothing.
void make_font(qkFont* font) {
    init_font(font, kGlyphWidth, kGlyphHeight, 0);
    for (int code = '!'; code <= '~'; ++code) {
        const int right = 5 + (code * 7) % 10;
        const int top = (code % 3 == 0) ? 3 : 8;
        for (int x = 1; x <= right; ++x) {
            for (int y = top; y <= 20; ++y) {
                const bool edge = x == 1 || x == right || y == top || y == 20;
                const bool stroke = (x * 3 + y * 5 + code) % 11 == 0;
                font->glyphs[code][x][y] = (edge || stroke) ? kInk : 0;
            }
        }
    }
}

struct Scene {
    qkFont font{};
    qkHwnd window{};
    std::string secondText;

    Scene() {
        make_font(&font);
        window.screen = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, 16, 0xF800,
                                             0x07E0, 0x001F, 0);
        char buffer[kPrintTextBufferBytes];
        std::snprintf(buffer, sizeof buffer, kSecondFormat, kPrintedValue, kPrintedValue,
                      kPrintedValue);
        secondText = buffer;
    }
    ~Scene() {
        SDL_FreeSurface(window.screen);
        free_font(&font);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void print_texts() {
        SDL_printtextf(&font, &window, 0, 0, "%s", kFirstText);
        SDL_printtextf(&font, &window, 100, 100, kSecondFormat, kPrintedValue, kPrintedValue,
                       kPrintedValue);
    }

    // The printer's layout with a plain store of one colour on the known surface.
    void store_text(const char* text, int x, int y, Uint16 colour) {
        SDL_Surface* screen = window.screen;
        Uint8* pixels = static_cast<Uint8*>(screen->pixels);
        int penX = x;
        int penY = y;
        int advance = 0;
        int lineHeight = 0;
        for (const char* cursor = text; *cursor != '\0'; ++cursor) {
            const unsigned char code = static_cast<unsigned char>(*cursor);
            if (code == '\n') {
                penX = x;
                penY += lineHeight;
                continue;
            }
            int* const* glyph = font.glyphs[code];
            for (int i = 0; i < font.width; ++i) {
                const int* column = glyph[i];
                for (int j = 0; j < font.height; ++j) {
                    if (column[j] != font.transparent) {
                        reinterpret_cast<Uint16*>(pixels + (penY + j) * screen->pitch)[penX + i] =
                            colour;
                        advance = i;
                        lineHeight = j > lineHeight ? j : lineHeight;
                    }
                }
            }
            penX += advance;
        }
    }

    void store_texts(Uint16 colour) {
        store_text(kFirstText, 0, 0, colour);
        store_text(secondText.c_str(), 100, 100, colour);
    }

    void clear() { SDL_FillRect(window.screen, nullptr, 0); }

    std::string pixels() const {
        return std::string(static_cast<const char*>(window.screen->pixels),
                           static_cast<size_t>(window.screen->pitch) * kScreenHeight);
    }
};

// Both sides must produce the same picture, or the ratio compares different work.
bool same_output(Scene& scene, Uint16 colour) {
    scene.clear();
    scene.print_texts();
    const std::string printed = scene.pixels();
    scene.clear();
    scene.store_texts(colour);
    return printed == scene.pixels() && printed != std::string(printed.size(), '\0');
}

Uint16 ink_pixel(const Scene& scene) {
    return static_cast<Uint16>(SDL_MapRGB(scene.window.screen->format, 0xFF, 0xFF, 0xFF));
}

void BM_PrintDemoTexts(benchmark::State& state) {
    Scene scene;
    if (!same_output(scene, ink_pixel(scene))) {
        state.SkipWithError("printer and baseline disagree");
        return;
    }
    for (auto _ : state) {
        scene.print_texts();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PrintDemoTexts);

void BM_StoreDemoTextPixels(benchmark::State& state) {
    Scene scene;
    const Uint16 colour = ink_pixel(scene);
    for (auto _ : state) {
        scene.store_texts(colour);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StoreDemoTextPixels);

}  // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, {{"BM_PrintDemoTexts", "BM_StoreDemoTextPixels", 2.0}});
}
