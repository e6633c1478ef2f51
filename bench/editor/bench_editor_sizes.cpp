// The editor with a huge font against the start font: opening a 250 x 250 font
// until the main window's first paint, and the resident memory that leaves, each
// against the same for a 20 x 25 font; and undoing a change of a whole 250 x 250
// glyph against the repaint that undo causes.
//
// Every font is written with the same kind of picture in every glyph: ink in short
// runs down each column, so painting meets many colour changes, as with a real
// font, rather than one block of one colour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "editor_app.h"
#include "editor_globals.h"
#include "main_window_internal.h"
#include "ratio_main.h"
#include "scratch_folder.h"
#include "winapi_testing.h"

namespace {

namespace wt = winapi_testing;

constexpr int kInk = 0x00204080;

std::string font_path(int width, int height) {
    static testsupport::ScratchFolder folder("qkf_bench_sizes_");
    const std::string path =
        folder.path() + "/" + std::to_string(width) + "x" + std::to_string(height) + ".qkf";
    if (access(path.c_str(), F_OK) == 0) {
        return path;
    }
    qkFont font;
    zero(&font);
    init_font(&font, width, height, 0);
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                font.glyphs[c][x][y] = ((x / 3 + y / 4 + c) % 3 == 0) ? kInk : 0;
            }
        }
    }
    write_font(&font, path.c_str());
    free_font(&font);
    return path;
}

void open_editor(const std::string& path) {
    prepare_document(path.c_str());
    create_windows(GetModuleHandleA(nullptr));
    wt::run_until_idle();
}

void close_editor() {
    for (HWND* window :
         {&convertWindow, &optionsWindow, &newFontWindow, &aboutWindow, &mainWindow}) {
        DestroyWindow(*window);
        *window = nullptr;
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    release_resources();
}

bool painted_glyph(int x, int y) {
    const Rect cell = editorState.cellRect(GridCell{x, y});
    return wt::client_pixels(mainWindow).at(cell.left, cell.top) ==
           static_cast<COLORREF>(editorState.font.glyphs[editorState.currentGlyph][x][y]);
}

// Start-up with the font named on the command line, until the main window has
// painted, then the end of the program (not timed).
void BM_OpenUntilFirstPaint(benchmark::State& state) {
    wt::use_headless_display();
    const int side = static_cast<int>(state.range(0));
    const std::string path = side == 20 ? font_path(20, 25) : font_path(side, side);
    for (auto _ : state) {
        open_editor(path);
        state.PauseTiming();
        const bool shown = painted_glyph(editorState.font.width - 1, editorState.font.height - 1);
        close_editor();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the last cell was not painted");
            break;
        }
    }
}
BENCHMARK(BM_OpenUntilFirstPaint)->Arg(20)->Arg(250)->Unit(benchmark::kMillisecond);

long resident_bytes() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
        resident = 0;
    }
    std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE);
}

constexpr char kChildFlag[] = "--resident-after-opening";

// In a fresh process (this program run again with kChildFlag and the font's path):
// open the font, paint it, and print the resident bytes.
int report_resident_after_opening(const char* path) {
    wt::use_headless_display();
    open_editor(path);
    const long bytes = painted_glyph(0, 0) ? resident_bytes() : 0;
    std::printf("%ld\n", bytes);
    return bytes > 0 ? 0 : 1;
}

// The resident memory of a fresh process that opened the font and painted it,
// reported as the "time" of each iteration (1 ms per MB), so the same ratio check
// compares it. A new program, not a fork: a fork would carry this one's memory.
void BM_ResidentAfterOpening(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string path = side == 20 ? font_path(20, 25) : font_path(side, side);
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string command =
        std::string(self, length > 0 ? static_cast<std::size_t>(length) : 0) + " " + kChildFlag +
        " '" + path + "'";
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        long bytes = 0;
        if (child == nullptr || std::fscanf(child, "%ld", &bytes) != 1 || pclose(child) != 0 ||
            bytes <= 0) {
            state.SkipWithError("the child did not report its memory");
            break;
        }
        state.SetIterationTime(static_cast<double>(bytes) * 1e-9);
        state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_ResidentAfterOpening)
    ->Arg(20)
    ->Arg(250)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Undo of a whole-glyph change of the 250 x 250 font, with the repaint it asks for;
// redo (not timed) makes the change again for the next round.
void BM_UndoWholeGlyph(benchmark::State& state) {
    wt::use_headless_display();
    open_editor(font_path(250, 250));
    SendMessageA(mainWindow, WM_COMMAND, kInvertGlyphCommand, 0);
    UpdateWindow(mainWindow);
    for (auto _ : state) {
        SendMessageA(mainWindow, WM_COMMAND, kUndoCommand, 0);
        UpdateWindow(mainWindow);
        state.PauseTiming();
        SendMessageA(mainWindow, WM_COMMAND, kRedoCommand, 0);
        UpdateWindow(mainWindow);
        state.ResumeTiming();
    }
    if (!painted_glyph(249, 249)) {
        state.SkipWithError("the grid does not show the glyph");
    }
    close_editor();
}
BENCHMARK(BM_UndoWholeGlyph)->Unit(benchmark::kMillisecond);

// The baseline: the same repaint of the grid without the undo.
void BM_RepaintWholeGlyph(benchmark::State& state) {
    wt::use_headless_display();
    open_editor(font_path(250, 250));
    for (auto _ : state) {
        invalidate_grid(mainWindow);
        UpdateWindow(mainWindow);
    }
    close_editor();
}
BENCHMARK(BM_RepaintWholeGlyph)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kChildFlag) {
        return report_resident_after_opening(argv[2]);
    }
    return run_ratio_benchmarks(
        argc, argv,
        {{"BM_OpenUntilFirstPaint/250", "BM_OpenUntilFirstPaint/20", 4.0},
         {"BM_ResidentAfterOpening/250/iterations:3/manual_time",
          "BM_ResidentAfterOpening/20/iterations:3/manual_time", 4.0},
         {"BM_UndoWholeGlyph", "BM_RepaintWholeGlyph", 2.0}});
}
