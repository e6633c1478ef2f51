// Finds the ink of a glyph, the values that differ from the font's transparent
// colour, sixteen values per step. Most of a glyph cell is transparent, so the
// text printer's time goes into skipping it; comparing whole runs at once makes
// that skipping cheap and leaves the printer to spend its time on the pixels it
// draws. Private to the SDL kit.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QKF_INK_SCAN_SSE2 1
#endif
#if defined(__GNUC__) || defined(__clang__)
#define QKF_INK_SCAN_VECTOR 1
#endif
// AVX2 is taken only where the processor says it has it, so the build keeps
// its baseline target.
#if QKF_INK_SCAN_SSE2 && QKF_INK_SCAN_VECTOR && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define QKF_INK_SCAN_AVX2 1
#endif

namespace ink_scan {

// Values compared in one step; a mask has one bit for each.
constexpr int kStep = 16;

// The mask of one step: bit k set when values[k] differs from transparent in any
// of its 32 bits. Every implementation gives the same mask; ink_mask16 below
// picks the fastest one the target has.
inline std::uint32_t ink_mask16_scalar(const int* values, int transparent) {
    std::uint32_t mask = 0;
    for (int k = 0; k < kStep; ++k) {
        mask |= static_cast<std::uint32_t>(values[k] != transparent) << k;
    }
    return mask;
}

#if QKF_INK_SCAN_SSE2
inline std::uint32_t ink_mask16_sse2(const int* values, int transparent) {
    const __m128i key = _mm_set1_epi32(transparent);
    const __m128i* in = reinterpret_cast<const __m128i*>(values);
    const __m128i equal0 = _mm_cmpeq_epi32(_mm_loadu_si128(in), key);
    const __m128i equal1 = _mm_cmpeq_epi32(_mm_loadu_si128(in + 1), key);
    const __m128i equal2 = _mm_cmpeq_epi32(_mm_loadu_si128(in + 2), key);
    const __m128i equal3 = _mm_cmpeq_epi32(_mm_loadu_si128(in + 3), key);
    // Each comparison lane is all ones or all zeros, which saturating packs keep
    // as they are, so one byte per value remains, in order.
    const __m128i bytes =
        _mm_packs_epi16(_mm_packs_epi32(equal0, equal1), _mm_packs_epi32(equal2, equal3));
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(bytes)) & 0xFFFFu;
}
#endif

#if QKF_INK_SCAN_VECTOR
// GCC and Clang vector types: on ARM64 these become NEON comparisons and a lane
// reduction, on other targets whatever vector unit they have.
typedef std::int32_t Lanes __attribute__((vector_size(16)));
typedef std::uint32_t LaneBits __attribute__((vector_size(16)));

inline std::uint32_t ink_mask16_vector(const int* values, int transparent) {
    const Lanes key = {transparent, transparent, transparent, transparent};
    LaneBits combined = {0, 0, 0, 0};
    LaneBits bit = {1u, 2u, 4u, 8u};
    for (int quarter = 0; quarter < 4; ++quarter) {
        Lanes lanes;
        std::memcpy(&lanes, values + 4 * quarter, sizeof lanes);
        // A lane that differs compares as all ones.
        combined |= reinterpret_cast<LaneBits>(lanes != key) & bit;
        bit <<= 4;
    }
    return combined[0] | combined[1] | combined[2] | combined[3];
}
#endif

inline std::uint32_t ink_mask16(const int* values, int transparent) {
#if QKF_INK_SCAN_SSE2
    return ink_mask16_sse2(values, transparent);
#elif QKF_INK_SCAN_VECTOR
    return ink_mask16_vector(values, transparent);
#else
    return ink_mask16_scalar(values, transparent);
#endif
}

// The mask of the first `count` values (0 to kStep) and no further: a shorter
// run is compared from a copy padded with the transparent value, so nothing
// past its end is read.
inline std::uint32_t ink_mask_of_first(const int* values, int count, int transparent) {
    if (count >= kStep) {
        return ink_mask16(values, transparent);
    }
    int padded[kStep];
    for (int k = 0; k < kStep; ++k) {
        padded[k] = transparent;
    }
    if (count > 0) {
        std::memcpy(padded, values, static_cast<std::size_t>(count) * sizeof(int));
    }
    return ink_mask16(padded, transparent);
}

// Index of the lowest set bit of a non-zero 64-bit mask.
inline int lowest_bit64(std::uint64_t mask) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(mask);
#else
    int index = 0;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++index;
    }
    return index;
#endif
}

// Index of the lowest set bit of a non-zero mask.
inline int lowest_bit(std::uint32_t mask) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctz(mask);
#else
    int index = 0;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++index;
    }
    return index;
#endif
}

// The positions of the set bits of every byte, lowest first, one byte each,
// and how many there are.
struct BitPositions {
    std::uint64_t positions[256];
    std::uint8_t counts[256];
};

constexpr BitPositions make_bit_positions() {
    BitPositions table{};
    for (int byte = 0; byte < 256; ++byte) {
        int count = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((byte >> bit & 1) != 0) {
                table.positions[byte] |= static_cast<std::uint64_t>(bit) << (8 * count);
                ++count;
            }
        }
        table.counts[byte] = static_cast<std::uint8_t>(count);
    }
    return table;
}

inline constexpr BitPositions kBitPositions = make_bit_positions();

// Room ink_positions needs beyond `count` entries: it writes eight at a time.
constexpr int kPositionSlack = 2 * kStep;

// What the ink values of a run have in common: the OR and the AND of all of
// them. They are equal exactly when every ink value is the same, the usual
// case for a font, which a printer then maps once.
struct InkBits {
    std::uint32_t any = 0;
    std::uint32_t all = ~0u;
    bool one_value() const { return any == all; }
};

// Steps compared before their positions are written out: a block of 64 steps
// has one word saying which of them hold ink.
constexpr int kBlockSteps = 64;

// Fills masks[s] for each step of the first `count` values (at most
// kBlockSteps steps; the last may be short and nothing past `count` is read),
// folds their ink values into `bits`, and returns the word of steps with ink.
inline std::uint64_t block_masks_portable(const int* values, int count, int transparent,
                                          std::uint32_t* masks, InkBits* bits) {
    std::uint64_t inked = 0;
    std::uint32_t any = bits->any;
    std::uint32_t all = bits->all;
    for (int step = 0; step * kStep < count; ++step) {
        const int at = step * kStep;
        const std::uint32_t mask = ink_mask_of_first(values + at, count - at, transparent);
        masks[step] = mask;
        inked |= static_cast<std::uint64_t>(mask != 0) << step;
        for (std::uint32_t ink = mask; ink != 0; ink &= ink - 1u) {
            const auto value = static_cast<std::uint32_t>(values[at + lowest_bit(ink)]);
            any |= value;
            all &= value;
        }
    }
    bits->any = any;
    bits->all = all;
    return inked;
}

// What a vector block scan leaves to finish: the OR and AND of its lanes, and
// the steps it compared whole.
struct VectorPart {
    const std::uint32_t* anyLanes;
    const std::uint32_t* allLanes;
    int lanes;
    int wholeSteps;
};

// Folds a vector scan's lanes into `bits` and scans the short last step the
// portable way; returns the word of steps with ink.
inline std::uint64_t finish_block(const int* values, int count, int transparent,
                                  std::uint32_t* masks, InkBits* bits, const VectorPart& part,
                                  std::uint64_t inked) {
    for (int lane = 0; lane < part.lanes; ++lane) {
        bits->any |= part.anyLanes[lane];
        bits->all &= part.allLanes[lane];
    }
    const int step = part.wholeSteps;
    if (step * kStep < count) {
        inked |= block_masks_portable(values + step * kStep, count - step * kStep, transparent,
                                      masks + step, bits)
                 << step;
    }
    return inked;
}

#if QKF_INK_SCAN_SSE2
// Whole steps by SSE2; a transparent lane adds 0 to the OR and all ones to the
// AND, so only ink changes them.
inline std::uint64_t block_masks_sse2(const int* values, int count, int transparent,
                                      std::uint32_t* masks, InkBits* bits) {
    const __m128i key = _mm_set1_epi32(transparent);
    __m128i any = _mm_setzero_si128();
    __m128i all = _mm_set1_epi32(-1);
    std::uint64_t inked = 0;
    int step = 0;
    for (; (step + 1) * kStep <= count; ++step) {
        const __m128i* in = reinterpret_cast<const __m128i*>(values + step * kStep);
        __m128i equal[4];
        for (int quarter = 0; quarter < 4; ++quarter) {
            const __m128i lanes = _mm_loadu_si128(in + quarter);
            equal[quarter] = _mm_cmpeq_epi32(lanes, key);
            any = _mm_or_si128(any, _mm_andnot_si128(equal[quarter], lanes));
            all = _mm_and_si128(all, _mm_or_si128(equal[quarter], lanes));
        }
        const __m128i packed = _mm_packs_epi16(_mm_packs_epi32(equal[0], equal[1]),
                                               _mm_packs_epi32(equal[2], equal[3]));
        const std::uint32_t mask = ~static_cast<std::uint32_t>(_mm_movemask_epi8(packed)) & 0xFFFFu;
        masks[step] = mask;
        inked |= static_cast<std::uint64_t>(mask != 0) << step;
    }
    std::uint32_t anyLanes[4];
    std::uint32_t allLanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(anyLanes), any);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(allLanes), all);
    return finish_block(values, count, transparent, masks, bits, {anyLanes, allLanes, 4, step},
                        inked);
}
#endif

#if QKF_INK_SCAN_AVX2
// The same with eight values a comparison, for processors that have AVX2; the
// caller asks the processor first.
__attribute__((target("avx2"))) inline std::uint64_t block_masks_avx2(const int* values,
                                                                      int count, int transparent,
                                                                      std::uint32_t* masks,
                                                                      InkBits* bits) {
    const __m256i key = _mm256_set1_epi32(transparent);
    __m256i any = _mm256_setzero_si256();
    __m256i all = _mm256_set1_epi32(-1);
    std::uint64_t inked = 0;
    int step = 0;
    for (; (step + 1) * kStep <= count; ++step) {
        const __m256i* in = reinterpret_cast<const __m256i*>(values + step * kStep);
        const __m256i low = _mm256_loadu_si256(in);
        const __m256i high = _mm256_loadu_si256(in + 1);
        const __m256i equalLow = _mm256_cmpeq_epi32(low, key);
        const __m256i equalHigh = _mm256_cmpeq_epi32(high, key);
        any = _mm256_or_si256(any, _mm256_or_si256(_mm256_andnot_si256(equalLow, low),
                                                   _mm256_andnot_si256(equalHigh, high)));
        all = _mm256_and_si256(all, _mm256_and_si256(_mm256_or_si256(equalLow, low),
                                                     _mm256_or_si256(equalHigh, high)));
        const auto same =
            static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(equalLow))) |
            static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(equalHigh))) << 8;
        const std::uint32_t mask = ~same & 0xFFFFu;
        masks[step] = mask;
        inked |= static_cast<std::uint64_t>(mask != 0) << step;
    }
    std::uint32_t anyLanes[8];
    std::uint32_t allLanes[8];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(anyLanes), any);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(allLanes), all);
    return finish_block(values, count, transparent, masks, bits, {anyLanes, allLanes, 8, step},
                        inked);
}
#endif

// The fastest block scan this processor runs.
inline std::uint64_t block_masks(const int* values, int count, int transparent,
                                 std::uint32_t* masks, InkBits* bits) {
#if QKF_INK_SCAN_AVX2
    if (__builtin_cpu_supports("avx2")) {
        return block_masks_avx2(values, count, transparent, masks, bits);
    }
#endif
#if QKF_INK_SCAN_SSE2
    return block_masks_sse2(values, count, transparent, masks, bits);
#else
    return block_masks_portable(values, count, transparent, masks, bits);
#endif
}

#if QKF_INK_SCAN_AVX2
// What ink_places found in a run: how many ink values, the position of the last
// (-1 when none) and the largest place written (-1 when none).
struct FoundPlaces {
    int count;
    int lastPosition;
    std::int32_t farthest;
};

// Room ink_places needs beyond the run's length: it writes a whole step at a time.
constexpr int kPlaceSlack = kStep;

// Whether this processor runs ink_places_avx512.
inline bool has_place_scan() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("popcnt");
}

// The running state of ink_places_avx512.
struct PlaceFold {
    __m512i any;
    __m512i all;
    __m512i farthest;
    std::int32_t* cursor;
};

// Folds one step's ink into `fold` and writes its places; a step without ink
// writes a step of slack and moves nothing.
__attribute__((target("avx512f,popcnt"))) inline void fold_places(PlaceFold& fold, __mmask16 ink,
                                                                  __m512i lanes,
                                                                  const std::int32_t* places,
                                                                  __m512i moved) {
    fold.any = _mm512_mask_or_epi32(fold.any, ink, fold.any, lanes);
    fold.all = _mm512_mask_and_epi32(fold.all, ink, fold.all, lanes);
    const __m512i placed = _mm512_add_epi32(_mm512_maskz_loadu_epi32(ink, places), moved);
    fold.farthest = _mm512_mask_max_epi32(fold.farthest, ink, fold.farthest, placed);
    _mm512_storeu_si512(fold.cursor, _mm512_maskz_compress_epi32(ink, placed));
    fold.cursor += _mm_popcnt_u32(ink);
}

// Writes places[k] + shift for every k below `count` (at most 65536) whose value
// differs from transparent, in order, and folds the ink values into `bits`: the
// mask of a step picks the step's places straight out of the table, so no list
// of positions is written and read back. Nothing past `count` values or places
// is read; `out` needs room for count + kPlaceSlack entries.
__attribute__((target("avx512f,popcnt"))) inline FoundPlaces ink_places_avx512(
    const int* values, int count, int transparent, const std::int32_t* places, std::int32_t shift,
    std::int32_t* out, InkBits* bits) {
    const __m512i key = _mm512_set1_epi32(transparent);
    const __m512i moved = _mm512_set1_epi32(shift);
    PlaceFold fold{_mm512_setzero_si512(), _mm512_set1_epi32(-1), _mm512_set1_epi32(-1), out};
    // The last step with ink and its mask: the last position is worked out
    // once, at the end.
    int lastAt = 0;
    std::uint32_t lastInk = 0;
    // Two steps a turn, skipped together when neither has ink: glyphs have
    // long transparent stretches, and a jump a pair of steps is foreseen
    // better than one a step. Within a pair both steps are folded, an empty
    // one moving nothing.
    int at = 0;
    for (; count - at >= 2 * kStep; at += 2 * kStep) {
        const __m512i first = _mm512_loadu_si512(values + at);
        const __m512i second = _mm512_loadu_si512(values + at + kStep);
        const __mmask16 firstInk = _mm512_cmpneq_epi32_mask(first, key);
        const __mmask16 secondInk = _mm512_cmpneq_epi32_mask(second, key);
        if ((firstInk | secondInk) == 0) {
            continue;
        }
        fold_places(fold, firstInk, first, places + at, moved);
        fold_places(fold, secondInk, second, places + at + kStep, moved);
        lastAt = secondInk != 0 ? at + kStep : at;
        lastInk = secondInk != 0 ? secondInk : firstInk;
    }
    // The rest, fewer than two steps, loaded under a mask so that nothing past
    // the run or the table is read.
    for (; at < count; at += kStep) {
        const auto room =
            static_cast<__mmask16>(count - at >= kStep ? 0xFFFFu : (1u << (count - at)) - 1u);
        const __m512i lanes = _mm512_maskz_loadu_epi32(room, values + at);
        const __mmask16 ink = _mm512_mask_cmpneq_epi32_mask(room, lanes, key);
        if (ink != 0) {
            fold_places(fold, ink, lanes, places + at, moved);
            lastAt = at;
            lastInk = ink;
        }
    }
    // Folded through memory: GCC's own reduction intrinsics warn of an
    // uninitialised variable inside them.
    std::uint32_t anyLanes[kStep];
    std::uint32_t allLanes[kStep];
    std::int32_t farLanes[kStep];
    _mm512_storeu_si512(anyLanes, fold.any);
    _mm512_storeu_si512(allLanes, fold.all);
    _mm512_storeu_si512(farLanes, fold.farthest);
    FoundPlaces found{static_cast<int>(fold.cursor - out),
                      lastInk != 0 ? lastAt + 31 - __builtin_clz(lastInk) : -1, -1};
    for (int lane = 0; lane < kStep; ++lane) {
        bits->any |= anyLanes[lane];
        bits->all &= allLanes[lane];
        found.farthest = farLanes[lane] > found.farthest ? farLanes[lane] : found.farthest;
    }
    return found;
}
#else
inline bool has_place_scan() {
    return false;
}
#endif

// Writes the index of every value among the first `count` (at most 65536) that
// differs from transparent, in order, returns how many there are, and folds
// their values into `bits` when it is given. Within a step with ink, eight
// indices are written per eight values whatever their ink and the cursor moves
// by the count, so no jump depends on single pixels, which a processor cannot
// foresee. `out` needs room for count + kPositionSlack entries.
inline int ink_positions(const int* values, int count, int transparent, std::uint16_t* out,
                         InkBits* bits = nullptr) {
    std::uint16_t* cursor = out;
    const auto emit = [&cursor](std::uint32_t mask, int base) {
        for (int half = 0; half < 2; ++half) {
            const unsigned byte = mask >> (8 * half) & 0xFFu;
            const std::uint64_t positions = kBitPositions.positions[byte];
            const int first = base + 8 * half;
#if QKF_INK_SCAN_SSE2
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&positions));
            const __m128i wide = _mm_add_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()),
                                               _mm_set1_epi16(static_cast<short>(first)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cursor), wide);
#else
            for (int k = 0; k < 8; ++k) {
                cursor[k] = static_cast<std::uint16_t>(first + (positions >> (8 * k) & 0xFFu));
            }
#endif
            cursor += kBitPositions.counts[byte];
        }
    };
    InkBits unused;
    InkBits* folded = bits != nullptr ? bits : &unused;
    // Blocks of 64 steps: first every step's mask and a word of the steps with
    // any ink, then the positions of those steps only, so the transparent
    // stretches of a large glyph cost their comparisons and nothing more.
    for (int block = 0; block < count; block += kBlockSteps * kStep) {
        std::uint32_t masks[kBlockSteps];
        const int blockValues =
            count - block < kBlockSteps * kStep ? count - block : kBlockSteps * kStep;
        for (std::uint64_t inked = block_masks(values + block, blockValues, transparent, masks,
                                               folded);
             inked != 0; inked &= inked - 1u) {
            const int step = lowest_bit64(inked);
            emit(masks[step], block + step * kStep);
        }
    }
    return static_cast<int>(cursor - out);
}

}  // namespace ink_scan
