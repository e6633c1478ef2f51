// Export and import of a 250 x 250 font through BDF and the PNG sheet, each the
// way qkf does it (read the input file, convert, write the output atomically),
// against read_font plus write_font of the same font in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_files.h"
#include "ratio_main.h"

namespace {

using benchfiles::files;
using benchfiles::Format;

constexpr double kMaxRatio = 2.0;

void BM_ReadWriteQkf(benchmark::State& state) {
    for (auto _ : state)
        benchfiles::read_write_qkf();
}

void BM_ExportBdf(benchmark::State& state) {
    for (auto _ : state)
        benchfiles::export_as(Format::kBdf, files().path("output.bdf"));
}
void BM_ExportPng(benchmark::State& state) {
    for (auto _ : state)
        benchfiles::export_as(Format::kPng, files().path("output.png"));
}
void BM_ImportBdf(benchmark::State& state) {
    for (auto _ : state)
        benchfiles::import_as(Format::kBdf, files().path("input.bdf"), files().path("from_bdf.qkf"));
}
void BM_ImportPng(benchmark::State& state) {
    for (auto _ : state)
        benchfiles::import_as(Format::kPng, files().path("input.png"), files().path("from_png.qkf"));
}

BENCHMARK(BM_ReadWriteQkf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv,
                                {{"BM_ExportBdf", "BM_ReadWriteQkf", kMaxRatio},
                                 {"BM_ExportPng", "BM_ReadWriteQkf", kMaxRatio},
                                 {"BM_ImportBdf", "BM_ReadWriteQkf", kMaxRatio},
                                 {"BM_ImportPng", "BM_ReadWriteQkf", kMaxRatio}});
}
