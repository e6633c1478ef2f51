// Speed of TextOutA drawing a 60-character line with a cached font on a memory DC,
// against a baseline that does strictly less: the cells filled first, as an
// opaque TextOutA does, then each glyph's pixels stored from an image already
// blended onto the paper before timing. It leaves out the blending, the glyph
// look-up and everything GDI does around the drawing, so TextOutA cannot beat it.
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

// A glyph's image blended onto the paper, and where it goes.
struct BlendedGlyph {
    fontengine::Glyph glyph;
    std::vector<std::uint32_t> pixels;  // valid where the coverage is not 0
};

void BM_StoreBlendedGlyphs(benchmark::State& state) {
    HFONT font = make_font();
    fontengine::Font* engine = winapi::font_engine_of(font);
    if (engine == nullptr) {
        state.SkipWithError("no font");
        DeleteObject(font);
        return;
    }
    std::vector<BlendedGlyph> glyphs;
    int lineWidth = 0;
    for (int i = 0; i < kLineLength; ++i) {
        const fontengine::Glyph& glyph = engine->glyph(static_cast<unsigned char>(kLine[i]));
        BlendedGlyph blended{glyph, {}};
        for (const std::uint8_t coverage : glyph.coverage)
            blended.pixels.push_back(fontengine::blend_colour(kInk, kPaper, coverage));
        glyphs.push_back(std::move(blended));
        lineWidth += glyph.advance;
    }
    const int cellHeight = engine->cellHeight();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
    for (auto _ : state) {
        for (int y = kY; y < kY + cellHeight; ++y) {
            std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * kWidth;
            std::fill(row + kX, row + kX + lineWidth, kPaper);
        }
        int pen = kX;
        for (const BlendedGlyph& blended : glyphs) {
            const fontengine::Glyph& glyph = blended.glyph;
            for (int gy = 0; gy < glyph.height; ++gy) {
                std::uint32_t* row =
                    pixels.data() + static_cast<std::size_t>(kY + glyph.top + gy) * kWidth;
                const std::size_t start = static_cast<std::size_t>(gy) * glyph.width;
                for (int gx = 0; gx < glyph.width; ++gx) {
                    if (glyph.coverage[start + gx] != 0)
                        row[pen + glyph.left + gx] = blended.pixels[start + gx];
                }
            }
            pen += glyph.advance;
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    DeleteObject(font);
}
BENCHMARK(BM_StoreBlendedGlyphs);

}  // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, {{"BM_TextOutLine", "BM_StoreBlendedGlyphs", 3.0}});
}
