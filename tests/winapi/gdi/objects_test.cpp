// Drawing objects: creation limits, stock objects, SelectObject's previous object
// and refusals, DeleteObject of selected objects, GetObjectA, and live counting.
#include <cstring>

#include "gdi/gdi_internal.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::MemoryCanvas;

BITMAP describe(HGDIOBJ bitmap) {
    BITMAP description;
    // The buffer is filled with 0xAB first, so any field GetObjectA leaves unwritten shows up as
    // 0xAB bytes and cannot pass as zero.
    std::memset(&description, 0xAB, sizeof description);
    // A successful description returns exactly sizeof(BITMAP).
    EXPECT_EQ(GetObjectA(bitmap, static_cast<int>(sizeof description), &description),
              static_cast<int>(sizeof(BITMAP)));
    return description;
}

TEST(Bitmaps, CompatibleBitmapIsThirtyTwoBitsOfTheAskedSize) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 7, 3);
    ASSERT_NE(bitmap, nullptr);
    const BITMAP description = describe(bitmap);
    EXPECT_EQ(description.bmType, 0);
    EXPECT_EQ(description.bmWidth, 7);
    EXPECT_EQ(description.bmHeight, 3);
    // The row length is 7 pixels times 4 bytes, which is 28.
    EXPECT_EQ(description.bmWidthBytes, 28);
    EXPECT_EQ(description.bmPlanes, 1);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_EQ(description.bmBits, nullptr);

    // A zero size with a null buffer is a size query: it returns the size needed.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    BITMAP tooSmall{};
    // One byte short is refused with 0, and the buffer is left untouched (bmWidth stays 0).
    EXPECT_EQ(GetObjectA(bitmap, static_cast<int>(sizeof(BITMAP)) - 1, &tooSmall), 0);
    EXPECT_EQ(tooSmall.bmWidth, 0);
    // Only bitmaps are described so far.
    EXPECT_EQ(GetObjectA(GetStockObject(BLACK_BRUSH), static_cast<int>(sizeof tooSmall), &tooSmall),
              0);

    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
}

struct SizeCase {
    int width;
    int height;
    bool defaultBitmap;  // the shared 1 x 1 bitmap instead of a new one
    bool fails;
};

class CompatibleBitmapSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CompatibleBitmapSize, EmptyGivesTheDefaultBitmapAndBadSizesFail) {
    const SizeCase& c = GetParam();
    HDC dc = CreateCompatibleDC(nullptr);
    // The count is taken after the DC exists, so only the bitmap itself can change it.
    const std::size_t before = winapi::gdi_live_object_count();
    HBITMAP bitmap = CreateCompatibleBitmap(dc, c.width, c.height);
    if (c.fails) {
        EXPECT_EQ(bitmap, nullptr);
    } else if (c.defaultBitmap) {
        ASSERT_NE(bitmap, nullptr);
        // An empty size hands out the shared default bitmap, so no new object is counted.
        EXPECT_EQ(winapi::gdi_live_object_count(), before);
        EXPECT_EQ(describe(bitmap).bmWidth, 1);
        EXPECT_EQ(describe(bitmap).bmHeight, 1);
        EXPECT_TRUE(DeleteObject(bitmap));  // a stock object: stays valid
        // After the reported deletion the handle can still be described, because the default
        // bitmap is not really freed.
        EXPECT_NE(GetObjectA(bitmap, 0, nullptr), 0);
    }
    EXPECT_TRUE(DeleteDC(dc));
}

// A zero width or height gives the default bitmap. Negative sizes, one past kMaxSurfaceSide and
// INT32_MIN all fail.
INSTANTIATE_TEST_SUITE_P(Sizes, CompatibleBitmapSize,
                         ::testing::Values(SizeCase{0, 5, true, false}, SizeCase{5, 0, true, false},
                                           SizeCase{-1, 5, false, true},
                                           SizeCase{5, -1, false, true},
                                           SizeCase{winapi::kMaxSurfaceSide + 1, 1, false, true},
                                           SizeCase{1, winapi::kMaxSurfaceSide + 1, false, true},
                                           SizeCase{INT32_MIN, INT32_MIN, false, true}));

TEST(Bitmaps, CreateBitmapTakesBlueGreenRedBytes) {
    // Each pixel is four bytes: blue, green, red, then a fourth byte. The first pixel 30 20 10
    // becomes RGB(0x10,0x20,0x30), and the second gives blue 0xFF while its 0x7F fourth byte is
    // not kept.
    const unsigned char bits[] = {0x30, 0x20, 0x10, 0x00, 0xFF, 0x00, 0x00, 0x7F};
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, bits);
    ASSERT_NE(bitmap, nullptr);
    const winapi::Surface* pixels = winapi::gdi_bitmap_surface(bitmap);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->at(0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(pixels->at(1, 0), RGB(0, 0, 0xFF));
    EXPECT_TRUE(DeleteObject(bitmap));

    // Only 32 bits per pixel with one plane is accepted, and a zero width fails even with valid
    // bits.
    EXPECT_EQ(CreateBitmap(2, 1, 1, 8, bits), nullptr);
    EXPECT_EQ(CreateBitmap(2, 1, 2, 32, bits), nullptr);
    EXPECT_EQ(CreateBitmap(0, 1, 1, 32, bits), nullptr);
    // Without bits the pixels start at 0, as sampled at (1,1).
    HBITMAP blank = CreateBitmap(2, 2, 1, 32, nullptr);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(winapi::gdi_bitmap_surface(blank)->at(1, 1), 0u);
    EXPECT_TRUE(DeleteObject(blank));
}

TEST(Bitmaps, FromPixelsCopiesAndDropsTheTopByte) {
    const std::uint32_t pixels[] = {0xFF000001, 0x00000002, 0x00000003,
                                    0x00000004, 0x00000005, 0x12000006};
    HBITMAP bitmap = winapi::gdi_create_bitmap_from_pixels(3, 2, pixels);
    ASSERT_NE(bitmap, nullptr);
    const winapi::Surface* surface = winapi::gdi_bitmap_surface(bitmap);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 3);
    EXPECT_EQ(surface->height, 2);
    // The top bytes of 0xFF000001 and 0x12000006 are dropped, and the pixels keep their row-by-row
    // order.
    EXPECT_EQ(surface->pixels, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(DeleteObject(bitmap));
    // After deletion the handle no longer resolves to a surface.
    EXPECT_EQ(winapi::gdi_bitmap_surface(bitmap), nullptr);

    EXPECT_EQ(winapi::gdi_create_bitmap_from_pixels(0, 2, pixels), nullptr);
    // Missing pixels or a zero side give null; so does a pen passed as a bitmap.
    EXPECT_EQ(winapi::gdi_create_bitmap_from_pixels(3, 2, nullptr), nullptr);
    EXPECT_EQ(winapi::gdi_bitmap_surface(reinterpret_cast<HBITMAP>(GetStockObject(BLACK_PEN))),
              nullptr);
}

TEST(Pens, OnlySolidAndNullStylesAreMade) {
    EXPECT_EQ(CreatePen(1 /* dashed */, 1, 0), nullptr);
    // A negative style is refused just like a dashed one.
    EXPECT_EQ(CreatePen(-1, 1, 0), nullptr);
    for (int style : {PS_SOLID, PS_NULL}) {
        HPEN pen = CreatePen(style, 3, RGB(1, 2, 3));
        ASSERT_NE(pen, nullptr);
        EXPECT_TRUE(DeleteObject(pen));
    }
}

TEST(StockObjects, BrushesAndPensHaveTheirColours) {
    struct Expectation {
        int index;
        COLORREF colour;
    };
    MemoryCanvas canvas(4, 4, RGB(7, 7, 7));
    const RECT all{0, 0, 4, 4};
    for (const Expectation& e :
         {Expectation{WHITE_BRUSH, RGB(255, 255, 255)},
          Expectation{LTGRAY_BRUSH, RGB(192, 192, 192)},
          Expectation{GRAY_BRUSH, RGB(128, 128, 128)}, Expectation{DKGRAY_BRUSH, RGB(64, 64, 64)},
          Expectation{BLACK_BRUSH, RGB(0, 0, 0)}}) {
        SCOPED_TRACE(e.index);
        // Each brush covers the whole canvas, so the centre pixel shows only the latest brush.
        EXPECT_NE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(e.index))), 0);
        EXPECT_EQ(GetPixel(canvas.dc(), 2, 2), e.colour);
    }
    for (const Expectation& e :
         {Expectation{WHITE_PEN, RGB(255, 255, 255)}, Expectation{BLACK_PEN, RGB(0, 0, 0)}}) {
        SCOPED_TRACE(e.index);
        // The grey fill wipes the previous iteration's outline before the next pen draws. The
        // default white brush fills the inside.
        FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(e.index));
        Rectangle(canvas.dc(), 0, 0, 4, 4);
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), e.colour);
        SelectObject(canvas.dc(), old);
    }
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    // With NULL_PEN the brush reaches (0,0). (3,3) stays grey, so Rectangle leaves out its right
    // and bottom edges, as FillRect does.
    Rectangle(canvas.dc(), 0, 0, 4, 4);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 255, 255));  // brush only
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(128, 128, 128));
    SelectObject(canvas.dc(), old);
}

TEST(StockObjects, OutOfRangeIndicesGiveNothingAndStockSurvivesDeletion) {
    // These indices name no stock object and give null.
    for (int index : {-1, 9, 12, 18, 100}) {
        EXPECT_EQ(GetStockObject(index), nullptr) << index;
    }
    // HOLLOW_BRUSH and NULL_BRUSH are the same handle.
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    ASSERT_NE(GetStockObject(DEFAULT_GUI_FONT), nullptr);
    EXPECT_NE(GetStockObject(DEFAULT_GUI_FONT), GetStockObject(SYSTEM_FONT));

    MemoryCanvas canvas(2, 2, RGB(7, 7, 7));
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock brush reports success, yet the brush still fills black afterwards.
    EXPECT_TRUE(DeleteObject(black));
    const RECT all{0, 0, 2, 2};
    EXPECT_NE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(black)), 0);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 0));
}

TEST(SelectObject, ReturnsThePreviousObjectOfTheSameKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(2, 2, 2));
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);

    // A new DC's defaults are the white brush, black pen, a 1 x 1 bitmap and SYSTEM_FONT. Each is
    // returned as the previous object of its kind.
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    const HGDIOBJ defaultBitmap = SelectObject(dc, bitmap);
    ASSERT_NE(defaultBitmap, nullptr);
    EXPECT_EQ(describe(defaultBitmap).bmWidth, 1);
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(SYSTEM_FONT));

    // Selecting what is already selected returns it again.
    EXPECT_EQ(SelectObject(dc, brush), brush);
    // The brush is still the selected one after being selected twice.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), pen);
    // Putting the default bitmap back frees ours, so it can be deleted below.
    EXPECT_EQ(SelectObject(dc, defaultBitmap), bitmap);

    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(SelectObject, RefusesABitmapHeldElsewhereOrAWindowDc) {
    HDC first = CreateCompatibleDC(nullptr);
    // A memory DC is accepted as the base for another memory DC.
    HDC second = CreateCompatibleDC(first);
    ASSERT_NE(second, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
    const HGDIOBJ firstDefault = SelectObject(first, bitmap);
    ASSERT_NE(firstDefault, nullptr);
    // A bitmap already selected into one DC is refused by a second DC.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);

    winapi::Surface window(4, 4);
    HDC windowDc = winapi::gdi_create_surface_dc(&window, POINT{0, 0}, RECT{0, 0, 4, 4}, nullptr);
    // A window surface DC refuses any bitmap but still takes brushes; its default brush is white.
    EXPECT_EQ(SelectObject(windowDc, bitmap), nullptr);
    EXPECT_EQ(SelectObject(windowDc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));

    // Once the first DC lets go, the second may take it.
    EXPECT_EQ(SelectObject(first, firstDefault), bitmap);
    const HGDIOBJ secondDefault = SelectObject(second, bitmap);
    EXPECT_NE(secondDefault, nullptr);
    EXPECT_EQ(SelectObject(second, secondDefault), bitmap);

    // The window DC is removed with gdi_delete_surface_dc before the local surface goes out of
    // scope.
    EXPECT_TRUE(winapi::gdi_delete_surface_dc(windowDc));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_TRUE(DeleteDC(second));
}

TEST(DeleteObject, SelectedObjectStaysUntilSelectedOut) {
    MemoryCanvas canvas(3, 3, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(50, 60, 70));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    // A selected brush cannot be deleted, and the canvas's own bitmap likewise.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(canvas.bitmap()));
    // Still alive and drawing.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(canvas.dc(), 0, 0, 3, 3));
    // The brush still paints after the refused deletion.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(50, 60, 70));

    EXPECT_EQ(SelectObject(canvas.dc(), old), brush);
    // Once selected out, the brush deletes; a second deletion fails because the handle is stale.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));  // now stale
}

TEST(DeleteObject, DeletingTheDcReleasesWhatItHeld) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    SelectObject(dc, bitmap);
    SelectObject(dc, pen);
    // The DC is deleted while its bitmap and pen are still selected. Both objects can then be
    // deleted, so deleting the DC released them.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(LiveObjects, CountReturnsToBaselineAfterCreateDeleteCycles) {
    const std::size_t baseline = winapi::gdi_live_object_count();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HBRUSH brush = CreateSolidBrush(0);
    HPEN pen = CreatePen(PS_SOLID, 2, 0);
    // Four objects: the DC itself counts, along with the bitmap, brush and pen.
    EXPECT_EQ(winapi::gdi_live_object_count(), baseline + 4);
    // Stock objects are not counted.
    GetStockObject(BLACK_BRUSH);
    GetSysColorBrush(COLOR_BTNFACE);
    // Looking up stock objects or system colour brushes adds nothing to the count.
    EXPECT_EQ(winapi::gdi_live_object_count(), baseline + 4);
    DeleteObject(brush);
    DeleteObject(pen);
    EXPECT_EQ(winapi::gdi_live_object_count(), baseline + 2);

    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // Each of the 500 rounds creates, selects, deselects and deletes a brush and a pen. An
    // unchanged count afterwards shows that every deletion released its object.
    for (int cell = 0; cell < 500; ++cell) {
        HBRUSH cellBrush = CreateSolidBrush(RGB(cell, 0, 0));
        HPEN cellPen = CreatePen(PS_SOLID, 2, RGB(cell, 0, 0));
        HGDIOBJ oldBrush = SelectObject(dc, cellBrush);
        HGDIOBJ oldPen = SelectObject(dc, cellPen);
        Rectangle(dc, 1, 1, 5, 5);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(cellBrush);
        DeleteObject(cellPen);
    }
    EXPECT_EQ(winapi::gdi_live_object_count(), baseline + 2);
    // The bitmap is selected out before DeleteObject, since a selected bitmap cannot be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(winapi::gdi_live_object_count(), baseline);
}

}  // namespace
