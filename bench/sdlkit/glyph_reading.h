// The reading floor of the SDL 1.2 printer's benchmark: every value of every
// distinct glyph of a text, compared with the transparent value as fast as the
// processor reads, with nothing stored. The printer keeps nothing between
// calls, so it reads at least this much on each.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qkfont.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QKF_BENCH_AVX2 1
#endif

// The runs of values a printer has to read: each distinct glyph of the
// texts, read whole when its columns lie back to back (as the font core keeps
// them), else column by column.
struct ReadRun {
    const int* values;
    int count;
};

inline std::vector<ReadRun> glyph_runs(const qkFont& font, const std::vector<std::string>& texts) {
    bool used[kGlyphSlots] = {};
    for (const std::string& text : texts) {
        for (const unsigned char code : text) {
            used[code] = code != '\n';
        }
    }
    std::vector<ReadRun> runs;
    for (int code = 0; code < kGlyphSlots; ++code) {
        if (!used[code]) {
            continue;
        }
        int* const* glyph = font.glyphs[code];
        const auto start = reinterpret_cast<std::uintptr_t>(glyph[0]);
        bool backToBack = true;
        for (int i = 1; i < font.width; ++i) {
            backToBack = backToBack &&
                         reinterpret_cast<std::uintptr_t>(glyph[i]) ==
                             start + sizeof(int) * static_cast<std::uintptr_t>(i * font.height);
        }
        if (backToBack) {
            runs.push_back(ReadRun{glyph[0], font.width * font.height});
            continue;
        }
        for (int i = 0; i < font.width; ++i) {
            runs.push_back(ReadRun{glyph[i], font.height});
        }
    }
    return runs;
}

// Whether any of the values differs from `transparent`, eight values a step,
// as fast as this processor reads them.
#if QKF_BENCH_AVX2
__attribute__((target("avx2"))) inline int any_ink_avx2(const int* values, int count,
                                                        int transparent) {
    const __m256i key = _mm256_set1_epi32(transparent);
    __m256i differ = _mm256_setzero_si256();
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + k));
        differ = _mm256_or_si256(differ, _mm256_xor_si256(lanes, key));
    }
    int rest = 0;
    for (; k < count; ++k) {
        rest |= values[k] ^ transparent;
    }
    return static_cast<int>(!_mm256_testz_si256(differ, differ)) | (rest != 0);
}
#endif

inline int any_ink(const int* values, int count, int transparent) {
#if QKF_BENCH_AVX2
    if (__builtin_cpu_supports("avx2")) {
        return any_ink_avx2(values, count, transparent);
    }
#endif
    int differ = 0;
    for (int k = 0; k < count; ++k) {
        differ |= values[k] ^ transparent;
    }
    return static_cast<int>(differ != 0);
}

// Reads every run once; the count of runs with ink.
inline int read_runs(const std::vector<ReadRun>& runs, int transparent) {
    int inked = 0;
    for (const ReadRun& run : runs) {
        inked += any_ink(run.values, run.count, transparent);
    }
    benchmark::DoNotOptimize(inked);
    return inked;
}
