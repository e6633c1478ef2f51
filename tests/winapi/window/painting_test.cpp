// Invalid areas and painting: erase with the class brush, the paint rectangle and its
// clipping, children painted after (and because of) their parent, hidden windows,
// window DCs, and presenting only what changed.
#include <gtest/gtest.h>

#include "test_windows.h"

namespace {

using testwin::Fixture;
using testwin::messages_of;
namespace wt = winapi_testing;

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(10, 20, 30);

// Paints the whole client in kInk on every WM_PAINT, through the clipped paint DC.
void paint_everything_in_ink(HWND target, std::vector<RECT>* paintRects,
                             std::vector<BOOL>* erased) {
    testwin::hook() = [=](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (window != target || message != WM_PAINT) {
            return false;
        }
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (paintRects != nullptr) {
            paintRects->push_back(paint.rcPaint);
        }
        if (erased != nullptr) {
            erased->push_back(paint.fErase);
        }
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(kInk);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        *result = 0;
        return true;
    };
}

int count_colour(const wt::Image& image, COLORREF colour) {
    int count = 0;
    for (std::uint32_t pixel : image.pixels) {
        count += pixel == colour ? 1 : 0;
    }
    return count;
}

// A shown top-level window of 120 x 80 with a white class background: a client of
// 114 x 55 pixels once it has painted.
HWND show_white_window(Fixture& fixture) {
    HWND window = fixture.top(testwin::kWhiteClassName, WS_SYSMENU, 120, 80);
    ShowWindow(window, SW_SHOW);
    wt::run_until_idle();
    return window;
}

TEST(PaintingTest, ShowingPaintsTheFrameAndErasesWithTheClassColour) {
    Fixture fixture;
    HWND window = show_white_window(fixture);
    const wt::Image client = wt::client_pixels(window);
    ASSERT_EQ(114, client.width);
    ASSERT_EQ(55, client.height);
    EXPECT_EQ(client.width * client.height, count_colour(client, kWhite));
    const wt::Image outer = wt::window_pixels(window);
    EXPECT_EQ(RGB(0, 0, 128), outer.at(40, 3 + 9));  // active caption blue
    EXPECT_EQ(kFace, outer.at(2, 40));               // frame in button face
}

TEST(PaintingTest, OnlyTheInvalidAreaChangesAndIsPresented) {
    Fixture fixture;
    HWND window = show_white_window(fixture);
    std::vector<RECT> paintRects;
    std::vector<BOOL> erased;
    paint_everything_in_ink(window, &paintRects, &erased);
    wt::clear_presented();
    const RECT cell{20, 10, 32, 22};
    InvalidateRect(window, &cell, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(cell.left, update.left);
    wt::run_until_idle();
    ASSERT_EQ(1u, paintRects.size());
    EXPECT_EQ((std::vector<LONG>{20, 10, 32, 22}),
              (std::vector<LONG>{paintRects[0].left, paintRects[0].top, paintRects[0].right,
                                 paintRects[0].bottom}));
    EXPECT_FALSE(erased[0]);  // the class brush erased it already
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    const wt::Image client = wt::client_pixels(window);
    for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
            const bool inside = x >= 20 && x < 32 && y >= 10 && y < 22;
            ASSERT_EQ(inside ? kInk : kWhite, client.at(x, y)) << x << "," << y;
        }
    }
    // The display gets exactly the repainted block, in window-surface coordinates.
    const std::vector<RECT> presented = wt::presented_rects(window);
    ASSERT_EQ(1u, presented.size());
    EXPECT_EQ((std::vector<LONG>{3 + 20, 22 + 10, 3 + 32, 22 + 22}),
              (std::vector<LONG>{presented[0].left, presented[0].top, presented[0].right,
                                 presented[0].bottom}));
}

TEST(PaintingTest, ValidatedAreasAreNotPaintedAndEraseIsOptional) {
    Fixture fixture;
    HWND window = show_white_window(fixture);
    std::vector<RECT> paintRects;
    std::vector<BOOL> erased;
    paint_everything_in_ink(window, &paintRects, &erased);
    testwin::log().clear();
    const RECT band{0, 0, 114, 10};
    InvalidateRect(window, &band, FALSE);
    ValidateRect(window, nullptr);
    wt::run_until_idle();
    EXPECT_TRUE(paintRects.empty());
    InvalidateRect(window, &band, FALSE);
    const RECT top{0, 0, 114, 4};
    ValidateRect(window, &top);
    wt::run_until_idle();
    ASSERT_EQ(1u, paintRects.size());
    EXPECT_EQ(4, paintRects[0].top);
    EXPECT_TRUE(messages_of(window, {WM_ERASEBKGND}).empty());  // invalidated without erase
}

TEST(PaintingTest, ChildrenPaintAfterTheirParentAndRepaintWhenItsAreaIsInvalidated) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child =
        fixture.child(parent, 30, 30, 40, 20, 1, WS_CHILD | WS_VISIBLE, testwin::kWhiteClassName);
    HWND hidden = fixture.child(parent, 80, 30, 20, 20, 2, WS_CHILD, testwin::kWhiteClassName);
    ShowWindow(parent, SW_SHOW);
    wt::run_until_idle();
    testwin::log().clear();
    InvalidateRect(parent, nullptr, TRUE);  // covers the child
    wt::run_until_idle();
    std::vector<HWND> paintOrder;
    for (const testwin::Entry& entry : testwin::log()) {
        if (entry.message == WM_PAINT) {
            paintOrder.push_back(entry.window);
        }
    }
    EXPECT_EQ((std::vector<HWND>{parent, child}), paintOrder);
    EXPECT_TRUE(messages_of(hidden, {WM_PAINT, WM_ERASEBKGND}).empty());
    // The parent's erase does not show through: the child repainted white on top.
    const wt::Image client = wt::client_pixels(parent);
    EXPECT_EQ(kWhite, client.at(35, 35));
    EXPECT_EQ(kFace, client.at(85, 35));  // hidden child: the parent's face

    testwin::log().clear();
    const RECT away{200, 200, 210, 210};
    InvalidateRect(parent, &away, TRUE);  // misses the child
    wt::run_until_idle();
    EXPECT_TRUE(messages_of(child, {WM_PAINT}).empty());
}

TEST(PaintingTest, AChildInsideTheUnionOfTwoRequestsRepaintsToo) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child =
        fixture.child(parent, 30, 30, 40, 20, 1, WS_CHILD | WS_VISIBLE, testwin::kWhiteClassName);
    ShowWindow(parent, SW_SHOW);
    wt::run_until_idle();
    testwin::log().clear();
    // Neither request touches the child, but the parent's one invalid rectangle
    // spans both and is erased and painted whole.
    const RECT left{5, 5, 15, 15};
    const RECT right{100, 60, 110, 70};
    InvalidateRect(parent, &left, TRUE);
    InvalidateRect(parent, &right, TRUE);
    wt::run_until_idle();
    EXPECT_FALSE(messages_of(child, {WM_PAINT}).empty());
    EXPECT_EQ(kWhite, wt::client_pixels(parent).at(35, 35)) << "the parent's erase shows";
}

TEST(PaintingTest, WindowDcDrawsOnlyIntoTheVisibleClientArea) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child =
        fixture.child(parent, 300, 30, 100, 20, 1, WS_CHILD | WS_VISIBLE, testwin::kWhiteClassName);
    ShowWindow(parent, SW_SHOW);
    wt::run_until_idle();
    HDC dc = GetDC(child);
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(child, WindowFromDC(dc));
    RECT all{-50, -50, 500, 500};
    HBRUSH brush = CreateSolidBrush(kInk);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EXPECT_EQ(1, ReleaseDC(child, dc));
    EXPECT_EQ(0, ReleaseDC(child, dc));  // released once only
    const wt::Image client = wt::client_pixels(parent);
    // The child reaches beyond the parent's 344-pixel client width and is cut there.
    EXPECT_EQ(kInk, client.at(300, 30));
    EXPECT_EQ(kInk, client.at(343, 49));
    EXPECT_EQ(kFace, client.at(299, 30));
    EXPECT_EQ(kFace, client.at(300, 50));
    const wt::Image outer = wt::window_pixels(parent);
    EXPECT_NE(kInk, outer.at(349, 22 + 35));  // the frame stays
}

}  // namespace
