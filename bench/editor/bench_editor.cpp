// A drag stroke of 1000 mouse moves with the left button held across a 40 x 40 font,
// each move handled and painted by the editor's real window procedure on the
// headless display, against a baseline that applies the tool and repaints the
// changed cell's 12 x 12 rectangle straight onto a surface. The moves are sent to
// the window and painted at once, so the time is the editor's handling rather than
// the display's routing of input.
#include <benchmark/benchmark.h>

#include <optional>

#include "core/surface.h"
#include "editor_app.h"
#include "editor_globals.h"
#include "gdi/gdi_internal.h"
#include "main_window_internal.h"
#include "ratio_main.h"
#include "winapi_testing.h"

namespace {

namespace wt = winapi_testing;

constexpr int kSide = 40;
constexpr int kMoves = 1000;
constexpr COLORREF kStrokeColours[2] = {RGB(255, 0, 0), RGB(0, 0, 255)};

// The centre of the cell a move visits: row after row across the grid.
POINT move_target(int move) {
    const int x = move % kSide;
    const int y = move / kSide;
    return POINT{15 + 10 * x, 25 + 10 * y};
}

void BM_DragStrokeThroughWindow(benchmark::State& state) {
    wt::use_headless_display();
    prepare_document("");
    init_font(&editorState.font, kSide, kSide, 0);
    create_windows(GetModuleHandleA(nullptr));
    wt::run_until_idle();
    const POINT start{5, 5};  // beside the grid: the press itself paints nothing
    wt::mouse_move(mainWindow, start.x, start.y);
    wt::mouse_down(mainWindow, start.x, start.y);
    wt::run_until_idle();

    int stroke = 0;
    for (auto _ : state) {
        const COLORREF colour = kStrokeColours[stroke++ % 2];
        editorState.currentColour = static_cast<int>(colour);
        for (int move = 0; move < kMoves; ++move) {
            const POINT p = move_target(move);
            SendMessageA(mainWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            UpdateWindow(mainWindow);
        }
    }
    const POINT last = move_target(kMoves - 1);
    if (wt::client_pixels(mainWindow).at(last.x, last.y) !=
        static_cast<COLORREF>(editorState.currentColour)) {
        state.SkipWithError("the stroke did not reach the window");
    }
    wt::mouse_up(mainWindow, 5, 5);
    wt::run_until_idle();
    DestroyWindow(mainWindow);
    for (HWND window : {aboutWindow, newFontWindow, optionsWindow, convertWindow}) {
        DestroyWindow(window);
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    release_resources();
}
BENCHMARK(BM_DragStrokeThroughWindow)->Unit(benchmark::kMillisecond);

// The same stroke with the window system left out: applyTool, then the cells that
// reach into its 12 x 12 rectangle composed off-screen and that rectangle copied
// to a window-sized surface.
void BM_ApplyToolAndRepaintDirectly(benchmark::State& state) {
    EditorState document;
    init_font(&document.font, kSide, kSide, 0);
    const WindowSize size = document.mainWindowSize();
    winapi::Surface window(size.width, size.height, 0);
    HDC windowDc = winapi::gdi_create_surface_dc(&window, POINT{0, 0},
                                                 RECT{0, 0, size.width, size.height}, nullptr);
    const Rect area = document.gridArea();
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP block = CreateCompatibleBitmap(windowDc, area.right, area.bottom);
    HGDIOBJ oldBitmap = SelectObject(memory, block);
    HBRUSH face = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));

    int stroke = 0;
    for (auto _ : state) {
        document.currentColour = static_cast<int>(kStrokeColours[stroke++ % 2]);
        for (int move = 0; move < kMoves; ++move) {
            const POINT p = move_target(move);
            const std::optional<Rect> changed = document.applyTool(p.x, p.y);
            if (!changed) {
                continue;
            }
            const RECT r{changed->left, changed->top, changed->right, changed->bottom};
            FillRect(memory, &r, face);
            const int column = move % kSide;
            const int row = move / kSide;
            for (int x = std::max(0, column - 1); x <= std::min(kSide - 1, column + 1); ++x) {
                for (int y = std::max(0, row - 1); y <= std::min(kSide - 1, row + 1); ++y) {
                    const Rect cell = document.cellRect(GridCell{x, y});
                    const COLORREF colour =
                        static_cast<COLORREF>(document.font.glyphs[document.currentGlyph][x][y]);
                    draw_solid_rect(memory, RECT{cell.left, cell.top, cell.right, cell.bottom},
                                    colour, colour);
                }
            }
            BitBlt(windowDc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left,
                   r.top, SRCCOPY);
        }
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    const POINT last = move_target(kMoves - 1);
    if (window.at(last.x, last.y) != static_cast<COLORREF>(document.currentColour)) {
        state.SkipWithError("the baseline did not reach the surface");
    }
    SelectObject(memory, oldBitmap);
    DeleteObject(block);
    DeleteDC(memory);
    winapi::gdi_delete_surface_dc(windowDc);
    free_font(&document.font);
}
BENCHMARK(BM_ApplyToolAndRepaintDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(
        argc, argv, {{"BM_DragStrokeThroughWindow", "BM_ApplyToolAndRepaintDirectly", 3.0}});
}
