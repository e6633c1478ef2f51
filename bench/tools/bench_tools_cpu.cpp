// The PSF and Windows font exports and imports of a 250 x 250 font, each the
// way qkf does it, against read_font plus write_font of the same font, and
// the C header export (about ten times the BDF's bytes, written to its file as
// it is made) against the BDF export, all in processor time (a disk flush
// would hide what they cost); and the C header's peak memory against the size
// of the file it makes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_files.h"
#include "counting_allocator.h"
#include "ratio_main.h"

namespace {

using benchfiles::die;
using benchfiles::files;
using benchfiles::Format;
using benchfiles::export_as;
using benchfiles::import_as;
using benchfiles::in_cpu_time;

constexpr double kMaxRatio = 2.0;
// The C header export may hold at most this multiple of its file's size at its
// peak beyond the loaded font.
constexpr double kMaxHeaderMemoryRatio = 1.5;

void BM_ReadWriteQkfCpu(benchmark::State& state) {
    in_cpu_time(state, [] { benchfiles::read_write_qkf(); });
}
void BM_ExportBdfCpu(benchmark::State& state) {
    in_cpu_time(state, [] { export_as(Format::kBdf, files().path("output.bdf")); });
}
void BM_ExportCHeaderCpu(benchmark::State& state) {
    in_cpu_time(state, [] { export_as(Format::kCHeader, files().path("output.h")); });
}
void BM_ExportPsfCpu(benchmark::State& state) {
    in_cpu_time(state, [] { export_as(Format::kPsf, files().path("output.psf")); });
}
void BM_ExportWinFntCpu(benchmark::State& state) {
    in_cpu_time(state, [] { export_as(Format::kWinFnt, files().path("output.fnt")); });
}
void BM_ExportFonCpu(benchmark::State& state) {
    in_cpu_time(state, [] { export_as(Format::kFon, files().path("output.fon")); });
}
void BM_ImportPsfCpu(benchmark::State& state) {
    in_cpu_time(state, [] {
        import_as(Format::kPsf, files().path("input.psf"), files().path("from_psf.qkf"));
    });
}
void BM_ImportWinFntCpu(benchmark::State& state) {
    in_cpu_time(state, [] {
        import_as(Format::kWinFnt, files().path("input.fnt"), files().path("from_fnt.qkf"));
    });
}
void BM_ImportFonCpu(benchmark::State& state) {
    in_cpu_time(state, [] {
        import_as(Format::kFon, files().path("input.fon"), files().path("from_fon.qkf"));
    });
}

// Peak bytes the C header export, as qkf writes it, holds beyond the loaded
// font, over the size of the file it makes.
double header_memory_ratio() {
    qkFont font;
    zero(&font);
    std::string error;
    if (!qkf::load_qkf(files().path("input.qkf"), &font, &error))
        die(error);
    const std::string output = files().path("memory.h");
    const std::size_t before = counting_allocator::live_bytes();
    counting_allocator::reset_peak();
    benchfiles::write_c_header(font, output);
    const std::size_t peak = counting_allocator::peak_bytes() - before;
    free_font(&font);
    std::error_code ignored;
    const std::uintmax_t size = std::filesystem::file_size(output, ignored);
    return size == 0 || size == static_cast<std::uintmax_t>(-1)
               ? 0.0
               : static_cast<double>(peak) / static_cast<double>(size);
}

BENCHMARK(BM_ReadWriteQkfCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportBdfCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportCHeaderCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportPsfCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportWinFntCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExportFonCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImportPsfCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImportWinFntCpu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ImportFonCpu)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Freed memory is kept for the next iteration, as in the font core's
    // benchmark: the ratios then measure the work, not the page faults of
    // fresh memory, whose cost differs wildly between machines.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    const std::string manual = "/manual_time";
    int status = run_ratio_benchmarks(
        argc, argv,
        {{"BM_ExportCHeaderCpu" + manual, "BM_ExportBdfCpu" + manual, kMaxRatio},
         {"BM_ExportPsfCpu" + manual, "BM_ReadWriteQkfCpu" + manual, kMaxRatio},
         {"BM_ExportWinFntCpu" + manual, "BM_ReadWriteQkfCpu" + manual, kMaxRatio},
         {"BM_ExportFonCpu" + manual, "BM_ReadWriteQkfCpu" + manual, kMaxRatio},
         {"BM_ImportPsfCpu" + manual, "BM_ReadWriteQkfCpu" + manual, kMaxRatio},
         {"BM_ImportWinFntCpu" + manual, "BM_ReadWriteQkfCpu" + manual, kMaxRatio},
         {"BM_ImportFonCpu" + manual, "BM_ReadWriteQkfCpu" + manual, kMaxRatio}});
    const double ratio = header_memory_ratio();
    const bool memoryMet = ratio > 0.0 && ratio <= kMaxHeaderMemoryRatio;
    std::printf("memory C header export peak / its size = %.3f (target <= %.2f): %s\n", ratio,
                kMaxHeaderMemoryRatio, memoryMet ? "met" : "MISSED");
    return memoryMet ? status : 1;
}
