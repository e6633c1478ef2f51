// BitBlt and StretchBlt: clipping at every edge, overlapping copies within one DC,
// enlarging by repetition, shrinking by the stretch modes' rules, and mirroring.
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::Legend;
using gdi_test::MemoryCanvas;

constexpr COLORREF kPaper = RGB(255, 255, 255);

// '.' is the paper; each letter its own colour.
const Legend& letters() {
    static const Legend legend = [] {
        Legend l{{'.', kPaper}};
        for (char c = 'a'; c <= 'p'; ++c) {
            const int k = c - 'a' + 1;
            l[c] = RGB(k * 15, 200 - k * 10, k * 7);
        }
        return l;
    }();
    return legend;
}

winapi::Surface picture(const std::vector<std::string>& rows) {
    return gdi_test::surface_from_picture(rows, letters());
}

winapi::Surface values(int width, int height, const std::vector<std::uint32_t>& pixels) {
    winapi::Surface surface(width, height);
    surface.pixels = pixels;
    return surface;
}

struct BitBltCase {
    const char* name;
    int x, y, width, height, sourceX, sourceY;
    std::vector<std::string> expected;  // the destination, which starts as paper
};

void PrintTo(const BitBltCase& c, std::ostream* out) {
    *out << c.name;
}

class BitBltClipping : public ::testing::TestWithParam<BitBltCase> {};

TEST_P(BitBltClipping, CopiesOnlyWhatBothSidesHave) {
    const BitBltCase& c = GetParam();
    MemoryCanvas source(3, 3, kPaper);
    source.load(picture({"abc", "def", "ghi"}));
    MemoryCanvas dest(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()),
                      kPaper);
    EXPECT_TRUE(
        BitBlt(dest.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sourceX, c.sourceY, SRCCOPY));
    EXPECT_TRUE(gdi_test::matches_picture(dest.pixels(), c.expected, letters(),
                                          gdi_test::current_test_name()));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BitBltClipping,
    ::testing::Values(
        BitBltCase{"Inside", 1, 1, 3, 3, 0, 0, {".....", ".abc.", ".def.", ".ghi."}},
        BitBltCase{"PartOfTheSource", 0, 0, 2, 1, 1, 1, {"ef.", "..."}},
        BitBltCase{"NegativeDestination", -1, -1, 3, 3, 0, 0, {"ef..", "hi..", "...."}},
        BitBltCase{"PastRightAndBottom", 2, 1, 3, 3, 0, 0, {"....", "..ab", "..de"}},
        BitBltCase{"NegativeSourceOffset", 0, 0, 3, 3, -1, -1, {"....", ".ab.", ".de.", "...."}},
        BitBltCase{"SourcePastItsEdge", 0, 0, 3, 2, 2, 1, {"f..", "i.."}},
        BitBltCase{"EntirelyOutside", 5, 5, 3, 3, 0, 0, {"...", "..."}},
        BitBltCase{"SourceEntirelyOutside", 0, 0, 3, 3, 3, 0, {"...", "..."}}),
    [](const ::testing::TestParamInfo<BitBltCase>& param) { return param.param.name; });

TEST(BitBlt, OverlappingCopyWithinOneDcDoesNotSmear) {
    const std::vector<std::string> start{"abcd", "efgh", "ijkl", "mnop"};
    MemoryCanvas canvas(4, 4, kPaper);
    canvas.load(picture(start));
    EXPECT_TRUE(BitBlt(canvas.dc(), 1, 1, 3, 3, canvas.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), {"abcd", "eabc", "iefg", "mijk"},
                                          letters(), gdi_test::current_test_name() + "_down"));

    canvas.load(picture(start));
    EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 3, 3, canvas.dc(), 1, 1, SRCCOPY));
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), {"fghd", "jklh", "nopl", "mnop"},
                                          letters(), gdi_test::current_test_name() + "_up"));
}

TEST(BitBlt, NegativeSizesRunBackFromTheCornersWithoutMirroring) {
    MemoryCanvas source(6, 2, kPaper);
    source.load(picture({"abcdef", "ghijkl"}));
    MemoryCanvas dest(8, 3, kPaper);
    EXPECT_TRUE(BitBlt(dest.dc(), 5, 2, -3, -2, source.dc(), 4, 1, SRCCOPY));
    EXPECT_TRUE(gdi_test::matches_picture(dest.pixels(), {"........", "...cde..", "...ijk.."},
                                          letters(), gdi_test::current_test_name()));
}

TEST(BitBlt, OnlyCopyIsOfferedAndEmptySizesFail) {
    MemoryCanvas source(2, 2, RGB(1, 1, 1));
    MemoryCanvas dest(2, 2, kPaper);
    constexpr DWORD kSourcePaint = 0x00EE0086;
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, kSourcePaint));
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 1, 1, kSourcePaint));
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 0, 2, source.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 0, 1, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, 2, 0, source.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), kPaper);
}

struct StretchCase {
    const char* name;
    int mode;
    winapi::Surface source;
    int destX, destY, destWidth, destHeight;
    int sourceX, sourceY, sourceWidth, sourceHeight;
    winapi::Surface expected;  // the destination, which starts as paper
};

void PrintTo(const StretchCase& c, std::ostream* out) {
    *out << c.name;
}

class StretchBltRule : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchBltRule, MapsSourcePixelsOntoTheDestination) {
    const StretchCase& c = GetParam();
    MemoryCanvas source(c.source.width, c.source.height, kPaper);
    source.load(c.source);
    MemoryCanvas dest(c.expected.width, c.expected.height, kPaper);
    if (c.mode != 0) {
        EXPECT_EQ(SetStretchBltMode(dest.dc(), c.mode), BLACKONWHITE);
    }
    EXPECT_TRUE(StretchBlt(dest.dc(), c.destX, c.destY, c.destWidth, c.destHeight, source.dc(),
                           c.sourceX, c.sourceY, c.sourceWidth, c.sourceHeight, SRCCOPY));
    EXPECT_TRUE(gdi_test::same_pixels(dest.pixels(), c.expected, gdi_test::current_test_name(),
                                      &letters()));
}

// Shrinking combines whole values; these make the AND (and OR) visible in every byte.
constexpr std::uint32_t kS0 = 0x00F0F0F0;
constexpr std::uint32_t kS1 = 0x000F0FF0;
constexpr std::uint32_t kS2 = 0x00FFFFFF;
constexpr std::uint32_t kS3 = 0x0000FF00;
constexpr std::uint32_t kS4 = 0x00F00F3C;

INSTANTIATE_TEST_SUITE_P(
    Modes, StretchBltRule,
    ::testing::Values(
        StretchCase{"EnlargeRepeatsPixels", 0, picture({"ab", "cd"}), 0, 0, 4, 6, 0, 0, 2, 2,
                    picture({"aabb", "aabb", "aabb", "ccdd", "ccdd", "ccdd"})},
        StretchCase{"EnlargeOddRatio", 0, picture({"abc"}), 0, 0, 7, 1, 0, 0, 3, 1,
                    picture({"aabbbcc"})},
        StretchCase{"EnlargePartOfTheSource", 0, picture({"abcd", "efgh"}), 1, 0, 4, 2, 1, 1, 2, 1,
                    picture({".ffgg", ".ffgg"})},
        // BLACKONWHITE, the default: each kept pixel is ANDed with those dropped onto it.
        StretchCase{"ShrinkAndsPairs", 0, values(4, 1, {kS0, kS1, kS2, kS3}), 0, 0, 2, 1, 0, 0, 4,
                    1, values(2, 1, {0x000000F0, 0x0000FF00})},
        StretchCase{"ShrinkAndsBlocks", 0, values(2, 2, {kS0, kS2, kS4, kS2}), 0, 0, 1, 1, 0, 0, 2,
                    2, values(1, 1, {0x00F00030})},
        StretchCase{"ShrinkFiveToTwo", 0, values(5, 1, {kS0, kS1, kS2, kS3, kS4}), 0, 0, 2, 1, 0, 0,
                    5, 1, values(2, 1, {kS0 & kS1 & kS2, kS3& kS4})},
        StretchCase{"ShrinkFiveToThree", 0, values(5, 1, {kS0, kS1, kS2, kS3, kS4}), 0, 0, 3, 1, 0,
                    0, 5, 1, values(3, 1, {kS0 & kS1, kS2, kS3& kS4})},
        // Each direction on its own: wider and shorter at once.
        StretchCase{"EnlargeOneWayShrinkTheOther", 0, values(1, 4, {kS0, kS1, kS2, kS3}), 0, 0, 2,
                    2, 0, 0, 1, 4, values(2, 2, {kS0 & kS1, kS0& kS1, kS2& kS3, kS2& kS3})},
        StretchCase{"ColorOnColorDropsPixels", COLORONCOLOR,
                    values(5, 1, {kS0, kS1, kS2, kS3, kS4}), 0, 0, 3, 1, 0, 0, 5, 1,
                    values(3, 1, {kS0, kS2, kS3})},
        StretchCase{"DeleteScansDropsPixels", STRETCH_DELETESCANS,
                    values(5, 1, {kS0, kS1, kS2, kS3, kS4}), 0, 0, 2, 1, 0, 0, 5, 1,
                    values(2, 1, {kS0, kS3})},
        StretchCase{"WhiteOnBlackOrsPixels", WHITEONBLACK, values(4, 1, {kS0, kS1, kS2, kS3}), 0, 0,
                    2, 1, 0, 0, 4, 1, values(2, 1, {kS0 | kS1, kS2 | kS3})},
        // Negative sizes: an extent w < 0 from corner x covers pixels x + w + 1 to x,
        // the corner included; opposite signs mirror.
        StretchCase{"MirrorByNegativeDestinationWidth", 0, picture({"abc"}), 2, 0, -3, 1, 0, 0, 3,
                    1, picture({"cba"})},
        StretchCase{"RotateByNegativeSourceSize", 0, picture({"abc", "def", "ghi"}), 0, 0, 3, 3, 2,
                    2, -3, -3, picture({"ihg", "fed", "cba"})},
        StretchCase{"BothNegativeIsNoMirror", 0, picture({"abc"}), 2, 0, -3, 1, 2, 0, -3, 1,
                    picture({"abc"})},
        StretchCase{"MirroredEnlarge", 0, picture({"ab"}), 3, 0, -4, 1, 0, 0, 2, 1,
                    picture({"bbaa"})},
        StretchCase{"NegativeExtentsIncludeTheirCorner", 0, picture({"abcdef"}), 5, 0, -3, 1, 4, 0,
                    -3, 1, picture({"...cde.."})},
        StretchCase{"NegativeDestinationFromItsCorner", 0, picture({"abcdef"}), 5, 0, -3, 1, 1, 0,
                    3, 1, picture({"...dcb.."})},
        StretchCase{"NegativeSourceFromItsCorner", 0, picture({"abcdef"}), 1, 0, 3, 1, 4, 0, -3, 1,
                    picture({".edc...."})},
        // Destination pixels whose source lies outside the bitmap stay as they were.
        StretchCase{"SourcePartlyOutside", 0, picture({"ab"}), 0, 0, 4, 1, 1, 0, 2, 1,
                    picture({"bb.."})}),
    [](const ::testing::TestParamInfo<StretchCase>& param) { return param.param.name; });

// Which source rows and columns each destination pixel takes with the default mode.
// The rule: a source pixel belongs to the destination pixel holding its centre
// (shrinking, all of them ANDed), a stretched destination pixel shows the source
// pixel under its centre, and a centre exactly on a boundary belongs to the lower
// pixel. Expected groups are derived from that rule by hand: "0+1 2" means
// destination pixel 0 combines source pixels 0 and 1, destination pixel 1 shows 2.
struct CentreCase {
    int sourceCount;
    int destCount;
    const char* groups;
};

std::string groups_seen(const std::vector<COLORREF>& pixels) {
    std::string seen;
    for (const COLORREF pixel : pixels) {
        std::string group;
        for (int bit = 0; bit < 24; ++bit) {
            if ((pixel & (1u << bit)) == 0) {
                group += (group.empty() ? "" : "+") + std::to_string(bit);
            }
        }
        seen += (seen.empty() ? "" : " ") + group;
    }
    return seen;
}

TEST(StretchBlt, EachDestinationPixelTakesTheSourcePixelsCentredOnIt) {
    const CentreCase cases[] = {
        {3, 7, "0 0 1 1 1 2 2"},
        {2, 5, "0 0 0 1 1"},             // centre of pixel 2 at 1.0: the lower source
        {4, 10, "0 0 0 1 1 2 2 2 3 3"},  // ties at pixels 2 and 7
        {20, 37,
         "0 0 1 1 2 2 3 4 4 5 5 6 6 7 7 8 8 9 9 10 11 11 12 12 13 13 14 14 15 15 16 "
         "17 17 18 18 19 19"},  // pixel 18's centre is 10.0 exactly
        {5, 3, "0+1 2 3+4"},    // source 1's centre at 0.9, source 2's at 1.5
        {5, 2, "0+1+2 3+4"},    // source 2's centre on the boundary 1.0
        {8, 3, "0+1+2 3+4 5+6+7"},
        {8, 5, "0+1 2 3+4 5 6+7"},
        {9, 6, "0+1 2 3+4 5 6+7 8"},  // sources 1, 4 and 7 centred on boundaries
        {10, 4, "0+1+2 3+4 5+6+7 8+9"},
        {20, 7, "0+1+2 3+4+5 6+7+8 9+10 11+12+13 14+15+16 17+18+19"},
        {23, 11, "0+1 2+3 4+5 6+7 8+9 10+11+12 13+14 15+16 17+18 19+20 21+22"},
        // One destination pixel: every source pixel is dropped onto it, the last one too.
        {24, 1, "0+1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23"},
    };
    for (const CentreCase& c : cases) {
        // Source pixel k clears bit k alone, so the AND of a group names its members.
        std::vector<std::uint32_t> strip;
        for (int k = 0; k < c.sourceCount; ++k) {
            strip.push_back(0x00FFFFFFu & ~(1u << k));
        }
        for (const bool columns : {true, false}) {
            // Mirrored, the destination runs back from its corner pixel; counted from
            // there it takes the same groups, ties included.
            for (const bool mirrored : {false, true}) {
                const int sourceWidth = columns ? c.sourceCount : 1;
                const int sourceHeight = columns ? 1 : c.sourceCount;
                const int destWidth = columns ? c.destCount : 1;
                const int destHeight = columns ? 1 : c.destCount;
                MemoryCanvas source(sourceWidth, sourceHeight, kPaper);
                source.load(values(sourceWidth, sourceHeight, strip));
                MemoryCanvas dest(destWidth, destHeight, kPaper);
                const int corner = mirrored ? c.destCount - 1 : 0;
                const int extent = mirrored ? -c.destCount : c.destCount;
                ASSERT_TRUE(StretchBlt(dest.dc(), columns ? corner : 0, columns ? 0 : corner,
                                       columns ? extent : 1, columns ? 1 : extent, source.dc(), 0,
                                       0, sourceWidth, sourceHeight, SRCCOPY));
                std::vector<COLORREF> seen;
                for (int k = 0; k < c.destCount; ++k) {
                    const int i = mirrored ? c.destCount - 1 - k : k;
                    seen.push_back(GetPixel(dest.dc(), columns ? i : 0, columns ? 0 : i));
                }
                EXPECT_EQ(groups_seen(seen), c.groups)
                    << c.sourceCount << " to " << c.destCount << (columns ? " columns" : " rows")
                    << (mirrored ? ", mirrored" : "");
            }
        }
    }
}

TEST(StretchBlt, SameSizeIsAPlainCopy) {
    MemoryCanvas source(3, 2, kPaper);
    source.load(picture({"abc", "def"}));
    MemoryCanvas dest(3, 2, kPaper);
    EXPECT_TRUE(StretchBlt(dest.dc(), 0, 0, 3, 2, source.dc(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_TRUE(gdi_test::matches_picture(dest.pixels(), {"abc", "def"}, letters(),
                                          gdi_test::current_test_name()));
}

TEST(StretchBlt, StretchWithinOneDcReadsTheOriginalPixels) {
    MemoryCanvas canvas(4, 1, kPaper);
    canvas.load(picture({"abcd"}));
    EXPECT_TRUE(StretchBlt(canvas.dc(), 0, 0, 4, 1, canvas.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), {"aabb"}, letters(),
                                          gdi_test::current_test_name()));
}

// A picture shrunk onto a window and read back pixel by pixel.
TEST(StretchBlt, ShrinkOntoAWindowAndReadBack) {
    const std::uint32_t pixels[] = {kS0, kS1, kS2, kS3,  //
                                    kS4, kS2, kS2, kS2};
    HBITMAP bitmap = winapi::gdi_create_bitmap_from_pixels(4, 2, pixels);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    winapi::Surface window(5, 5, kPaper);
    HDC windowDc = winapi::gdi_create_surface_dc(&window, POINT{1, 1}, RECT{0, 0, 5, 5}, nullptr);

    EXPECT_TRUE(StretchBlt(windowDc, 0, 0, 2, 1, memory, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(GetPixel(windowDc, 0, 0), kS0 & kS1 & kS4 & kS2);
    EXPECT_EQ(GetPixel(windowDc, 1, 0), kS2 & kS3 & kS2 & kS2);
    EXPECT_EQ(GetPixel(windowDc, 2, 0), kPaper);
    EXPECT_EQ(window.at(1, 1), kS0 & kS1 & kS4 & kS2);

    winapi::gdi_delete_surface_dc(windowDc);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

}  // namespace
