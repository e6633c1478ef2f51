// Speed of Convert Font's rasterising for the largest font (250 x 250): every
// character drawn by the editor's real code on its off-screen surface and copied
// into its glyph, against the font engine drawing the same characters into a
// plain canvas and copying the same pixels, as `qkf convert` does. The baseline
// leaves out the device context, the surface clearing through FillRect, text
// output through the layer and the copy out of the bitmap. Both run on this
// thread alone (the layer's headless display), so both are timed by the
// thread's own processor clock, which other programs on the machine do not move.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor_app.h"
#include "editor_globals.h"
#include "font_engine.h"
#include "ratio_main.h"
#include "winapi_testing.h"

namespace {

namespace wt = winapi_testing;

constexpr int kSide = kMaxFontSide;
constexpr int kEm = 200;
constexpr const char* kFace = "Liberation Sans";
constexpr COLORREF kColour = RGB(255, 255, 255);
constexpr int kProbe = 'A';  // a glyph that must have ink
// Copying each glyph pixel by pixel with GetPixel took 3.4 to 4 times the
// baseline; one GetDIBits a glyph takes 2.3 to 2.8 times.
constexpr double kMaxRatio = 3.2;

double thread_seconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_ConvertFontInTheEditor(benchmark::State& state) {
    wt::use_headless_display();
    prepare_document("");
    init_font(&editorState.font, kSide, kSide, 0);
    editorState.currentColour = static_cast<int>(kColour);
    create_windows(GetModuleHandleA(nullptr));
    wt::run_until_idle();
    conversionFont =
        CreateFontA(-kEm, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, kFace);
    for (auto _ : state) {
        const double start = thread_seconds();
        rasterise_glyphs();
        state.SetIterationTime(thread_seconds() - start);
        benchmark::DoNotOptimize(editorState.font.glyphs[kProbe][0]);
    }
    int inked = 0;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            inked += editorState.font.glyphs[kProbe][x][y] == static_cast<int>(kColour) ? 1 : 0;
        }
    }
    if (inked == 0) {
        state.SkipWithError("the conversion drew nothing");
    }
    DestroyWindow(mainWindow);
    for (HWND window : {aboutWindow, newFontWindow, optionsWindow, convertWindow}) {
        DestroyWindow(window);
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    release_resources();
}
BENCHMARK(BM_ConvertFontInTheEditor)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DrawWithTheFontEngine(benchmark::State& state) {
    fontengine::FontSpec spec;
    spec.face = kFace;
    spec.height = -kEm;
    std::string reason;
    std::unique_ptr<fontengine::Font> face = fontengine::Font::open(spec, &reason);
    if (!face) {
        state.SkipWithError(reason.c_str());
        return;
    }
    qkFont font;
    zero(&font);
    init_font(&font, kSide, kSide, 0);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    fontengine::Canvas canvas;
    canvas.pixels = pixels.data();
    canvas.width = canvas.height = canvas.stride = kSide;
    canvas.clipRight = canvas.clipBottom = kSide;
    for (auto _ : state) {
        const double start = thread_seconds();
        for (int code = 0; code < kStoredGlyphs; ++code) {
            std::fill(pixels.begin(), pixels.end(), 0u);
            fontengine::draw_text(canvas, 0, 0, std::string(1, static_cast<char>(code)), *face,
                                  kColour, 0, true);
            for (int x = 0; x < kSide; ++x) {
                for (int y = 0; y < kSide; ++y) {
                    font.glyphs[code][x][y] =
                        static_cast<int>(pixels[static_cast<std::size_t>(y) * kSide + x]);
                }
            }
        }
        state.SetIterationTime(thread_seconds() - start);
        benchmark::DoNotOptimize(font.glyphs[kProbe][0]);
    }
    free_font(&font);
}
BENCHMARK(BM_DrawWithTheFontEngine)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv,
                                {{"BM_ConvertFontInTheEditor/manual_time",
                                  "BM_DrawWithTheFontEngine/manual_time", kMaxRatio}});
}
