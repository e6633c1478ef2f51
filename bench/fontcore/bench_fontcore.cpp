// Speed of reading and writing the largest font (250 x 250, 32 MB of pixels)
// against plain bulk file I/O of the same bytes, and the reader's peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "qkfont.h"
#include "ratio_main.h"

namespace {

constexpr int kSide = kMaxFontSide;
constexpr double kPixelBytes = 128.0 * kSide * kSide * sizeof(int);
// Reading may hold at most this multiple of the pixel data at its peak.
constexpr double kMaxReadMemoryRatio = 1.2;
constexpr double kMaxTimeRatio = 1.5;

// A scratch folder with a full-size font file, removed at exit.
class BenchFiles {
  public:
    BenchFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qkf_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("bench_fontcore: cannot create a scratch folder");
            std::exit(1);
        }
        folder_ = pattern;
        zero(&font_);
        init_font(&font_, kSide, kSide, 0);
        for (int c = 0; c < kGlyphSlots; ++c) {
            for (int x = 0; x < kSide; ++x) {
                for (int y = 0; y < kSide; ++y) {
                    font_.glyphs[c][x][y] = c * 1000003 + x * 257 + y;
                }
            }
        }
        font_.transparent = 0x00FF00FF;
        if (!write_font(&font_, input().c_str())) {
            std::fprintf(stderr, "bench_fontcore: cannot write %s\n", input().c_str());
            std::exit(1);
        }
        input_size_ = static_cast<std::size_t>(std::filesystem::file_size(input()));
    }
    ~BenchFiles() {
        free_font(&font_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;

    std::string input() const { return (folder_ / "input.qkf").string(); }
    std::string output(const char* name) const { return (folder_ / name).string(); }
    std::size_t input_size() const { return input_size_; }
    qkFont* font() { return &font_; }

  private:
    std::filesystem::path folder_;
    qkFont font_;
    std::size_t input_size_ = 0;
};

BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

// Bytes held at the peak of one read_font into an empty record.
std::size_t read_peak_bytes() {
    const std::string path = files().input();
    qkFont font;
    zero(&font);
    const std::size_t before = counting_allocator::live_bytes();
    counting_allocator::reset_peak();
    read_font(&font, path.c_str());
    const std::size_t peak = counting_allocator::peak_bytes() - before;
    const bool complete = font.width == kSide && font.glyphs[127] != nullptr;
    free_font(&font);
    return complete ? peak : 0;
}

// Reading from the page cache is pure processor work, so the read benchmarks
// time it by the thread's own clock: other programs on a shared machine then
// cannot inflate one side of the ratio more than the other.
double thread_seconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reads the whole file into a fresh buffer with one call; false on failure.
bool read_whole_file(const std::string& path, std::size_t size) {
    // The reader has to produce fresh storage too, so the baseline reads into a
    // freshly allocated (and not cleared) buffer.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    const std::size_t got = std::fread(buffer.get(), 1, size, file);
    std::fclose(file);
    benchmark::DoNotOptimize(buffer.get());
    return got == size;
}

void BM_ReadBaseline(benchmark::State& state) {
    const std::string path = files().input();
    const std::size_t size = files().input_size();
    // Untimed, as read_peak_bytes is for the other side: the first pass pays
    // for fresh memory pages.
    read_whole_file(path, size);
    for (auto _ : state) {
        const double start = thread_seconds();
        const bool ok = read_whole_file(path, size);
        state.SetIterationTime(thread_seconds() - start);
        if (!ok) {
            state.SkipWithError("baseline read failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_ReadFont(benchmark::State& state) {
    const double peak = static_cast<double>(read_peak_bytes());
    state.counters["peak_bytes"] = peak;
    state.counters["peak_per_pixel_byte"] = peak / kPixelBytes;
    qkFont font;
    zero(&font);
    const std::string path = files().input();
    for (auto _ : state) {
        const double start = thread_seconds();
        read_font(&font, path.c_str());
        state.SetIterationTime(thread_seconds() - start);
        benchmark::DoNotOptimize(font.glyphs[127]);
    }
    const bool complete = font.width == kSide;
    free_font(&font);
    if (!complete) {
        state.SkipWithError("read_font did not read the font");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().input_size()));
}

void BM_WriteBaseline(benchmark::State& state) {
    const std::string path = files().output("baseline.qkf");
    const std::size_t size = files().input_size();
    std::vector<unsigned char> bytes(size, 0x5A);
    for (auto _ : state) {
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = descriptor >= 0 &&
                        write(descriptor, bytes.data(), size) == static_cast<ssize_t>(size) &&
                        fsync(descriptor) == 0;
        if (descriptor >= 0) {
            close(descriptor);
        }
        if (!ok) {
            state.SkipWithError("baseline write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_WriteFont(benchmark::State& state) {
    const std::string path = files().output("written.qkf");
    for (auto _ : state) {
        if (!write_font(files().font(), path.c_str())) {
            state.SkipWithError("write_font failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().input_size()));
}

// Each side of a ratio runs the same number of iterations: under load a short
// run is more likely to slip between interruptions, which would favour it.
constexpr benchmark::IterationCount kReadIterations = 10;
constexpr benchmark::IterationCount kWriteIterations = 3;

BENCHMARK(BM_ReadBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kReadIterations);
BENCHMARK(BM_ReadFont)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kReadIterations);
// Writing waits for the disk, so it is timed by the wall clock.
BENCHMARK(BM_WriteBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kWriteIterations);
BENCHMARK(BM_WriteFont)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kWriteIterations);

// Full names as the library reports them, for the ratio targets.
std::string read_name(const char* benchmark) {
    return std::string(benchmark) + "/iterations:" + std::to_string(kReadIterations) +
           "/manual_time";
}
std::string write_name(const char* benchmark) {
    return std::string(benchmark) + "/iterations:" + std::to_string(kWriteIterations) +
           "/real_time";
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides keep freed memory for the next iteration instead of handing it
    // back to the system, so the ratios measure reading and writing rather than
    // page faults, whose cost differs wildly between machines. Without this the
    // allocator's adaptive thresholds would favour whichever side happened to
    // allocate in one large block.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // Repetitions of each side and its baseline alternate, so that a change in
    // the load of a shared machine hits both alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int status = run_ratio_benchmarks(
        static_cast<int>(arguments.size()), arguments.data(),
        {{read_name("BM_ReadFont"), read_name("BM_ReadBaseline"), kMaxTimeRatio},
         {write_name("BM_WriteFont"), write_name("BM_WriteBaseline"), kMaxTimeRatio}});

    const double ratio = static_cast<double>(read_peak_bytes()) / kPixelBytes;
    const bool memory_met = ratio > 0.0 && ratio <= kMaxReadMemoryRatio;
    std::printf("memory read_font peak / pixel data = %.3f (target <= %.2f): %s\n", ratio,
                kMaxReadMemoryRatio, memory_met ? "met" : "MISSED");
    if (!memory_met) {
        status = 1;
    }
    return status;
}
