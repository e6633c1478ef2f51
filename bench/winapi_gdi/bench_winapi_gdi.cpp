// Speed of one full repaint of a 40 x 40 glyph grid painted the editor's way (two
// objects made, selected, drawn with and deleted per cell, then one BitBlt to the
// window), against the least any painter of that design does: the same 1600 squares
// stored straight into an off-screen block, and the block copied row by row to the
// window. What the baseline leaves out is the layer's own work per call (handles made,
// checked and freed, selections, the rectangle's clipping), which is what the ratio
// bounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/surface.h"
#include "gdi/gdi_internal.h"
#include "ratio_main.h"
#include "windows.h"

namespace {

constexpr int kCells = 40;
constexpr int kCellSide = 10;
constexpr int kSquareSide = 12;  // a cell with its 2-pixel outline reaching one pixel out
constexpr int kBlockWidth = kCellSide * kCells + 10;
constexpr int kBlockHeight = kCellSide * kCells + 20;
constexpr int kWindowWidth = kBlockWidth + 100;
constexpr int kWindowHeight = kBlockHeight + 50;

// Both sides run as many short repetitions, of which the fastest counts: on a shared
// machine a short run is more likely to pass undisturbed than a long one.
constexpr int kRepetitions = 20;
constexpr double kRepetitionSeconds = 0.01;

COLORREF cell_colour(int x, int y) {
    return static_cast<COLORREF>((x * 0x050301 + y * 0x010507) & 0xFFFFFF);
}

void BM_PaintGridThroughGdi(benchmark::State& state) {
    winapi::Surface window(kWindowWidth, kWindowHeight, 0);
    HDC windowDc = winapi::gdi_create_surface_dc(&window, POINT{0, 0},
                                                 RECT{0, 0, kWindowWidth, kWindowHeight}, nullptr);
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP block = CreateCompatibleBitmap(windowDc, kBlockWidth, kBlockHeight);
    HGDIOBJ oldBitmap = SelectObject(memory, block);
    for (auto _ : state) {
        for (int x = 0; x < kCells; ++x) {
            for (int y = 0; y < kCells; ++y) {
                const COLORREF colour = cell_colour(x, y);
                HBRUSH brush = CreateSolidBrush(colour);
                HPEN pen = CreatePen(PS_SOLID, 2, colour);
                HGDIOBJ oldBrush = SelectObject(memory, brush);
                HGDIOBJ oldPen = SelectObject(memory, pen);
                Rectangle(memory, 10 + 10 * x, 20 + 10 * y, 20 + 10 * x, 30 + 10 * y);
                SelectObject(memory, oldBrush);
                SelectObject(memory, oldPen);
                DeleteObject(brush);
                DeleteObject(pen);
            }
        }
        BitBlt(windowDc, 0, 0, kBlockWidth, kBlockHeight, memory, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    if (window.at(10, 20) != cell_colour(0, 0)) {
        state.SkipWithError("the grid did not reach the window");
    }
    SelectObject(memory, oldBitmap);
    DeleteObject(block);
    DeleteDC(memory);
    winapi::gdi_delete_surface_dc(windowDc);
}
BENCHMARK(BM_PaintGridThroughGdi)->Repetitions(kRepetitions)->MinTime(kRepetitionSeconds);

void BM_StoreGridSquares(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kBlockWidth) * kBlockHeight, 0);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(kWindowWidth) * kWindowHeight, 0);
    for (auto _ : state) {
        for (int x = 0; x < kCells; ++x) {
            for (int y = 0; y < kCells; ++y) {
                const std::uint32_t colour = cell_colour(x, y);
                const int left = 9 + 10 * x;
                const int top = 19 + 10 * y;
                for (int row = top; row < top + kSquareSide; ++row) {
                    std::uint32_t* line =
                        pixels.data() + static_cast<std::size_t>(row) * kBlockWidth + left;
                    std::fill(line, line + kSquareSide, colour);
                }
            }
        }
        for (int row = 0; row < kBlockHeight; ++row) {
            const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(row) * kBlockWidth;
            std::copy(from, from + kBlockWidth,
                      window.data() + static_cast<std::size_t>(row) * kWindowWidth);
        }
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    if (window[static_cast<std::size_t>(20) * kWindowWidth + 10] != cell_colour(0, 0)) {
        state.SkipWithError("the grid did not reach the window");
    }
}
BENCHMARK(BM_StoreGridSquares)->Repetitions(kRepetitions)->MinTime(kRepetitionSeconds);

// The library names a run after its own repetition settings.
std::string run_name(const char* benchmark) {
    char name[128];
    std::snprintf(name, sizeof name, "%s/min_time:%0.3f/repeats:%d", benchmark, kRepetitionSeconds,
                  kRepetitions);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(
        argc, argv, {{run_name("BM_PaintGridThroughGdi"), run_name("BM_StoreGridSquares"), 3.0}});
}
