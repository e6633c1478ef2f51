// FillRect (object brushes and system colours given as COLOR_x + 1), single pixels,
// and the drawing attributes a device context carries.
#include "gdi/gdi_internal.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::Legend;
using gdi_test::MemoryCanvas;

constexpr COLORREF kPaper = RGB(1, 2, 3);

struct SystemColourCase {
    int index;
    COLORREF classic;
};

class SystemColour : public ::testing::TestWithParam<SystemColourCase> {};

// Reaches each system colour four ways: GetSysColor, the internal table, FillRect given the
// index-plus-one value as a brush, and the stock brush from GetSysColorBrush. All four must agree
// with the classic value.
TEST_P(SystemColour, BrushValueFillsWithTheClassicColour) {
    const SystemColourCase& c = GetParam();
    EXPECT_EQ(GetSysColor(c.index), c.classic);
    EXPECT_EQ(winapi::gdi_system_colour(c.index), c.classic);

    MemoryCanvas canvas(5, 4, kPaper);
    const RECT area{1, 1, 4, 3};
    // The brush handle is the plain integer index + 1, so COLOR_BTNFACE (15) is passed as 16. The
    // + 1 keeps COLOR_SCROLLBAR (0) from turning into a null handle.
    EXPECT_NE(FillRect(canvas.dc(), &area,
                       reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(c.index + 1))),
              0);
    // The area {1,1,4,3} excludes its right and bottom edges, so it covers columns 1 to 3 and rows
    // 1 to 2. That gives three 's' in each of the two middle rows of the 5 x 4 picture.
    const Legend legend{{'.', kPaper}, {'s', c.classic}};
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), {".....", ".sss.", ".sss.", "....."},
                                          legend, gdi_test::current_test_name()));

    // The system colour brush is the same stock brush, and deleting it changes nothing.
    HBRUSH stockBrush = GetSysColorBrush(c.index);
    ASSERT_NE(stockBrush, nullptr);
    EXPECT_EQ(stockBrush, winapi::gdi_system_colour_brush(c.index));
    // DeleteObject reports success on the stock brush, yet the same handle keeps filling
    // afterwards, as the next two lines check.
    EXPECT_TRUE(DeleteObject(stockBrush));
    const RECT all{0, 0, 5, 4};
    EXPECT_NE(FillRect(canvas.dc(), &all, stockBrush), 0);
    // Pixel (0,0) was still paper before this fill, so finding the classic colour there proves the
    // deleted stock brush still paints.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), c.classic);
}

// Ten cases. Several indices share a colour (white, black, navy, light grey), so each index is
// checked on its own rather than by its colour.
INSTANTIATE_TEST_SUITE_P(Classic, SystemColour,
                         ::testing::Values(SystemColourCase{COLOR_BTNFACE, RGB(192, 192, 192)},
                                           SystemColourCase{COLOR_WINDOW, RGB(255, 255, 255)},
                                           SystemColourCase{COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                                           SystemColourCase{COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                                           SystemColourCase{COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
                                           SystemColourCase{COLOR_BTNSHADOW, RGB(128, 128, 128)},
                                           SystemColourCase{COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
                                           SystemColourCase{COLOR_HIGHLIGHT, RGB(0, 0, 128)},
                                           SystemColourCase{COLOR_3DDKSHADOW, RGB(0, 0, 0)},
                                           SystemColourCase{COLOR_SCROLLBAR, RGB(192, 192, 192)}));

TEST(SystemColourIndex, WithoutAColourIsRefused) {
    MemoryCanvas canvas(2, 2, kPaper);
    const RECT all{0, 0, 2, 2};
    // Indices below, inside and beyond the table that carry no colour. GetSysColor answers 0 for
    // them and GetSysColorBrush answers null.
    for (int index : {-1, 25, 31, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetSysColor(index), 0u);
        EXPECT_EQ(GetSysColorBrush(index), nullptr);
    }
    // 25 + 1 names no system colour; 32 and up are neither colours nor brushes.
    for (std::uintptr_t value : {std::uintptr_t{26}, std::uintptr_t{32}, std::uintptr_t{400}}) {
        SCOPED_TRACE(value);
        // Each refused value makes FillRect return 0. The pixel check below shows that nothing was
        // painted before the refusal.
        EXPECT_EQ(FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(value)), 0);
    }
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kPaper);
}

TEST(FillRect, CoversLeftTopButNotRightBottom) {
    MemoryCanvas canvas(6, 5, kPaper);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // {1,2,4,4} paints columns 1 to 3 and rows 2 to 3, which are the two ".xxx.." rows of the
    // picture.
    const RECT area{1, 2, 4, 4};
    EXPECT_NE(FillRect(canvas.dc(), &area, brush), 0);
    const RECT inverted{5, 4, 3, 0};  // right < left: nothing
    // An inverted rectangle still returns nonzero: an empty area counts as success, not failure.
    EXPECT_NE(FillRect(canvas.dc(), &inverted, brush), 0);
    const RECT partlyOutside{-10, -10, 1, 1};
    // The part outside the bitmap is clipped away. Right and bottom are 1 and exclusive, so only
    // pixel (0,0) is painted: the lone 'x' in the top row.
    EXPECT_NE(FillRect(canvas.dc(), &partlyOutside, brush), 0);
    const Legend legend{{'.', kPaper}, {'x', RGB(9, 9, 9)}};
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(),
                                          {"x.....", "......", ".xxx..", ".xxx..", "......"},
                                          legend, gdi_test::current_test_name()));
    // A null rectangle is a failure and returns 0, unlike an empty one.
    EXPECT_EQ(FillRect(canvas.dc(), nullptr, brush), 0);
    DeleteObject(brush);
}

TEST(FillRect, HollowBrushPaintsNothing) {
    MemoryCanvas canvas(3, 3, kPaper);
    const RECT all{0, 0, 3, 3};
    // NULL_BRUSH makes FillRect succeed while leaving every pixel as paper.
    EXPECT_NE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kPaper);
}

TEST(Colours, TopByteOfAColourIsDropped) {
    MemoryCanvas canvas(3, 1, kPaper);
    HBRUSH brush = CreateSolidBrush(0xFF123456);
    const RECT first{0, 0, 1, 1};
    FillRect(canvas.dc(), &first, brush);
    // The brush keeps only the low 24 bits: 0xFF123456 fills as 0x123456.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), 0x00123456u);
    // SetPixel returns the colour it actually stored, already stripped of its top byte (0x02).
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 0, 0x02ABCDEF), 0x00ABCDEFu);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), 0x00ABCDEFu);
    // The return value is the previous background, which is white by default. The stored value
    // loses 0x7F, as the next line reads back.
    EXPECT_EQ(SetBkColor(canvas.dc(), 0x7F010203), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(canvas.dc()), 0x00010203u);
    DeleteObject(brush);
}

TEST(Pixels, SetAndGetInsideAndOutsideTheBitmap) {
    MemoryCanvas canvas(4, 3, kPaper);
    // (3,2) is the last column and last row of the 4 x 3 bitmap. SetPixel returns the colour
    // written.
    EXPECT_EQ(SetPixel(canvas.dc(), 3, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 2), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kPaper);
    // Each of the first four points lies one step past an edge (x = 4 or y = 3 is already
    // outside). The last pair probes extreme coordinates.
    const POINT outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT32_MIN, INT32_MAX}};
    for (const POINT& p : outside) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), CLR_INVALID);
        EXPECT_EQ(SetPixel(canvas.dc(), p.x, p.y, RGB(1, 1, 1)), CLR_INVALID);
    }
    // Only (3,2) differs from paper, so none of the refused SetPixel calls wrote anything.
    const Legend legend{{'.', kPaper}, {'p', RGB(10, 20, 30)}};
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), {"....", "....", "...p"}, legend,
                                          gdi_test::current_test_name()));
}

TEST(Pixels, NewMemoryDcDrawsOnItsOnePixelDefaultBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh memory DC draws into its 1 x 1 default bitmap: (0,0) is inside it and (1,0) is
    // already outside.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(5, 5, 5)), RGB(5, 5, 5));
    EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Attributes, DefaultsAndPreviousValues) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);

    // Each setter returns the previous value, so the first call gives the default black and the
    // second gives the colour set by the first.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(GetTextColor(dc), RGB(4, 5, 6));
    EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 7), 0);  // not a mode: refused, unchanged
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    // 0 and 5 are both refused with 0, and the mode stays COLORONCOLOR.
    EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
    EXPECT_EQ(SetStretchBltMode(dc, 5), 0);
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);

    // Fixed capabilities of a memory DC. An unknown index such as -5 answers 0.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, -5), 0);
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
