// Rectangle's exact pixels: outline width and placement, interior, hollow pens and
// brushes, the editor's overlapping grid cells, and drawing past the bitmap's edges.
#include <algorithm>
#include <climits>
#include <string>

#include "gdi_test_support.h"

namespace {

using gdi_test::Legend;
using gdi_test::MemoryCanvas;

// Background colour of every canvas in this file; '.' in the pictures stands for it.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 255);
constexpr COLORREF kPaint = RGB(255, 0, 0);
// matches_picture looks up each character of an expected row here and compares that colour with
// the pixel at the same place, so every character used in a picture needs an entry.
const Legend kLegend{{'.', kPaper}, {'#', kInk}, {'o', kPaint}};

// One parameterised case: pen style and width, whether the brush is the stock hollow one, the
// corners passed to Rectangle unchanged, and the expected picture, which also fixes the canvas
// size.
struct RectangleCase {
    const char* name;
    int penStyle;
    int penWidth;
    bool hollowBrush;
    RECT rect;
    // All rows must have the same length, because the canvas width is taken from the first row
    // only.
    std::vector<std::string> expected;
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const RectangleCase& c, std::ostream* out) {
    *out << c.name;
}

class RectangleShape : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleShape, DrawsThePlatformsPixels) {
    const RectangleCase& c = GetParam();
    // The canvas is exactly the size of the picture; for OnePixelPen that is 10 columns by 6 rows.
    const int width = static_cast<int>(c.expected[0].size());
    const int height = static_cast<int>(c.expected.size());
    MemoryCanvas canvas(width, height, kPaper);
    HPEN pen = CreatePen(c.penStyle, c.penWidth, kInk);
    // The stock NULL_BRUSH leaves the interior untouched; every other case fills with kPaint so
    // that fill and outline can be told apart.
    HBRUSH brush =
        c.hollowBrush ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : CreateSolidBrush(kPaint);
    ASSERT_NE(pen, nullptr);
    ASSERT_NE(brush, nullptr);
    // The previous pen and brush are kept so they can be selected back before the test's own
    // objects are deleted, since a drawing object should not be deleted while a DC still holds it.
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);

    EXPECT_TRUE(Rectangle(canvas.dc(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), c.expected, kLegend,
                                          gdi_test::current_test_name()));

    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

// The test name generator returns each case's name, so names must be unique and usable as gtest
// identifiers. Worked example for TwoPixelPen: the corners are (3,2)-(9,7), and the outline covers
// columns 2..9 and rows 1..7. That is one pixel beyond left and top, while reaching right and
// bottom themselves. The two outline columns on each side leave columns 4..7 and rows 3..5 for the
// fill. In EmptyWidthDrawsNothing left equals right, so nothing appears even with a 2-pixel pen.
INSTANTIATE_TEST_SUITE_P(
    Pens, RectangleShape,
    ::testing::Values(
        // A 1-pixel pen runs along left, top, right - 1 and bottom - 1.
        RectangleCase{"OnePixelPen",
                      PS_SOLID,
                      1,
                      false,
                      {2, 1, 7, 5},
                      {"..........",  //
                       "..#####...",  //
                       "..#ooo#...",  //
                       "..#ooo#...",  //
                       "..#####...",  //
                       ".........."}},
        // Width 0 is the one-pixel cosmetic pen.
        RectangleCase{"ZeroWidthPen",
                      PS_SOLID,
                      0,
                      false,
                      {1, 1, 4, 4},
                      {".....",  //
                       ".###.",  //
                       ".#o#.",  //
                       ".###.",  //
                       "....."}},
        // A 2-pixel pen reaches one pixel outwards on every side: 6 wide becomes 8.
        RectangleCase{"TwoPixelPen",
                      PS_SOLID,
                      2,
                      false,
                      {3, 2, 9, 7},
                      {"............",  //
                       "..########..",  //
                       "..########..",  //
                       "..##oooo##..",  //
                       "..##oooo##..",  //
                       "..##oooo##..",  //
                       "..########..",  //
                       "..########..",  //
                       "............"}},
        RectangleCase{"ThreePixelPen",
                      PS_SOLID,
                      3,
                      false,
                      {3, 3, 9, 9},
                      {"............",  //
                       "............",  //
                       "..########..",  //
                       "..########..",  //
                       "..########..",  //
                       "..###oo###..",  //
                       "..###oo###..",  //
                       "..########..",  //
                       "..########..",  //
                       "..########..",  //
                       "............"}},
        // Without a pen the fill stops one pixel short on the right and at the bottom.
        RectangleCase{"NullPen",
                      PS_NULL,
                      1,
                      false,
                      {2, 1, 7, 5},
                      {"..........",  //
                       "..oooo....",  //
                       "..oooo....",  //
                       "..oooo....",  //
                       "..........",  //
                       ".........."}},
        RectangleCase{"HollowBrush",
                      PS_SOLID,
                      2,
                      true,
                      {2, 2, 7, 6},
                      {".........",  //
                       ".#######.",  //
                       ".#######.",  //
                       ".##...##.",  //
                       ".##...##.",  //
                       ".#######.",  //
                       ".#######.",  //
                       "........."}},
        // Corners given the other way round make the same rectangle.
        RectangleCase{"SwappedCorners",
                      PS_SOLID,
                      1,
                      false,
                      {7, 5, 2, 1},
                      {"..........",  //
                       "..#####...",  //
                       "..#ooo#...",  //
                       "..#ooo#...",  //
                       "..#####...",  //
                       ".........."}},
        // A wide pen on a rectangle too small for an interior is all outline.
        RectangleCase{"WidePenOnTinyRectangle",
                      PS_SOLID,
                      4,
                      false,
                      {3, 3, 5, 5},
                      {"........",  //
                       ".######.",  //
                       ".######.",  //
                       ".######.",  //
                       ".######.",  //
                       ".######.",  //
                       ".######.",  //
                       "........"}},
        // Only the part inside the bitmap is drawn.
        RectangleCase{"CutAtTheTopLeftEdge",
                      PS_SOLID,
                      2,
                      false,
                      {-3, -3, 3, 3},
                      {"oo##..",  //
                       "oo##..",  //
                       "####..",  //
                       "####..",  //
                       "......",  //
                       "......"}},
        RectangleCase{"EmptyWidthDrawsNothing",
                      PS_SOLID,
                      2,
                      false,
                      {3, 1, 3, 4},
                      {"......",  //
                       "......",  //
                       "......",  //
                       "......"}}),
    [](const ::testing::TestParamInfo<RectangleCase>& param) { return param.param.name; });

// The editor draws each cell of cellRect (10 + 10x, 20 + 10y, 20 + 10x, 30 + 10y) with a
// 2-pixel pen and brush of one colour, column by column; every cell is a 12 x 12
// square (L - 1 .. L + 10) and later cells cover the overlap of earlier ones.
TEST(RectangleGrid, EditorCellsAreTwelvePixelSquaresLaterOnTop) {
    // Indexed [x][y] like the loop below, so 'A' is cell (0,0), 'B' is (0,1), 'C' is (1,0) and 'D'
    // is (1,1).
    const COLORREF cellColours[2][2] = {{RGB(200, 0, 0), RGB(0, 200, 0)},
                                        {RGB(0, 0, 200), RGB(200, 200, 0)}};
    const Legend legend{{'.', kPaper},
                        {'A', cellColours[0][0]},
                        {'B', cellColours[0][1]},
                        {'C', cellColours[1][0]},
                        {'D', cellColours[1][1]}};
    // The cells reach columns 9..30 and rows 19..40, so a 32 x 42 canvas leaves one blank column
    // at the right and one blank row at the bottom, proving nothing is drawn past L + 10.
    MemoryCanvas canvas(32, 42, kPaper);
    // x outer and y inner draws A, B, C, D in that order, so D ends on top of everything and B
    // covers the bottom of A.
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            const COLORREF colour = cellColours[x][y];
            HBRUSH brush = CreateSolidBrush(colour);
            HPEN pen = CreatePen(PS_SOLID, 2, colour);
            HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
            HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
            // For x = y = 0 the corners are (10,20)-(20,30); the 2-pixel pen makes that columns
            // 9..20 and rows 19..30, a 12 x 12 square that overlaps the next cell by two pixels.
            Rectangle(canvas.dc(), 10 + 10 * x, 20 + 10 * y, 20 + 10 * x, 30 + 10 * y);
            SelectObject(canvas.dc(), oldBrush);
            SelectObject(canvas.dc(), oldPen);
            DeleteObject(brush);
            DeleteObject(pen);
        }
    }
    // Rows 0..18 lie above every cell.
    std::vector<std::string> expected(19, std::string(32, '.'));
    for (int row = 19; row <= 28; ++row) {
        // A keeps only columns 9..18: C, drawn later, starts at column 19. Rows 29 and 30 of A
        // belong to the next loop because B covers them. 9 + 10 + 12 + 1 = 32 characters.
        expected.push_back(std::string(9, '.') + std::string(10, 'A') + std::string(12, 'C') + ".");
    }
    // D, the last cell drawn, shows its full 12 columns (19..30) on rows 29..40.
    for (int row = 29; row <= 40; ++row) {
        expected.push_back(std::string(9, '.') + std::string(10, 'B') + std::string(12, 'D') + ".");
    }
    // 19 + 10 + 12 + 1 = 42 rows, matching the canvas height.
    expected.push_back(std::string(32, '.'));
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), expected, legend,
                                          gdi_test::current_test_name()));
}

// One colour for pen and brush takes a shortcut; it must cover exactly what the
// outline and the fill cover together when their colours differ.
TEST(RectangleGrid, OneColourCoversOutlineAndFillTogether) {
    // Each width from 1 to 5 is checked, and SCOPED_TRACE names the width in any failure.
    for (int width = 1; width <= 5; ++width) {
        SCOPED_TRACE(width);
        MemoryCanvas separate(16, 14, kPaper);
        MemoryCanvas together(16, 14, kPaper);
        // Pass 0 fills with kPaint under a kInk pen; pass 1 uses kInk for both pen and brush, on
        // its own canvas.
        for (int pass = 0; pass < 2; ++pass) {
            HDC dc = pass == 0 ? separate.dc() : together.dc();
            HPEN pen = CreatePen(PS_SOLID, width, kInk);
            HBRUSH brush = CreateSolidBrush(pass == 0 ? kPaint : kInk);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            EXPECT_TRUE(Rectangle(dc, 4, 3, 11, 10));
            // This rectangle runs past the 16 x 14 canvas at the right and bottom, so the
            // one-colour path is checked under clipping too.
            EXPECT_TRUE(Rectangle(dc, 14, 12, 18, 16));  // partly outside
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
        // Recolouring the two-colour result's fill to kInk gives exactly what the one-colour
        // drawing must look like, pixel for pixel.
        winapi::Surface expected = separate.pixels();
        std::replace(expected.pixels.begin(), expected.pixels.end(), kPaint, kInk);
        EXPECT_TRUE(gdi_test::same_pixels(together.pixels(), expected,
                                          gdi_test::current_test_name() + std::to_string(width),
                                          &kLegend));
    }
}

TEST(RectangleGrid, ExtremeCoordinatesFillTheWholeBitmap) {
    // No pen is selected here, so the DC's default 1-pixel pen draws the outline, far outside the
    // 5 x 4 bitmap.
    MemoryCanvas canvas(5, 4, kPaper);
    HBRUSH brush = CreateSolidBrush(kPaint);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    // With corners at the int limits, every visible pixel lies inside the rectangle, so the whole
    // bitmap must come out as fill.
    EXPECT_TRUE(Rectangle(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(), {"ooooo", "ooooo", "ooooo", "ooooo"},
                                          kLegend, gdi_test::current_test_name()));
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(brush);
}

TEST(RectangleGrid, DefaultObjectsAreWhiteBrushAndBlackPen) {
    // The canvas starts as kPaint so that both a white fill and a black outline differ from the
    // background.
    MemoryCanvas canvas(5, 5, kPaint);
    // Nothing is selected, so the DC's default objects draw: a black outline on columns and rows
    // 1..3, and white only at (2,2).
    EXPECT_TRUE(Rectangle(canvas.dc(), 1, 1, 4, 4));
    const Legend legend{{'o', kPaint}, {'w', RGB(255, 255, 255)}, {'k', RGB(0, 0, 0)}};
    EXPECT_TRUE(gdi_test::matches_picture(canvas.pixels(),
                                          {"ooooo", "okkko", "okwko", "okkko", "ooooo"}, legend,
                                          gdi_test::current_test_name()));
}

}  // namespace
