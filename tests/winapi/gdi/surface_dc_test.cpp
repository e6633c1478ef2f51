// Device contexts on window surfaces: logical coordinates start at the origin,
// drawing stays inside the clip, and the DC knows its window.
#include "gdi/gdi_internal.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::Legend;

// Colour of the surface outside anything drawn; '.' in the pictures.
constexpr COLORREF kDesk = RGB(40, 40, 40);
constexpr COLORREF kPaint = RGB(250, 0, 0);
constexpr COLORREF kInk = RGB(0, 0, 250);
const Legend kLegend{{'.', kDesk}, {'o', kPaint}, {'#', kInk}};

// A made-up handle, only stored and compared; no window is created.
HWND fake_window() {
    return reinterpret_cast<HWND>(std::uintptr_t{0x4242});
}

// A 12 x 9 surface; the DC's (0,0) sits at (2,1) and it may draw in (3,2)-(10,7).
class SurfaceDc : public ::testing::Test {
  protected:
    // The clip is in surface coordinates with exclusive right and bottom, so drawing may reach
    // columns 3..9 and rows 2..6, as the FillRect picture shows.
    void SetUp() override {
        dc_ =
            winapi::gdi_create_surface_dc(&surface_, POINT{2, 1}, RECT{3, 2, 10, 7}, fake_window());
        ASSERT_NE(dc_, nullptr);
    }
    // Surface DCs are freed with gdi_delete_surface_dc; DeleteDC refuses them.
    void TearDown() override { EXPECT_TRUE(winapi::gdi_delete_surface_dc(dc_)); }

    // A 12 x 9 surface filled with kDesk; dc_ draws into it.
    winapi::Surface surface_{12, 9, kDesk};
    HDC dc_ = nullptr;
};

TEST_F(SurfaceDc, FillingEverythingPaintsOnlyTheClip) {
    HBRUSH brush = CreateSolidBrush(kPaint);
    // Logical -100..100 covers far more than the surface, so whatever appears shows the clip
    // alone.
    const RECT everything{-100, -100, 100, 100};
    EXPECT_NE(FillRect(dc_, &everything, brush), 0);
    DeleteObject(brush);
    EXPECT_TRUE(gdi_test::matches_picture(surface_,
                                          {"............",  //
                                           "............",  //
                                           "...ooooooo..",  //
                                           "...ooooooo..",  //
                                           "...ooooooo..",  //
                                           "...ooooooo..",  //
                                           "...ooooooo..",  //
                                           "............",  //
                                           "............"},
                                          kLegend, gdi_test::current_test_name()));
}

TEST_F(SurfaceDc, RectangleIsPlacedFromTheOriginAndCutByTheClip) {
    HBRUSH brush = CreateSolidBrush(kPaint);
    HPEN pen = CreatePen(PS_SOLID, 1, kInk);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    // Logical (0,0)-(5,4) is surface (2,1)-(7,5); columns 2 and row 1 fall outside the clip.
    EXPECT_TRUE(Rectangle(dc_, 0, 0, 5, 4));
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    // Logical (0,0)-(5,4) lands on surface columns 2..6 and rows 1..4. The 1-pixel outline falls
    // on surface column 6 (logical right - 1) and row 4 (logical bottom - 1). The fill shows on
    // columns 3..5 and rows 2..3, after the clip removes column 2 and row 1.
    EXPECT_TRUE(gdi_test::matches_picture(surface_,
                                          {"............",  //
                                           "............",  //
                                           "...ooo#.....",  //
                                           "...ooo#.....",  //
                                           "...####.....",  //
                                           "............",  //
                                           "............",  //
                                           "............",  //
                                           "............"},
                                          kLegend, gdi_test::current_test_name()));
}

TEST_F(SurfaceDc, PixelsOutsideTheClipCannotBeReadOrWritten) {
    // Logical (1,1) is surface (3,2): the clip's first pixel.
    EXPECT_EQ(SetPixel(dc_, 1, 1, kInk), kInk);
    EXPECT_EQ(GetPixel(dc_, 1, 1), kInk);
    EXPECT_EQ(surface_.at(3, 2), kInk);
    // Inside the surface but outside the clip.
    EXPECT_EQ(GetPixel(dc_, 0, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc_, 8, 1), CLR_INVALID);
    // Writing outside the clip fails with CLR_INVALID and leaves the surface pixel as it was.
    EXPECT_EQ(SetPixel(dc_, 0, 0, kInk), CLR_INVALID);
    EXPECT_EQ(surface_.at(2, 1), kDesk);
}

TEST_F(SurfaceDc, BlitsArriveThroughTheOriginAndClip) {
    gdi_test::MemoryCanvas source(4, 4, kPaint);
    // Logical (-1,3) with 4 x 4 lands on surface (1,4)-(5,8); the clip keeps columns 3..4 and rows
    // 4..6.
    EXPECT_TRUE(BitBlt(dc_, -1, 3, 4, 4, source.dc(), 0, 0, SRCCOPY));
    // One source pixel is stretched to logical (6,-5), 2 x 20, which is surface columns 8..9 and
    // rows -4..15; only rows 2..6 survive the clip.
    EXPECT_TRUE(StretchBlt(dc_, 6, -5, 2, 20, source.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_TRUE(gdi_test::matches_picture(surface_,
                                          {"............",  //
                                           "............",  //
                                           "........oo..",  //
                                           "........oo..",  //
                                           "...oo...oo..",  //
                                           "...oo...oo..",  //
                                           "...oo...oo..",  //
                                           "............",  //
                                           "............"},
                                          kLegend, gdi_test::current_test_name()));
}

TEST_F(SurfaceDc, KnowsItsWindowAndIsNotAMemoryDc) {
    EXPECT_EQ(WindowFromDC(dc_), fake_window());
    EXPECT_EQ(winapi::gdi_dc_window(dc_), fake_window());
    EXPECT_FALSE(DeleteDC(dc_));  // window DCs go back through ReleaseDC / EndPaint
    // The refused DeleteDC leaves the DC usable: logical (1,1) still reads the untouched surface
    // pixel (3,2).
    EXPECT_EQ(GetPixel(dc_, 1, 1), kDesk);

    // A DC made compatible with a surface DC is a memory DC with no window. Each delete function
    // accepts only its own kind of DC.
    HDC memory = CreateCompatibleDC(dc_);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(WindowFromDC(memory), nullptr);
    EXPECT_FALSE(winapi::gdi_delete_surface_dc(memory));
    EXPECT_TRUE(DeleteDC(memory));
}

TEST(SurfaceDcLimits, ClipBeyondTheSurfaceIsCutToIt) {
    winapi::Surface surface(3, 2, kDesk);
    // With origin (-1,0) and a clip far larger than the 3 x 2 surface, the clip is cut to the
    // surface, so FillRect paints all six pixels.
    HDC dc = winapi::gdi_create_surface_dc(&surface, POINT{-1, 0}, RECT{-50, -50, 50, 50}, nullptr);
    HBRUSH brush = CreateSolidBrush(kPaint);
    const RECT everything{-1000, -1000, 1000, 1000};
    EXPECT_NE(FillRect(dc, &everything, brush), 0);
    EXPECT_TRUE(
        gdi_test::matches_picture(surface, {"ooo", "ooo"}, kLegend, gdi_test::current_test_name()));
    // Logical 1 is surface 0; logical 0 would be surface -1, outside the surface.
    EXPECT_EQ(GetPixel(dc, 1, 0), kPaint);  // surface (0,0)
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    DeleteObject(brush);
    EXPECT_TRUE(winapi::gdi_delete_surface_dc(dc));
    // Without a surface no DC is created.
    EXPECT_EQ(winapi::gdi_create_surface_dc(nullptr, POINT{0, 0}, RECT{0, 0, 1, 1}, nullptr),
              nullptr);
}

TEST(SurfaceDcLimits, CountedWhileAliveAndStaleAfterwards) {
    winapi::Surface surface(2, 2);
    // A surface DC adds exactly one live object while it exists.
    const std::size_t before = winapi::gdi_live_object_count();
    HDC dc = winapi::gdi_create_surface_dc(&surface, POINT{0, 0}, RECT{0, 0, 2, 2}, nullptr);
    EXPECT_EQ(winapi::gdi_live_object_count(), before + 1);
    EXPECT_TRUE(winapi::gdi_delete_surface_dc(dc));
    EXPECT_EQ(winapi::gdi_live_object_count(), before);
    // Once deleted, the handle is stale: a second delete fails and drawing through it returns
    // CLR_INVALID.
    EXPECT_FALSE(winapi::gdi_delete_surface_dc(dc));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
}

}  // namespace
