// Speed of TextOutA drawing a 60-character line with a cached font on a memory DC,
// against a baseline that blends the same cached glyph images into the same places
// (the cells filled first, as an opaque TextOutA does) with no GDI around it.
#include <benchmark/benchmark.h>
#include <font_engine.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/text_internal.h"
#include "ratio_main.h"
#include "windows.h"

namespace {

constexpr char kLine[] = "The quick brown fox jumps over the lazy dog, 0123456789 ABCD";
constexpr int kLineLength = sizeof kLine - 1;
static_assert(kLineLength == 60, "the measured line has 60 characters");
constexpr int kWidth = 640;
constexpr int kHeight = 40;
constexpr int kX = 4;
constexpr int kY = 6;
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);

HFONT make_font() {
    return CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "DejaVu Sans");
}

void BM_TextOutLine(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = make_font();
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, kInk);
    SetBkColor(dc, kPaper);
    TextOutA(dc, kX, kY, kLine, kLineLength);  // fills the glyph cache
    for (auto _ : state) {
        TextOutA(dc, kX, kY, kLine, kLineLength);
        benchmark::ClobberMemory();
    }
    if (GetPixel(dc, kX, kY) != kPaper) {
        state.SkipWithError("the line's first cell was not filled");
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_TextOutLine);

void BM_BlendCachedGlyphs(benchmark::State& state) {
    HFONT font = make_font();
    fontengine::Font* engine = winapi::font_engine_of(font);
    if (engine == nullptr) {
        state.SkipWithError("no font");
        DeleteObject(font);
        return;
    }
    std::vector<const fontengine::Glyph*> glyphs;
    int lineWidth = 0;
    for (int i = 0; i < kLineLength; ++i) {
        glyphs.push_back(&engine->glyph(static_cast<unsigned char>(kLine[i])));
        lineWidth += glyphs.back()->advance;
    }
    const int cellHeight = engine->cellHeight();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
    for (auto _ : state) {
        for (int y = kY; y < kY + cellHeight; ++y) {
            std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * kWidth;
            std::fill(row + kX, row + kX + lineWidth, kPaper);
        }
        int pen = kX;
        for (const fontengine::Glyph* glyph : glyphs) {
            for (int gy = 0; gy < glyph->height; ++gy) {
                const int y = kY + glyph->top + gy;
                std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * kWidth;
                const std::uint8_t* coverage =
                    glyph->coverage.data() + static_cast<std::size_t>(gy) * glyph->width;
                for (int gx = 0; gx < glyph->width; ++gx) {
                    if (coverage[gx] != 0) {
                        std::uint32_t& pixel = row[pen + glyph->left + gx];
                        pixel = fontengine::blend_colour(kInk, pixel, coverage[gx]);
                    }
                }
            }
            pen += glyph->advance;
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    DeleteObject(font);
}
BENCHMARK(BM_BlendCachedGlyphs);

}  // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, {{"BM_TextOutLine", "BM_BlendCachedGlyphs", 3.0}});
}
