// qkHwnd::setPixel on surfaces of every supported depth: which bytes change,
// which bits of the value land where, and that nothing outside the surface is hit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qk_hwnd.h"
#include "stdio_capture.h"

namespace {

constexpr int kWidth = 5;  // odd, so 1- and 3-byte rows carry padding
constexpr int kHeight = 4;
// Every byte starts as this guard, so any byte setPixel should not touch but does shows up as a
// difference.
constexpr Uint8 kGuard = 0xAB;
// Each depth keeps only the value's low bytes: one byte gives 0xD4, three bytes give D4 C3 B2 from
// the lowest address up.
constexpr unsigned int kValue = 0xA1B2C3D4u;

struct DepthCase {
    int bitsPerPixel;
    Uint32 rMask, gMask, bMask;
    std::vector<Uint8> expectedBytes;  // what kValue leaves in memory, lowest address first
};

// Lets gtest print a parameter as its depth instead of dumping the struct's bytes.
void PrintTo(const DepthCase& depth, std::ostream* out) {
    *out << depth.bitsPerPixel << "-bit surface";
}

// The 2- and 4-byte cases store native words, so the expected bytes follow the
// machine's order; the 3-byte case is defined byte by byte.
std::vector<Uint8> native_bytes(Uint32 value, int count) {
    // Copying the low 16 bits or the whole word gives the bytes in host order, which is how a
    // native store lays them out; only counts 2 and 4 are passed.
    std::vector<Uint8> bytes(static_cast<size_t>(count));
    if (count == 2) {
        const Uint16 word = static_cast<Uint16>(value);
        std::memcpy(bytes.data(), &word, 2);
    } else {
        std::memcpy(bytes.data(), &value, 4);
    }
    return bytes;
}

// Both 24-bit rows expect the same bytes although their masks are swapped: the three low bytes of
// the value are stored in order whatever the channel layout.
std::vector<DepthCase> depth_cases() {
    return {
        {8, 0, 0, 0, {0xD4}},
        {16, 0xF800, 0x07E0, 0x001F, native_bytes(kValue, 2)},
        {24, 0x0000FF, 0x00FF00, 0xFF0000, {0xD4, 0xC3, 0xB2}},
        {24, 0xFF0000, 0x00FF00, 0x0000FF, {0xD4, 0xC3, 0xB2}},
        {32, 0x00FF0000, 0x0000FF00, 0x000000FF, native_bytes(kValue, 4)},
    };
}

class SetPixelTest : public ::testing::TestWithParam<DepthCase> {
  protected:
    void SetUp() override {
        const DepthCase& depth = GetParam();
        surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, depth.bitsPerPixel,
                                        depth.rMask, depth.gMask, depth.bMask, 0);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        // Ties the table to the surface SDL made, so a mismatched row fails here rather than as a
        // confusing byte difference.
        ASSERT_EQ(surface_->format->BytesPerPixel, depth.expectedBytes.size());
        ASSERT_FALSE(SDL_MUSTLOCK(surface_));
        std::memset(surface_->pixels, kGuard, memory_size());
    }
    void TearDown() override { SDL_FreeSurface(surface_); }

    // The pitch counts each row's padding, so the guard check also covers bytes between rows.
    size_t memory_size() const { return static_cast<size_t>(surface_->pitch) * kHeight; }
    const Uint8* bytes() const { return static_cast<const Uint8*>(surface_->pixels); }

    // Every byte of the pixel memory, padding included, must still be the
    // guard, except the pixels listed.
    void expect_only_written(const std::vector<std::pair<int, int>>& written) {
        // Builds the wanted memory as all guard bytes plus the expected bytes at each listed
        // pixel, then compares it with the real memory byte by byte.
        const std::vector<Uint8>& expected = GetParam().expectedBytes;
        std::vector<Uint8> wanted(bytes(), bytes() + memory_size());
        std::fill(wanted.begin(), wanted.end(), kGuard);
        for (const auto& [x, y] : written) {
            // Row start plus pixel offset: for a 24-bit surface with a pitch of 16, pixel (2, 1)
            // starts at 16 + 2 * 3 = 22.
            const size_t at = static_cast<size_t>(y * surface_->pitch) + x * expected.size();
            std::copy(expected.begin(), expected.end(), wanted.begin() + static_cast<long>(at));
        }
        const std::vector<Uint8> actual(bytes(), bytes() + memory_size());
        for (size_t i = 0; i < actual.size(); ++i) {
            ASSERT_EQ(actual[i], wanted[i]) << "byte " << i << " (pitch " << surface_->pitch << ")";
        }
    }

    SDL_Surface* surface_ = nullptr;
};

TEST_P(SetPixelTest, WritesTheValueInTheSurfaceDepthAtItsPosition) {
    qkHwnd::setPixel(surface_, 2, 1, kValue);
    qkHwnd::setPixel(surface_, 0, 0, kValue);
    // The last pixel of the last row sits right before any row padding and the end of the memory,
    // so a spill past it is caught.
    qkHwnd::setPixel(surface_, kWidth - 1, kHeight - 1, kValue);
    expect_only_written({{2, 1}, {0, 0}, {kWidth - 1, kHeight - 1}});
}

TEST_P(SetPixelTest, PositionsOutsideTheSurfaceWriteNothing) {
    // Just past each edge, both negative, and far out; (kWidth, kHeight - 1) lies right after the
    // last pixel of the last row, so only a check of x against the width keeps it out.
    const std::pair<int, int> outside[] = {{-1, 0},
                                           {kWidth, 0},
                                           {0, -1},
                                           {0, kHeight},
                                           {kWidth, kHeight - 1},
                                           {-5, -5},
                                           {kWidth + 1000, kHeight + 1000}};
    for (const auto& [x, y] : outside) {
        qkHwnd::setPixel(surface_, x, y, kValue);
    }
    expect_only_written({});
}

TEST_P(SetPixelTest, UnknownDepthReportsOncePerPixelAndWritesNothing) {
    const Uint8 realDepth = surface_->format->BytesPerPixel;
    // No branch handles 5 bytes per pixel, so each call takes the unknown-depth path.
    surface_->format->BytesPerPixel = 5;
    StdioCapture error(stderr);
    qkHwnd::setPixel(surface_, 1, 1, kValue);
    qkHwnd::setPixel(surface_, 2, 2, kValue);
    const std::string text = error.finish();
    // The real depth goes back before any check, so the surface is freed with the format it was
    // created with.
    surface_->format->BytesPerPixel = realDepth;
    EXPECT_EQ(text, "Error: Unknown bitdepth!\nError: Unknown bitdepth!\n");
    expect_only_written({});
}

// The index is part of each name, so the two 24-bit cases get distinct names such as Bits24_2 and
// Bits24_3.
INSTANTIATE_TEST_SUITE_P(AllDepths, SetPixelTest, ::testing::ValuesIn(depth_cases()),
                         [](const ::testing::TestParamInfo<DepthCase>& param) {
                             return "Bits" + std::to_string(param.param.bitsPerPixel) + "_" +
                                    std::to_string(param.index);
                         });

}  // namespace
