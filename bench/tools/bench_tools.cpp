// Export and import of a 250 x 250 font through BDF and the PNG sheet, each the
// way qkf does it (read the input file, convert, write the output atomically),
// against read_font plus write_font of the same font in the same run. The PSF
// and Windows font paths and the C header are measured in processor time (a
// disk flush would hide what they cost): each against read_font plus
// write_font, the C header against the BDF export of the same font, and the C
// header's peak memory against the size of the text it makes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "counting_allocator.h"
#include "font_formats.h"
#include "input_file.h"
#include "output_file.h"
#include "qkf_file.h"
#include "qkfont.h"
#include "ratio_main.h"

namespace {

constexpr int kSide = kMaxFontSide;
constexpr double kMaxRatio = 2.0;
// The C header may hold at most this multiple of its text at its peak.
constexpr double kMaxHeaderMemoryRatio = 1.5;

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "bench_tools: %s\n", what.c_str());
    std::exit(1);
}

// A scratch folder with the font as .qkf, BDF and PNG sheet, removed at exit.
// The glyphs look like a font's: strokes in one colour with an antialiased
// edge on a transparent background.
class BenchFiles {
  public:
    BenchFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qkf_bench_tools_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            die("cannot create a scratch folder");
        folder_ = pattern;
        qkFont font;
        zero(&font);
        init_font(&font, kSide, kSide, 0);
        for (int c = 0; c < kStoredGlyphs; ++c) {
            for (int x = 0; x < kSide; ++x) {
                for (int y = 0; y < kSide; ++y) {
                    const int stroke = (x * (c % 7 + 1) + y * (c % 5 + 2)) % 97;
                    font.glyphs[c][x][y] = stroke < 20 ? 0x00FFFFFF : stroke < 23 ? 0x00808080 : 0;
                }
            }
        }
        std::string error;
        if (!qkf::write_qkf(&font, path("input.qkf"), &error))
            die(error);
        std::string png;
        if (!qkf::export_png_sheet(font, &png, &error))
            die(error);
        std::string psf, fnt, fon;
        if (!qkf::export_psf(font, false, &psf, &error) ||
            !qkf::export_winfnt(font, {}, &fnt, &error) || !qkf::export_fon(font, {}, &fon, &error))
            die(error);
        if (!qkf::write_outputs({{path("input.bdf"), qkf::export_bdf(font, {})},
                                 {path("input.png"), png},
                                 {path("input.psf"), psf},
                                 {path("input.fnt"), fnt},
                                 {path("input.fon"), fon}},
                                &error)) {
            die(error);
        }
        free_font(&font);
    }
    ~BenchFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;

    std::string path(const char* name) const { return (folder_ / name).string(); }

  private:
    std::filesystem::path folder_;
};

BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

void BM_ReadWriteQkf(benchmark::State& state) {
    const std::string input = files().path("input.qkf");
    const std::string output = files().path("output.qkf");
    for (auto _ : state) {
        qkFont font;
        zero(&font);
        read_font(&font, input.c_str());
        if (!write_font(&font, output.c_str()))
            die("cannot write " + output);
        free_font(&font);
    }
}

// What `qkf export` and `qkf import` do for one format: read the input file,
// convert, write the output atomically.
enum class Format { kBdf, kPng, kCHeader, kPsf, kWinFnt, kFon };

std::string exported(const qkFont& font, Format format) {
    std::string bytes;
    std::string error;
    bool made = true;
    switch (format) {
        case Format::kBdf:
            return qkf::export_bdf(font, {});
        case Format::kPng:
            made = qkf::export_png_sheet(font, &bytes, &error);
            break;
        case Format::kCHeader:
            return qkf::export_c_header(font, {});
        case Format::kPsf:
            made = qkf::export_psf(font, false, &bytes, &error);
            break;
        case Format::kWinFnt:
            made = qkf::export_winfnt(font, {}, &bytes, &error);
            break;
        case Format::kFon:
            made = qkf::export_fon(font, {}, &bytes, &error);
            break;
    }
    if (!made)
        die(error);
    return bytes;
}

void export_as(Format format, const std::string& output) {
    qkFont font;
    zero(&font);
    std::string error;
    if (!qkf::load_qkf(files().path("input.qkf"), &font, &error))
        die(error);
    std::string bytes = exported(font, format);
    free_font(&font);
    if (!qkf::write_outputs({{output, std::move(bytes)}}, &error))
        die(error);
}

void import_as(Format format, const std::string& input, const std::string& output) {
    std::string bytes;
    std::string error;
    if (!qkf::read_whole_file(input, &bytes, &error))
        die(error);
    qkFont font;
    zero(&font);
    qkf::FormatError formatError;
    bool read = false;
    switch (format) {
        case Format::kBdf:
            read = qkf::import_bdf(bytes, {}, &font, &formatError);
            break;
        case Format::kPng:
            read = qkf::import_png_sheet(bytes, &font, &formatError);
            break;
        case Format::kPsf:
            read = qkf::import_psf(bytes, {}, &font, &formatError);
            break;
        case Format::kWinFnt:
            read = qkf::import_winfnt(bytes, {}, &font, &formatError);
            break;
        default:
            read = qkf::import_fon(bytes, {}, &font, &formatError);
            break;
    }
    if (!read)
        die(formatError.where + ": " + formatError.message);
    if (!qkf::write_qkf(&font, output, &error))
        die(error);
    free_font(&font);
}

void BM_ExportBdf(benchmark::State& state) {
    for (auto _ : state)
        export_as(Format::kBdf, files().path("output.bdf"));
}
void BM_ExportPng(benchmark::State& state) {
    for (auto _ : state)
        export_as(Format::kPng, files().path("output.png"));
}
void BM_ImportBdf(benchmark::State& state) {
    for (auto _ : state)
        import_as(Format::kBdf, files().path("input.bdf"), files().path("from_bdf.qkf"));
}
void BM_ImportPng(benchmark::State& state) {
    for (auto _ : state)
        import_as(Format::kPng, files().path("input.png"), files().path("from_png.qkf"));
}

// Processor time of the process, in seconds.
double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `work` once an iteration and reports the processor time it took.
template <typename Work>
void in_cpu_time(benchmark::State& state, Work work) {
    for (auto _ : state) {
        const double start = cpu_seconds();
        work();
        state.SetIterationTime(cpu_seconds() - start);
    }
}

void BM_ReadWriteQkfCpu(benchmark::State& state) {
    const std::string input = files().path("input.qkf");
    const std::string output = files().path("output.qkf");
    in_cpu_time(state, [&] {
        qkFont font;
        zero(&font);
        read_font(&font, input.c_str());
        if (!write_font(&font, output.c_str()))
            die("cannot write " + output);
        free_font(&font);
    });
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

// Peak bytes the C header export holds beyond the loaded font, over the
// size of the text it makes.
double header_memory_ratio() {
    qkFont font;
    zero(&font);
    std::string error;
    if (!qkf::load_qkf(files().path("input.qkf"), &font, &error))
        die(error);
    const std::size_t before = counting_allocator::live_bytes();
    counting_allocator::reset_peak();
    std::size_t size = 0;
    {
        const std::string header = qkf::export_c_header(font, {});
        size = header.size();
    }
    const std::size_t peak = counting_allocator::peak_bytes() - before;
    free_font(&font);
    return size == 0 ? 0.0 : static_cast<double>(peak) / static_cast<double>(size);
}

BENCHMARK(BM_ReadWriteQkf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPng)->Unit(benchmark::kMillisecond);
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
        {{"BM_ExportBdf", "BM_ReadWriteQkf", kMaxRatio},
         {"BM_ExportPng", "BM_ReadWriteQkf", kMaxRatio},
         {"BM_ImportBdf", "BM_ReadWriteQkf", kMaxRatio},
         {"BM_ImportPng", "BM_ReadWriteQkf", kMaxRatio},
         {"BM_ExportCHeaderCpu" + manual, "BM_ExportBdfCpu" + manual, kMaxRatio},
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
