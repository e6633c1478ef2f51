// Speed of reading and writing a font against bulk file I/O of the same bytes,
// for the demo's 20 x 25 font (254 KB) and the largest, 250 x 250 (32 MB of
// pixels), and the reader's peak memory on the largest.
// - The read baseline is one fread of the whole file into a fresh buffer: it
//   leaves out checking the header, allocating 128 glyphs, and filling slot 127.
// - The write baseline is the writer's own durable protocol (the checks of the
//   target and its folder, a locked temporary file beside the target, fsync,
//   rename over the target, fsync of the folder) with the whole file in one
//   write call: it leaves out checking the record and gathering the glyphs.
// Every target is timed by the thread's processor clock: writing waits for the
// disk, and by the wall clock that wait (the same on both sides) would hide
// what the writer itself costs. The durable save of the largest font is also
// timed by the wall clock against the same protocol, as a user waits for it.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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

constexpr int kLargeSide = kMaxFontSide;
constexpr int kDemoWidth = 20;
constexpr int kDemoHeight = 25;
constexpr double kLargePixelBytes = 128.0 * kLargeSide * kLargeSide * sizeof(int);
// Reading may hold at most this multiple of the pixel data at its peak.
constexpr double kMaxReadMemoryRatio = 1.2;
constexpr double kMaxTimeRatio = 1.3;

// A scratch folder with a font file of one size, removed at exit.
class BenchFiles {
  public:
    BenchFiles(int width, int height) : width_(width), height_(height) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qkf_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("bench_fontcore: cannot create a scratch folder");
            std::exit(1);
        }
        folder_ = pattern;
        zero(&font_);
        init_font(&font_, width, height, 0);
        for (int c = 0; c < kGlyphSlots; ++c) {
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < height; ++y) {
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
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    std::filesystem::path folder_;
    qkFont font_;
    std::size_t input_size_ = 0;
};

BenchFiles& demo_files() {
    static BenchFiles instance(kDemoWidth, kDemoHeight);
    return instance;
}
BenchFiles& large_files() {
    static BenchFiles instance(kLargeSide, kLargeSide);
    return instance;
}

// Bytes held at the peak of one read_font of the largest font into an empty record.
std::size_t read_peak_bytes() {
    const std::string path = large_files().input();
    qkFont font;
    zero(&font);
    const std::size_t before = counting_allocator::live_bytes();
    counting_allocator::reset_peak();
    read_font(&font, path.c_str());
    const std::size_t peak = counting_allocator::peak_bytes() - before;
    const bool complete = font.width == kLargeSide && font.glyphs[127] != nullptr;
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

void BM_ReadBaseline(benchmark::State& state, BenchFiles& files) {
    const std::string path = files.input();
    const std::size_t size = files.input_size();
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

void BM_ReadFont(benchmark::State& state, BenchFiles& files) {
    if (&files == &large_files()) {
        const double peak = static_cast<double>(read_peak_bytes());
        state.counters["peak_bytes"] = peak;
        state.counters["peak_per_pixel_byte"] = peak / kLargePixelBytes;
    }
    qkFont font;
    zero(&font);
    const std::string path = files.input();
    for (auto _ : state) {
        const double start = thread_seconds();
        read_font(&font, path.c_str());
        state.SetIterationTime(thread_seconds() - start);
        benchmark::DoNotOptimize(font.glyphs[127]);
    }
    const bool complete = font.width == files.width() && font.height == files.height();
    free_font(&font);
    if (!complete) {
        state.SkipWithError("read_font did not read the font");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.input_size()));
}

// The folder a path lies in, for making its rename durable.
std::string folder_of(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// The steps the writer's policy takes before it writes, with nothing decided on
// their answers: the target looked at without and through a link, whether it may
// be written, the folder's file system, a pass over the folder for leftover
// temporaries, and the temporary locked and given the target's permissions.
bool check_as_the_writer_does(const std::string& path, int temporary) {
    struct stat seen {};
    lstat(path.c_str(), &seen);
    stat(path.c_str(), &seen);
    access(path.c_str(), W_OK);
    const std::string folder = folder_of(path);
    struct statfs system {};
    statfs(folder.c_str(), &system);
    if (DIR* listing = opendir(folder.c_str())) {
        while (readdir(listing) != nullptr) {
        }
        closedir(listing);
    }
    statfs(folder.c_str(), &system);
    const int lock = dup(temporary);
    const bool locked = lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) == 0;
    fstat(temporary, &seen);
    fchmod(temporary, 0644);
    if (lock >= 0) {
        close(lock);
    }
    return locked;
}

// The writer's durable replacement, its checks included, done with one write of
// the whole file.
bool replace_durably(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    bool ok = check_as_the_writer_does(path, descriptor) &&
              write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              fsync(descriptor) == 0;
    ok = close(descriptor) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    const int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

// Runs `once` every iteration; by the processor clock unless the benchmark
// is registered for the wall clock. False from `once` ends the run.
template <typename Work>
void run_writes(benchmark::State& state, const char* failure, Work once) {
    for (auto _ : state) {
        const double start = thread_seconds();
        const bool ok = once();
        state.SetIterationTime(thread_seconds() - start);
        if (!ok) {
            state.SkipWithError(failure);
            break;
        }
    }
}

void BM_WriteBaseline(benchmark::State& state, BenchFiles& files) {
    const std::string path = files.output("baseline.qkf");
    const std::vector<unsigned char> bytes(files.input_size(), 0x5A);
    run_writes(state, "baseline write failed", [&] { return replace_durably(path, bytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteFont(benchmark::State& state, BenchFiles& files) {
    const std::string path = files.output("written.qkf");
    run_writes(state, "write_font failed", [&] { return write_font(files.font(), path.c_str()); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.input_size()));
}

// Each side of a ratio runs the same number of iterations: under load a short
// run is more likely to slip between interruptions, which would favour it.
// A small font is read and written many times, so that one measurement is
// long enough for the clock.
struct SizeCase {
    const char* name;
    BenchFiles& (*files)();
    benchmark::IterationCount reads;
    benchmark::IterationCount writes;
};

const SizeCase kSizes[] = {
    {"20x25", demo_files, 2000, 30},
    {"250x250", large_files, 10, 3},
};

using Measure = void (*)(benchmark::State&, BenchFiles&);

enum class Clock { kProcessor, kWall };

std::string register_one(const char* name, const SizeCase& size, Measure measure,
                         benchmark::IterationCount iterations, Clock clock) {
    const std::string full =
        std::string(name) + "/" + size.name + (clock == Clock::kWall ? "/wall" : "");
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
        full.c_str(),
        [measure, files = size.files](benchmark::State& state) { measure(state, files()); });
    registered->Unit(benchmark::kMillisecond)->Iterations(iterations);
    if (clock == Clock::kProcessor) {
        registered->UseManualTime();
    } else {
        registered->UseRealTime();
    }
    return full + "/iterations:" + std::to_string(iterations) +
           (clock == Clock::kProcessor ? "/manual_time" : "/real_time");
}

std::vector<RatioTarget> register_benchmarks() {
    std::vector<RatioTarget> targets;
    for (const SizeCase& size : kSizes) {
        const std::string readBaseline =
            register_one("BM_ReadBaseline", size, BM_ReadBaseline, size.reads, Clock::kProcessor);
        const std::string read =
            register_one("BM_ReadFont", size, BM_ReadFont, size.reads, Clock::kProcessor);
        const std::string writeBaseline = register_one("BM_WriteBaseline", size, BM_WriteBaseline,
                                                       size.writes, Clock::kProcessor);
        const std::string written =
            register_one("BM_WriteFont", size, BM_WriteFont, size.writes, Clock::kProcessor);
        targets.push_back({read, readBaseline, kMaxTimeRatio});
        targets.push_back({written, writeBaseline, kMaxTimeRatio});
    }
    const SizeCase& largest = kSizes[1];
    const std::string wallBaseline =
        register_one("BM_WriteBaseline", largest, BM_WriteBaseline, largest.writes, Clock::kWall);
    const std::string wallWritten =
        register_one("BM_WriteFont", largest, BM_WriteFont, largest.writes, Clock::kWall);
    targets.push_back({wallWritten, wallBaseline, kMaxTimeRatio});
    return targets;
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
    const std::vector<RatioTarget> targets = register_benchmarks();
    int status =
        run_ratio_benchmarks(static_cast<int>(arguments.size()), arguments.data(), targets);

    const double ratio = static_cast<double>(read_peak_bytes()) / kLargePixelBytes;
    const bool memoryMet = ratio > 0.0 && ratio <= kMaxReadMemoryRatio;
    std::printf("memory read_font peak / pixel data = %.3f (target <= %.2f): %s\n", ratio,
                kMaxReadMemoryRatio, memoryMet ? "met" : "MISSED");
    if (!memoryMet) {
        status = 1;
    }
    return status;
}
