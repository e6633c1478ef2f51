// What a C header needs of one column of values: the characters put_hex
// writes for them all (to size the file first), and whether any differs from
// the transparent value (the ink widths). The largest fonts have millions of
// values, so both go 4 at a time where SSE2 is there; both ways give the same
// answer.
#pragma once

#include <cstdint>

#include "text_buffer.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QKF_HEX_SCAN_SSE2 1
#endif

namespace qkf {

struct ColumnScan {
    std::uint64_t characters = 0;
    bool ink = false;
};

inline ColumnScan scan_column_scalar(const int* values, int count, int transparent) {
    ColumnScan scan;
    for (int y = 0; y < count; ++y) {
        scan.characters +=
            static_cast<std::uint64_t>(hex_length_branchless(static_cast<std::uint32_t>(values[y])));
        scan.ink |= values[y] != transparent;
    }
    return scan;
}

#if QKF_HEX_SCAN_SSE2
// A value's length is 1, plus 1 when it is not zero, plus one for each power
// of 16 from 1 to 16^7 it reaches: "0", "0x1" to "0xF", "0x10"... SSE2 has
// only signed comparisons, so values and limits are compared with their top
// bit flipped.
inline ColumnScan scan_column(const int* values, int count, int transparent) {
    const __m128i flip = _mm_set1_epi32(INT32_MIN);
    const __m128i clear = _mm_set1_epi32(transparent);
    // The largest value of each length from 3 to 9, flipped. Named one by one:
    // in an array the compiler would keep them in memory.
    const __m128i limit1 = _mm_set1_epi32(0x0000000F ^ INT32_MIN);
    const __m128i limit2 = _mm_set1_epi32(0x000000FF ^ INT32_MIN);
    const __m128i limit3 = _mm_set1_epi32(0x00000FFF ^ INT32_MIN);
    const __m128i limit4 = _mm_set1_epi32(0x0000FFFF ^ INT32_MIN);
    const __m128i limit5 = _mm_set1_epi32(0x000FFFFF ^ INT32_MIN);
    const __m128i limit6 = _mm_set1_epi32(0x00FFFFFF ^ INT32_MIN);
    const __m128i limit7 = _mm_set1_epi32(0x0FFFFFFF ^ INT32_MIN);
    __m128i lengths = _mm_setzero_si128();  // minus the sum of the comparisons
    __m128i same = _mm_set1_epi32(-1);
    int y = 0;
    for (; y + 4 <= count; y += 4) {
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + y));
        same = _mm_and_si128(same, _mm_cmpeq_epi32(value, clear));
        const __m128i flipped = _mm_xor_si128(value, flip);
        const __m128i nonZero = _mm_cmpgt_epi32(flipped, flip);
        const __m128i low = _mm_add_epi32(_mm_add_epi32(nonZero, nonZero),
                                          _mm_add_epi32(_mm_cmpgt_epi32(flipped, limit1),
                                                        _mm_cmpgt_epi32(flipped, limit2)));
        const __m128i middle = _mm_add_epi32(_mm_cmpgt_epi32(flipped, limit3),
                                             _mm_cmpgt_epi32(flipped, limit4));
        const __m128i high = _mm_add_epi32(
            _mm_cmpgt_epi32(flipped, limit5),
            _mm_add_epi32(_mm_cmpgt_epi32(flipped, limit6), _mm_cmpgt_epi32(flipped, limit7)));
        lengths = _mm_add_epi32(lengths, _mm_add_epi32(low, _mm_add_epi32(middle, high)));
    }
    alignas(16) std::int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), lengths);
    ColumnScan scan = scan_column_scalar(values + y, count - y, transparent);
    scan.characters += static_cast<std::uint64_t>(y) -
                       static_cast<std::uint64_t>(static_cast<std::int64_t>(lanes[0]) + lanes[1] +
                                                  lanes[2] + lanes[3]);
    scan.ink |= _mm_movemask_epi8(same) != 0xFFFF;
    return scan;
}

inline bool column_has_ink(const int* values, int count, int transparent) {
    const __m128i clear = _mm_set1_epi32(transparent);
    __m128i same = _mm_set1_epi32(-1);
    int y = 0;
    for (; y + 4 <= count; y += 4) {
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + y));
        same = _mm_and_si128(same, _mm_cmpeq_epi32(value, clear));
    }
    return _mm_movemask_epi8(same) != 0xFFFF || scan_column_scalar(values + y, count - y, transparent).ink;
}
#else
inline ColumnScan scan_column(const int* values, int count, int transparent) {
    return scan_column_scalar(values, count, transparent);
}
inline bool column_has_ink(const int* values, int count, int transparent) {
    return scan_column_scalar(values, count, transparent).ink;
}
#endif

}  // namespace qkf
