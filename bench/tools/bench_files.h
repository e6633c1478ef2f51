// The 250 x 250 font the tools benchmarks convert, in every format qkf reads,
// and qkf's export and import steps, shared by the benchmark programs.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "font_formats.h"
#include "input_file.h"
#include "output_file.h"
#include "qkf_file.h"
#include "qkfont.h"

namespace benchfiles {

constexpr int kSide = kMaxFontSide;

[[noreturn]] inline void die(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

// Where the scratch folder goes: a memory file system where the machine has one
// (/dev/shm), so that the saves on both sides of a ratio cost their processor
// work and no disk flush, whose cost in the kernel varies from run to run with
// the disk's other traffic; the durable save itself is measured in
// bench_fontcore.
inline std::filesystem::path scratch_base() {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code ignored;
    if (std::filesystem::is_directory(memory, ignored) && access(memory.c_str(), W_OK) == 0)
        return memory;
    return std::filesystem::temp_directory_path();
}

// A scratch folder with the font as .qkf, BDF, PNG sheet, PSF, .fnt and .fon,
// removed at exit.
// The glyphs look like a font's: strokes in one colour with an antialiased
// edge on a transparent background.
class BenchFiles {
  public:
    BenchFiles() {
        std::string pattern = (scratch_base() / "qkf_bench_tools_XXXXXX").string();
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

inline BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

// Processor time of the process, in seconds.
inline double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `work` once an iteration and reports the processor time it took (for
// benchmarks registered with UseManualTime).
template <typename Work>
void in_cpu_time(benchmark::State& state, Work work) {
    for (auto _ : state) {
        const double start = cpu_seconds();
        work();
        state.SetIterationTime(cpu_seconds() - start);
    }
}


// The baseline: read_font and write_font of the same font.
inline void read_write_qkf() {
    const std::string input = files().path("input.qkf");
    const std::string output = files().path("output.qkf");
    qkFont font;
    zero(&font);
    read_font(&font, input.c_str());
    if (!write_font(&font, output.c_str()))
        die("cannot write " + output);
    free_font(&font);
}

// What `qkf export` and `qkf import` do for one format: read the input file,
// convert, write the output atomically.
enum class Format { kBdf, kPng, kCHeader, kPsf, kWinFnt, kFon };

inline std::string exported(const qkFont& font, Format format) {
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
            break;  // see write_c_header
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

// The C header as qkf writes it: to its file as it is made.
inline void write_c_header(const qkFont& font, const std::string& output) {
    qkf::OutputInParts file(output);
    qkf::export_c_header(font, {}, &file);
    std::string error;
    if (!file.finish(&error))
        die(error);
}

inline void export_as(Format format, const std::string& output) {
    qkFont font;
    zero(&font);
    std::string error;
    if (!qkf::load_qkf(files().path("input.qkf"), &font, &error))
        die(error);
    if (format == Format::kCHeader) {
        write_c_header(font, output);
        free_font(&font);
        return;
    }
    std::string bytes = exported(font, format);
    free_font(&font);
    if (!qkf::write_outputs({{output, std::move(bytes)}}, &error))
        die(error);
}

inline void import_as(Format format, const std::string& input, const std::string& output) {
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

}  // namespace benchfiles
