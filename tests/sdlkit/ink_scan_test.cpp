// The ink masks behind the text printer: every implementation the target has
// must give exactly the mask of a one-value-at-a-time comparison, and a short
// run must never be read past its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <vector>

#include "ink_scan_internal.h"

namespace {

using MaskFunction = std::uint32_t (*)(const int*, int);

// Pairs a label for SCOPED_TRACE with a mask function that takes one step of values and the
// transparent value and returns a bit for each differing position.
struct Implementation {
    const char* name;
    MaskFunction mask;
};

std::vector<Implementation> implementations() {
    // The dispatch entry is always tested; the SSE2 and vector versions join only when their build
    // flags are set, so every built variant meets the same expectations.
    std::vector<Implementation> all = {{"dispatch", ink_scan::ink_mask16}};
#if QKF_INK_SCAN_SSE2
    all.push_back({"sse2", ink_scan::ink_mask16_sse2});
#endif
#if QKF_INK_SCAN_VECTOR
    all.push_back({"vector", ink_scan::ink_mask16_vector});
#endif
    return all;
}

// Reference mask: bit k is set when values[k] differs from transparent, e.g. {5, 0, 0, 5} with
// transparent 0 gives 0b1001 = 9.
std::uint32_t expected_mask(const int* values, int count, int transparent) {
    std::uint32_t mask = 0;
    for (int k = 0; k < count; ++k) {
        if (values[k] != transparent) {
            mask |= 1u << k;
        }
    }
    return mask;
}

// Transparent values and values that differ from them in one bit only, the
// top bits included.
const int kTransparents[] = {0, -1, INT_MIN, INT_MAX, 0x00123456, static_cast<int>(0x80FF00FFu)};
// Bits at both ends of the low byte, on each side of the byte boundaries at 8 and 24, and the sign
// bit, so every byte and the top bit must take part in the comparison.
const int kFlipBits[] = {0, 1, 7, 8, 23, 24, 30, 31};

TEST(InkScanTest, EverySingleInkPositionAndBitIsFound) {
    for (const Implementation& implementation : implementations()) {
        SCOPED_TRACE(implementation.name);
        for (const int transparent : kTransparents) {
            for (const int bit : kFlipBits) {
                // Exactly one value differs from the transparent value, so the mask must be the
                // single bit of its position.
                for (int position = 0; position < ink_scan::kStep; ++position) {
                    int values[ink_scan::kStep];
                    for (int& value : values) {
                        value = transparent;
                    }
                    // Flipped in unsigned arithmetic so bit 31 can be toggled too, then converted
                    // back to int.
                    values[position] =
                        static_cast<int>(static_cast<unsigned>(transparent) ^ (1u << bit));
                    ASSERT_EQ(implementation.mask(values, transparent), 1u << position)
                        << "transparent " << transparent << " bit " << bit << " at " << position;
                }
            }
        }
    }
}

TEST(InkScanTest, MixedRunsGiveTheScalarMask) {
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // A fixed-seed linear congruential step that wraps modulo 2^32, so every run sees the same
        // sequence.
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (const Implementation& implementation : implementations()) {
        SCOPED_TRACE(implementation.name);
        for (int round = 0; round < 2000; ++round) {
            const int transparent = kTransparents[round % 6];
            int values[ink_scan::kStep];
            for (int& value : values) {
                // About half transparent, the rest near it or anything at all.
                const std::uint32_t pick = next();
                // An even pick gives the transparent value; an odd pick divisible by 3 (e.g. 9)
                // gives a fresh random value; any other odd pick (e.g. 7) flips one random bit.
                value = pick % 2 == 0   ? transparent
                        : pick % 3 == 0 ? static_cast<int>(next())
                                        : transparent ^ static_cast<int>(1u << (next() % 32));
            }
            // Checked against both the local reference and the library's scalar version, so the
            // scalar version is held to the same mask.
            ASSERT_EQ(implementation.mask(values, transparent),
                      expected_mask(values, ink_scan::kStep, transparent));
            ASSERT_EQ(implementation.mask(values, transparent),
                      ink_scan::ink_mask16_scalar(values, transparent));
        }
    }
}

TEST(InkScanTest, ShortRunIsReadOnlyUpToItsEnd) {
    // Each run ends exactly at the end of its own allocation, so a read past
    // it is caught by the address sanitizer; the mask has no bit beyond it.
    for (int count = 0; count <= ink_scan::kStep; ++count) {
        // count runs from 0 to kStep inclusive; with count 0 the function must read nothing at
        // all.
        std::unique_ptr<int[]> run(new int[static_cast<std::size_t>(count)]);
        for (int k = 0; k < count; ++k) {
            // Every third value is ink, e.g. count 4 gives 7, 0, 0, 7 and the mask 0b1001.
            run[static_cast<std::size_t>(k)] = k % 3 == 0 ? 7 : 0;
        }
        const std::uint32_t mask = ink_scan::ink_mask_of_first(run.get(), count, 0);
        EXPECT_EQ(mask, expected_mask(run.get(), count, 0)) << count;
        EXPECT_EQ(mask >> count, 0u) << count;
    }
}

TEST(InkScanTest, PositionsListEveryInkValueInOrder) {
    // Runs around a step and a 64-step block, ending exactly at their
    // allocation (the sanitizers catch a read past it); ink sparse, dense,
    // none, and only in the last value.
    const int counts[] = {0, 1, 15, 16, 17, 500, 1023, 1024, 1025, 3600, 62500};
    for (const int count : counts) {
        for (int pattern = 0; pattern < 4; ++pattern) {
            std::unique_ptr<int[]> run(new int[static_cast<std::size_t>(count)]);
            std::vector<std::uint16_t> expected;
            for (int k = 0; k < count; ++k) {
                // Pattern 0 is sparse, about one value in 13; 1 is dense, four in five; 2 has no
                // ink; 3 inks only the last value.
                const bool ink = pattern == 0   ? (k * 7919) % 13 == 0
                                 : pattern == 1 ? k % 5 != 2
                                 : pattern == 2 ? false
                                                : k == count - 1;
                // Ink alternates between 5 and INT_MIN against a transparent -1, so ink with the
                // sign bit set must be found too.
                run[static_cast<std::size_t>(k)] = ink ? (k % 2 == 0 ? 5 : INT_MIN) : -1;
                if (ink) {
                    expected.push_back(static_cast<std::uint16_t>(k));
                }
            }
            // kPositionSlack extra entries leave room the function may write past the found count;
            // only the first found entries are compared.
            std::vector<std::uint16_t> positions(static_cast<std::size_t>(count) +
                                                 ink_scan::kPositionSlack);
            const int found = ink_scan::ink_positions(run.get(), count, -1, positions.data());
            positions.resize(static_cast<std::size_t>(found));
            EXPECT_EQ(positions, expected) << count << " values, pattern " << pattern;
        }
    }
}

using BlockFunction = std::uint64_t (*)(const int*, int, int, std::uint32_t*, ink_scan::InkBits*);

// Pairs a label with a block scan that writes one mask per 16 values, returns a bit for each such
// step that has any ink, and fills InkBits.
struct BlockImplementation {
    const char* name;
    BlockFunction scan;
};

std::vector<BlockImplementation> block_implementations() {
    std::vector<BlockImplementation> all = {{"dispatch", ink_scan::block_masks},
                                            {"portable", ink_scan::block_masks_portable}};
#if QKF_INK_SCAN_SSE2
    all.push_back({"sse2", ink_scan::block_masks_sse2});
#endif
#if QKF_INK_SCAN_AVX2
    // AVX2 needs both the build flag and a run-time check, since the test may run on a processor
    // without it.
    if (__builtin_cpu_supports("avx2")) {
        all.push_back({"avx2", ink_scan::block_masks_avx2});
    }
#endif
    return all;
}

TEST(InkScanTest, EveryBlockScanGivesTheMasksAndTellsOneValue) {
    // Blocks of every length class (short tail, whole steps, a full block),
    // ending at their allocation; ink in one value, in two values that differ
    // in one high bit only, and none.
    const int counts[] = {1, 9, 16, 25, 33, 500, 1023, 1024};
    for (const int count : counts) {
        for (int pattern = 0; pattern < 3; ++pattern) {
            std::unique_ptr<int[]> run(new int[static_cast<std::size_t>(count)]);
            // One mask per 16 values, rounded up: count 25 needs 2.
            std::vector<std::uint32_t> expected((static_cast<std::size_t>(count) + 15) / 16);
            std::vector<int> inkValues;
            for (int k = 0; k < count; ++k) {
                // (k * 37) % 11 < 4 marks ink; k = 0 gives 0 and is ink, while k = 1 gives 4 and
                // is not.
                const bool ink = pattern != 2 && (k * 37) % 11 < 4;
                // In pattern 1 every third value also gets the sign bit, so the two ink values
                // differ only in the top bit; the transparent value is 7.
                const int value = pattern == 1 && k % 3 == 0 ? 0x7F0000 | INT_MIN : 0x7F0000;
                run[static_cast<std::size_t>(k)] = ink ? value : 7;
                if (ink) {
                    inkValues.push_back(value);
                }
                // Value k lands in bit k % 16 of mask k / 16.
                expected[static_cast<std::size_t>(k / 16)] |= static_cast<std::uint32_t>(ink)
                                                              << (k % 16);
            }
            std::uint64_t expectedInked = 0;
            for (std::size_t step = 0; step < expected.size(); ++step) {
                // Bit step is set when that step's mask has any ink; count 1024 gives 64 steps,
                // filling the whole 64-bit result.
                expectedInked |= static_cast<std::uint64_t>(expected[step] != 0) << step;
            }
            // True when every ink value equals the first one; with count 1 in pattern 1 there is a
            // single ink value, so it is still true.
            const bool oneValue =
                inkValues.empty() ||
                std::count(inkValues.begin(), inkValues.end(), inkValues.front()) ==
                static_cast<std::ptrdiff_t>(inkValues.size());
            for (const BlockImplementation& implementation : block_implementations()) {
                SCOPED_TRACE(implementation.name);
                std::vector<std::uint32_t> masks(expected.size());
                ink_scan::InkBits bits;
                const std::uint64_t inked = implementation.scan(run.get(), count, 7, masks.data(),
                                                                &bits);
                EXPECT_EQ(masks, expected) << count << " values, pattern " << pattern;
                EXPECT_EQ(inked, expectedInked) << count << " values, pattern " << pattern;
                // one_value is checked only when there is ink; with none, its answer is not
                // asserted.
                if (!inkValues.empty()) {
                    EXPECT_EQ(bits.one_value(), oneValue) << count << " values, pattern " << pattern;
                }
            }
        }
    }
}

#if QKF_INK_SCAN_AVX2
TEST(InkScanTest, PlacesScanPicksThePlaceOfEveryInkValueInOrder) {
    // Compiled only with the AVX2 flag, and skipped at run time when the processor lacks the place
    // scan.
    if (!ink_scan::has_place_scan()) {
        GTEST_SKIP() << "this processor has no AVX-512";
    }
    // Runs around a step and a pair of steps, ending exactly at their
    // allocation and at the end of the place table (the sanitizers catch a read
    // past either); ink sparse, dense, none, and only in the last value; in one
    // value and in two.
    const int counts[] = {1, 9, 15, 16, 17, 25, 31, 32, 33, 47, 48, 500, 1025, 3600};
    // Added to every selected place, so the expected places are the table entries shifted by 6.
    const std::int32_t shift = 6;
    for (const int count : counts) {
        std::unique_ptr<std::int32_t[]> places(new std::int32_t[static_cast<std::size_t>(count)]);
        for (int k = 0; k < count; ++k) {
            // Places are not in ascending order, e.g. k = 6 gives 7680 but k = 7 gives 2, so
            // output order must follow the values and farthest must be the maximum, not the last
            // place.
            places[static_cast<std::size_t>(k)] = (k % 7) * 1280 + (k / 7) * 2;
        }
        for (int pattern = 0; pattern < 5; ++pattern) {
            std::unique_ptr<int[]> run(new int[static_cast<std::size_t>(count)]);
            std::vector<std::int32_t> expected;
            // last is the position of the final ink value and farthest the largest shifted place;
            // both stay -1 when there is no ink.
            int last = -1;
            std::int32_t farthest = -1;
            bool oneValue = true;
            for (int k = 0; k < count; ++k) {
                const bool ink = pattern == 0   ? (k * 7919) % 13 == 0
                                 : pattern == 1 ? k % 5 != 2
                                 : pattern == 2 ? false
                                 : pattern == 3 ? k == count - 1
                                                : (k * 37) % 11 < 4;
                const int value = pattern == 4 && k % 3 == 0 ? 0x7F0000 | INT_MIN : 0x7F0000;
                run[static_cast<std::size_t>(k)] = ink ? value : 7;
                if (ink) {
                    const std::int32_t place = places[static_cast<std::size_t>(k)] + shift;
                    expected.push_back(place);
                    // Each ink value is compared with the previous ink value, and that chain means
                    // all ink values are equal.
                    oneValue =
                        oneValue && (last < 0 || run[static_cast<std::size_t>(last)] == value);
                    last = k;
                    farthest = std::max(farthest, place);
                }
            }
            // kPlaceSlack extra entries give room the scan may write past the found count; out is
            // cut to found.count before comparing.
            std::vector<std::int32_t> out(static_cast<std::size_t>(count) + ink_scan::kPlaceSlack);
            ink_scan::InkBits bits;
            const ink_scan::FoundPlaces found = ink_scan::ink_places_avx512(
                run.get(), count, 7, places.get(), shift, out.data(), &bits);
            out.resize(static_cast<std::size_t>(found.count));
            SCOPED_TRACE(::testing::Message() << count << " values, pattern " << pattern);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(found.lastPosition, last);
            EXPECT_EQ(found.farthest, farthest);
            if (!expected.empty()) {
                EXPECT_EQ(bits.one_value(), oneValue);
            }
        }
    }
}
#endif

TEST(InkScanTest, LowestBit) {
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_EQ(ink_scan::lowest_bit(1u << bit), bit);
        // 0xFFFFFFFF << bit has its lowest set bit at bit, so higher set bits must not change the
        // answer.
        EXPECT_EQ(ink_scan::lowest_bit(0xFFFFFFFFu << bit), bit);
    }
    for (int bit = 0; bit < 64; ++bit) {
        // The 64-bit version is checked on single bits at all 64 positions.
        EXPECT_EQ(ink_scan::lowest_bit64(std::uint64_t{1} << bit), bit);
    }
}

}  // namespace
