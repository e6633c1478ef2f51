// Export and import of a 250 x 250 font through BDF and the PNG sheet, each the
// way qkf does it (read the input file, convert, write the output atomically),
// against read_font plus write_font of the same font in the same run.
// Every side is timed by the processor clock, with its files on a memory file
// system where there is one (bench_files.h): a durable save waits for the
// disk, and by the wall clock that wait (the same on both sides) would hide
// most of what the conversions cost. The wall-clock cost of the save itself is
// measured in bench_fontcore.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_files.h"
#include "ratio_main.h"

namespace {

using benchfiles::export_as;
using benchfiles::files;
using benchfiles::Format;
using benchfiles::import_as;
using benchfiles::in_cpu_time;

constexpr double kMaxRatio = 2.0;

void BM_ReadWriteQkf(benchmark::State& state) {
    in_cpu_time(state, [] { benchfiles::read_write_qkf(); });
}
void BM_ExportBdf(benchmark::State& state) {
    in_cpu_time(state, [] { export_as(Format::kBdf, files().path("output.bdf")); });
}
void BM_ExportPng(benchmark::State& state) {
    in_cpu_time(state, [] { export_as(Format::kPng, files().path("output.png")); });
}
void BM_ImportBdf(benchmark::State& state) {
    in_cpu_time(state, [] {
        import_as(Format::kBdf, files().path("input.bdf"), files().path("from_bdf.qkf"));
    });
}
void BM_ImportPng(benchmark::State& state) {
    in_cpu_time(state, [] {
        import_as(Format::kPng, files().path("input.png"), files().path("from_png.qkf"));
    });
}

BENCHMARK(BM_ReadWriteQkf)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportBdf)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImportBdf)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImportPng)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Repetitions of each side and the baseline alternate, so that a change in
    // the load of a shared machine hits both alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    const std::string manual = "/manual_time";
    return run_ratio_benchmarks(static_cast<int>(arguments.size()), arguments.data(),
                                {{"BM_ExportBdf" + manual, "BM_ReadWriteQkf" + manual, kMaxRatio},
                                 {"BM_ExportPng" + manual, "BM_ReadWriteQkf" + manual, kMaxRatio},
                                 {"BM_ImportBdf" + manual, "BM_ReadWriteQkf" + manual, kMaxRatio},
                                 {"BM_ImportPng" + manual, "BM_ReadWriteQkf" + manual, kMaxRatio}});
}
