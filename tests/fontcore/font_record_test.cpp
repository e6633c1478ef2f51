// The record functions: zero, init_font, free_font and the colour helpers,
// including what happens when memory runs out.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "font_test_support.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// AddressSanitizer under Clang is detected through __has_feature; when QKF_TEST_UNDER_ASAN is
// defined, the #ifndef further down leaves out the address-space test, because a sanitized process
// reserves far more address space than it uses.
#define QKF_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC marks an AddressSanitizer build with __SANITIZE_ADDRESS__ instead, so both compilers lead to
// the same switch.
#define QKF_TEST_UNDER_ASAN 1
#endif

namespace {

TEST(FontRecordTest, ZeroMakesTheEmptyFont) {
    qkFont font;
    // Filling the record with 0xAB bytes first means zero must set every field and every slot
    // itself, and cannot pass just because the memory already happened to be zero.
    std::memset(static_cast<void*>(&font), 0xAB, sizeof font);
    zero(&font);
    expect_empty(font);
}

TEST(FontRecordTest, InitFontSetsEveryValueAndClearsTransparent) {
    OwnedFont owned;
    // A nonzero transparent colour set beforehand shows that init_font resets it to 0 rather than
    // keeping it.
    owned.font.transparent = 0x123456;
    init_font(&owned.font, 3, 2, 0x7F00FF01);
    expect_allocated(owned.font, 3, 2);
    EXPECT_EQ(owned.font.transparent, 0);
    for (int c = 0; c < kGlyphSlots; ++c) {
        expect_slot_filled(owned.font, c, 0x7F00FF01);
    }
}

TEST(FontRecordTest, InitFontReplacesPreviousGlyphs) {
    // Run under the sanitizers, this also shows the old storage is released.
    OwnedFont owned;
    init_font(&owned.font, 40, 40, 5);
    init_font(&owned.font, 2, 7, -1);
    expect_allocated(owned.font, 2, 7);
    // Slot 127 is the last slot, so this checks that the second call rebuilt the slots at the new
    // 2 x 7 size and filled them with -1, not just the first ones.
    expect_slot_filled(owned.font, 127, -1);
}

struct SizeCase {
    int width;
    int height;
    int expectedWidth;
    int expectedHeight;
};

class InitFontSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Each negative side is clamped to zero: {-1, 5} gives a 0 x 5 font. With width 0 there are no
// columns, so only the slot pointers are checked and the fill loop reads nothing.
TEST_P(InitFontSizeTest, NegativeSizesActAsZero) {
    const SizeCase& size = GetParam();
    OwnedFont owned;
    init_font(&owned.font, size.width, size.height, 9);
    expect_allocated(owned.font, size.expectedWidth, size.expectedHeight);
    EXPECT_EQ(owned.font.transparent, 0);
    for (int c = 0; c < kGlyphSlots; ++c) {
        expect_slot_filled(owned.font, c, 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, InitFontSizeTest,
                         ::testing::Values(SizeCase{0, 0, 0, 0}, SizeCase{0, 5, 0, 5},
                                           SizeCase{4, 0, 4, 0}, SizeCase{-1, 5, 0, 5},
                                           SizeCase{5, -1, 5, 0}, SizeCase{-30, -2, 0, 0}));

TEST(FontRecordTest, FreeFontEmptiesAndMayRunTwice) {
    qkFont font;
    zero(&font);
    init_font(&font, 6, 4, 1);
    // Setting transparent to 77 checks that free_font clears it as well as the glyphs.
    font.transparent = 77;
    free_font(&font);
    expect_empty(font);
    // The second call meets an already empty record and must leave it empty.
    free_font(&font);
    expect_empty(font);
}

struct ColourCase {
    unsigned colour;
    int red;
    int green;
    int blue;
};

class ColourHelperTest : public ::testing::TestWithParam<ColourCase> {};

// Red is the lowest byte, green the next and blue the third, and the top byte is ignored:
// 0x00123456 gives red 0x56, green 0x34 and blue 0x12.
TEST_P(ColourHelperTest, TakesTheColourApart) {
    const ColourCase& colour = GetParam();
    // Converting to int makes colours such as 0xFF000000 negative, so the helpers must not let the
    // sign bit leak into a component.
    const int value = static_cast<int>(colour.colour);
    EXPECT_EQ(getRval(value), colour.red);
    EXPECT_EQ(getGval(value), colour.green);
    EXPECT_EQ(getBval(value), colour.blue);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ColourHelperTest,
    ::testing::Values(ColourCase{0x00123456u, 0x56, 0x34, 0x12}, ColourCase{0xFF000000u, 0, 0, 0},
                      ColourCase{0x7F000000u, 0, 0, 0}, ColourCase{0xFFFFFFFFu, 0xFF, 0xFF, 0xFF},
                      ColourCase{0x80FF0080u, 0x80, 0x00, 0xFF}, ColourCase{0x00000000u, 0, 0, 0}));

#ifndef QKF_TEST_UNDER_ASAN

// Lowers the address-space limit to a little above what the process uses now,
// so that allocating a 250 x 250 font (32 MB) fails part way.
bool limit_address_space(std::size_t headroom) {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    if (!(statm >> pages)) {
        return false;
    }
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0) {
        return false;
    }
    // Only the soft limit is lowered, to the pages in use (the first field of statm) times the
    // page size, plus the headroom.
    limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                     static_cast<rlim_t>(headroom);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

bool is_empty(const qkFont& font) {
    // A bool rather than assertions, because the child reports its result only through its exit
    // code.
    bool empty = font.width == 0 && font.height == 0 && font.transparent == 0;
    for (int c = 0; c < kGlyphSlots; ++c) {
        empty = empty && font.glyphs[c] == nullptr;
    }
    return empty;
}

// Runs in a child process, which alone gets the lowered limit. Exit codes tell
// what went wrong.
[[noreturn]] void allocate_beyond_limit(const char* headerOnlyFile) {
    // 12 MB of headroom cannot hold 250 x 250 x 4 bytes x 128 slots = 32,000,000 bytes, but can
    // hold 100 x 150 x 4 x 128 = 7,680,000.
    constexpr std::size_t kHeadroom = 12 << 20;
    if (!limit_address_space(kHeadroom)) {
        std::_Exit(2);
    }
    qkFont font;
    zero(&font);
    init_font(&font, 250, 250, 7);
    if (!is_empty(font)) {
        std::_Exit(3);
    }
    // The file holds only a header that claims 250 x 250, so reading it needs the same allocation
    // and must fail the same way, leaving the record empty.
    read_font(&font, headerOnlyFile);
    if (!is_empty(font)) {
        std::_Exit(4);
    }
    // What the failed attempts had taken must be back: a font of most of the
    // headroom fits again.
    init_font(&font, 100, 150, 7);
    // The last value of the last slot being 7 shows that the whole allocation and fill completed.
    if (font.width != 100 || font.glyphs[127] == nullptr || font.glyphs[127][99][149] != 7) {
        std::_Exit(5);
    }
    free_font(&font);
    // std::_Exit ends the child without running destructors or atexit handlers.
    std::_Exit(0);
}

class FontAllocationTest : public ScratchFolderTest {};

TEST_F(FontAllocationTest, FailedAllocationLeavesTheEmptyFont) {
    const std::string headerOnly = path_of("huge.qkf");
    write_bytes(headerOnly, qkf_header(kQkfMagic, 250, 250, 3));
    // EXPECT_EXIT runs the function in a child process, so the lowered limit never reaches the
    // other tests.
    EXPECT_EXIT(allocate_beyond_limit(headerOnly.c_str()), ::testing::ExitedWithCode(0), "");
}

#endif

}  // namespace
