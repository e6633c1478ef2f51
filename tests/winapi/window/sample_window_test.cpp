// The sample program on the headless display: creation order, sizes, the painted
// grid against a reference picture, invalidation and clipping, Rectangle with a
// 2-pixel pen, StretchBlt both ways, menu commands by mouse and keyboard, closing
// menus, and repainting without leaking drawing objects or windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sample_app.h"
#include "sample_fixture.h"
#include "winapi_testing.h"
#include "window_reference.h"

namespace {

namespace wt = winapi_testing;

// The fixture has already shown and painted the window and emptied the queue, so each test starts
// from a fully painted screen.
class SampleWindowTest : public sample::SampleWindowFixture {
  protected:
    // Compares with data/<name>.png; QKF_UPDATE_REFERENCES=1 writes it instead.
    void expect_reference(const wt::Image& image, const std::string& name) {
        EXPECT_TRUE(
            testsupport::matches_reference(image, QKWIN_TEST_DATA, QKWIN_TEST_OUTPUT, name));
    }

    // Reads client coordinates through a fresh window DC, released at once so no DC is held
    // between probes.
    COLORREF pixel(int x, int y) {
        HDC dc = GetDC(window_);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window_, dc);
        return colour;
    }

    // The move comes first so the press lands under the pointer; running until idle lets the
    // click's messages and repaints finish before anything is checked.
    void click_screen(POINT p) {
        wt::mouse_move_screen(p);
        wt::mouse_down_screen(p);
        wt::mouse_up_screen(p);
        wt::run_until_idle();
    }

    void open_menu(int index) {
        POINT bar;
        ASSERT_TRUE(wt::menu_bar_item_center(window_, index, &bar));
        click_screen(bar);
        ASSERT_NE(nullptr, wt::open_menu_popup());
    }
};

// Only creation and size messages are kept. The child's whole creation, its WM_SIZE included,
// falls inside the main window's WM_CREATE, and the main window's WM_SIZE follows once that
// returns.
TEST_F(SampleWindowTest, CreationRunsTheChildsCreationInsideTheMainWindowsCreate) {
    const sample::State& s = sample::state();
    std::vector<std::pair<HWND, UINT>> order;
    for (const sample::LoggedMessage& entry : s.log) {
        if (entry.message == WM_NCCREATE || entry.message == WM_CREATE ||
            entry.message == WM_SIZE) {
            order.emplace_back(entry.window, entry.message);
        }
    }
    const std::vector<std::pair<HWND, UINT>> expected{{window_, WM_NCCREATE}, {window_, WM_CREATE},
                                                      {s.child, WM_NCCREATE}, {s.child, WM_CREATE},
                                                      {s.child, WM_SIZE},     {window_, WM_SIZE}};
    EXPECT_EQ(expected, order);
    EXPECT_EQ(s.child, GetDlgItem(window_, sample::kChildId));
}

TEST_F(SampleWindowTest, OuterAndClientSizesHoldTheEditorsLayout) {
    RECT outer;
    RECT client;
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    EXPECT_EQ(350, outer.right - outer.left);
    EXPECT_EQ(350, outer.bottom - outer.top);
    // Width is 350 - 2 * 3 for the frames; height is 350 - 3 - 19 - 19 - 3 = 306 for frames,
    // caption and menu bar.
    EXPECT_EQ(344, client.right);
    EXPECT_EQ(306, client.bottom);
    // The client area starts below the frame, the caption and a menu bar exactly
    // SM_CYMENU tall, as on the platform (19 pixels there too).
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
    // 3 + 19 + 19 = 41, the same offset the click test adds to presented rectangles.
    EXPECT_EQ(origin.y - outer.top, GetSystemMetrics(SM_CYDLGFRAME) +
                                        GetSystemMetrics(SM_CYCAPTION) +
                                        GetSystemMetrics(SM_CYMENU));
    // Grid to 210 x 270, side panel to x 320, web address line to y 298 fit.
    EXPECT_GE(client.right, sample::kSwatchLeft + 100);
    // 270 + 3 + 25 = 298.
    EXPECT_GE(client.bottom, sample::kGridBottom + 3 + 25);
}

TEST_F(SampleWindowTest, ScreenshotMatchesTheReference) {
    expect_reference(wt::window_pixels(window_), "sample_window");
}

TEST_F(SampleWindowTest, CellsDrawnWithATwoPixelPenCoverTheirSquareAndTouchTheNext) {
    // Cell (0, 0) is the square (10, 20)-(20, 30); the next column is drawn later.
    const COLORREF first = sample::initial_cell_colour(0, 0);
    // Stops at 18 each way, so only the inner 9 x 9 is checked.
    for (int x = 10; x < 19; ++x) {
        for (int y = 20; y < 29; ++y) {
            ASSERT_EQ(first, pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(RGB(192, 192, 192), pixel(8, 25));   // left margin stays face grey
    EXPECT_EQ(RGB(192, 192, 192), pixel(15, 18));  // top margin too
    const COLORREF last =
        sample::initial_cell_colour(sample::kGridColumns - 1, sample::kGridRows - 1);
    // (205, 265) lies in cell (19, 24), (200, 260)-(210, 270).
    EXPECT_EQ(last, pixel(205, 265));
    EXPECT_EQ(sample::kSwatchColour, pixel(sample::kSwatchLeft + 50, 185));
    EXPECT_EQ(sample::kChildColour, wt::client_pixels(sample::state().child).at(5, 5));
}

TEST_F(SampleWindowTest, StretchBltRepeatsWhenEnlargingAndAndsWhenShrinking) {
    const int left = sample::kEnlargedLeft;
    const int top = sample::kPictureTop;
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // Each quarter of the 4 x 4 source covers 8 x 8 pixels; the probes take the corners of the red
    // and blue quarters and points in the green and black ones.
    const Probe enlarged[] = {
        {left, top, RGB(255, 0, 0)},        {left + 7, top + 7, RGB(255, 0, 0)},
        {left + 8, top, RGB(0, 0, 255)},    {left + 15, top + 7, RGB(0, 0, 255)},
        {left, top + 8, RGB(0, 255, 0)},    {left + 8, top + 8, RGB(0, 0, 0)},
        {left + 15, top + 15, RGB(0, 0, 0)}};
    for (const Probe& p : enlarged) {
        EXPECT_EQ(p.colour, pixel(p.x, p.y)) << p.x << "," << p.y;
    }
    const int shrunk = sample::kShrunkLeft;
    // One AND per 2 x 2 block: the last is (12, 34, 56) & (12, 34, 56) & white & (0xF0, 0xFF,
    // 0x0F), giving (0, 34, 8).
    const COLORREF anded[] = {RGB(0, 255, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 34, 8)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(anded[i], pixel(shrunk + i, top)) << i;
    }
}

TEST_F(SampleWindowTest, AClickRepaintsOnlyItsCellAndOnlyThatIsPresented) {
    const wt::Image before = wt::client_pixels(window_);
    const int childPaints = sample::state().childPaints;
    // Cleared after the snapshot so that only what the click presents is examined.
    wt::clear_presented();
    wt::click(window_, 45, 65);  // cell (3, 4): square (40, 60)-(50, 70)
    const wt::Image after = wt::client_pixels(window_);
    ASSERT_EQ(before.width, after.width);
    int changed = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            // The box the click handler invalidates for cell (3, 4), with right and bottom
            // exclusive.
            const bool inRepaint = x >= 39 && x < 51 && y >= 59 && y < 71;
            if (!inRepaint) {
                ASSERT_EQ(before.at(x, y), after.at(x, y)) << x << "," << y;
            } else if (before.at(x, y) != after.at(x, y)) {
                ++changed;
            }
        }
    }
    // The red cell changes at least 100 of the box's 144 pixels.
    EXPECT_GE(changed, 100);
    EXPECT_EQ(RGB(255, 0, 0), after.at(45, 65));
    EXPECT_EQ(childPaints, sample::state().childPaints);
    // Window coordinates, so the bounds add the 3-pixel frame across and 41 pixels above the
    // client.
    const std::vector<RECT> presented = wt::presented_rects(window_);
    ASSERT_FALSE(presented.empty());
    for (const RECT& r : presented) {
        EXPECT_GE(r.left, 3 + 39);
        EXPECT_LE(r.right, 3 + 51);
        EXPECT_GE(r.top, 41 + 59);  // frame 3, caption 19 and menu bar 19 above the client
        EXPECT_LE(r.bottom, 41 + 71);
    }
}

TEST_F(SampleWindowTest, MenuItemsClickedOnTheBarAndInThePopupSendTheirCommand) {
    open_menu(0);
    POINT item;
    // Hovered first so its highlight is in the reference picture.
    ASSERT_TRUE(wt::menu_popup_item_center(0, &item));
    wt::mouse_move_screen(item);
    wt::run_until_idle();
    expect_reference(wt::window_pixels(wt::open_menu_popup()), "sample_file_menu");
    click_screen(item);
    EXPECT_EQ(nullptr, wt::open_menu_popup());
    // Only 40003 is recorded, and its WM_COMMAND carries the id alone in wParam, high word 0.
    EXPECT_EQ((std::vector<UINT>{40003}), sample::state().commands);
    for (const sample::LoggedMessage& entry : sample::state().log) {
        if (entry.message == WM_COMMAND) {
            EXPECT_EQ(40003u, entry.wParam);
        }
    }
    // The button went up inside the menu: later moves carry no button.
    sample::state().log.clear();
    wt::mouse_move(window_, 45, 65);
    wt::run_until_idle();
    for (const sample::LoggedMessage& entry : sample::state().log) {
        if (entry.message == WM_MOUSEMOVE) {
            EXPECT_EQ(0u, entry.wParam);
        }
    }
    // Exit: item 3 of File, after the separator.
    open_menu(0);
    ASSERT_TRUE(wt::menu_popup_item_center(3, &item));
    click_screen(item);
    // 40001 is recorded and posts a quit with code 0, read back by quit_requested.
    EXPECT_EQ((std::vector<UINT>{40003, 40001}), sample::state().commands);
    int code = -1;
    EXPECT_TRUE(wt::quit_requested(&code));
    EXPECT_EQ(0, code);
}

TEST_F(SampleWindowTest, SeparatorsAndBlankPopupAreaChooseNothing) {
    open_menu(0);
    POINT separator;
    // Item 1 of File is the separator.
    ASSERT_TRUE(wt::menu_popup_item_center(1, &separator));
    click_screen(separator);
    EXPECT_NE(nullptr, wt::open_menu_popup());
    EXPECT_TRUE(sample::state().commands.empty());
    // Escape closes the popup left open, so teardown starts with no menu.
    wt::press_key(VK_ESCAPE);
    wt::run_until_idle();
}

TEST_F(SampleWindowTest, KeyboardMovesThroughItemsAndMenusAndEnterChooses) {
    open_menu(0);
    wt::press_key(VK_RIGHT);  // to Edit, which opens with Options highlighted
    wt::press_key(VK_DOWN);   // over the separator to Set Transparent Color
    wt::press_key(VK_RETURN);
    wt::run_until_idle();
    EXPECT_EQ(nullptr, wt::open_menu_popup());
    EXPECT_EQ((std::vector<UINT>{40008}), sample::state().commands);
    open_menu(2);
    wt::press_key(VK_UP);  // wraps to the last (only) item: About
    wt::press_key(VK_RETURN);
    wt::run_until_idle();
    EXPECT_EQ((std::vector<UINT>{40008, 40002}), sample::state().commands);
}

TEST_F(SampleWindowTest, EscapeOrAClickElsewhereClosesTheMenuWithoutACommand) {
    // Taken before any menu opens, to check that the bar is redrawn exactly afterwards.
    const wt::Image closed = wt::window_pixels(window_);
    open_menu(1);
    wt::press_key(VK_ESCAPE);
    wt::run_until_idle();
    EXPECT_EQ(nullptr, wt::open_menu_popup());

    open_menu(1);
    const COLORREF cellBefore = pixel(45, 65);
    POINT cell{45, 65};
    // click_screen takes screen coordinates.
    ClientToScreen(window_, &cell);
    click_screen(cell);  // closes the menu only: the cell is not painted
    EXPECT_EQ(nullptr, wt::open_menu_popup());
    EXPECT_EQ(cellBefore, pixel(45, 65));

    open_menu(1);
    POINT bar;
    ASSERT_TRUE(wt::menu_bar_item_center(window_, 1, &bar));
    click_screen(bar);  // the open entry again
    EXPECT_EQ(nullptr, wt::open_menu_popup());
    EXPECT_TRUE(sample::state().commands.empty());
    const wt::Image after = wt::window_pixels(window_);
    EXPECT_TRUE(closed.pixels == after.pixels);  // the bar is drawn as before
}

TEST_F(SampleWindowTest, RepaintingManyTimesLeaksNoDrawingObjectsOrWindows) {
    // Baselines taken after setup, so only objects or windows the loop fails to free change them.
    const std::size_t objects = wt::live_gdi_object_count();
    const std::size_t windows = wt::live_window_count();
    for (int i = 0; i < 50; ++i) {
        InvalidateRect(window_, nullptr, TRUE);
        wt::run_until_idle();
        // Cycles menus 0, 1 and 2, so each popup is opened and closed repeatedly.
        open_menu(i % 3);
        wt::press_key(VK_ESCAPE);
        wt::run_until_idle();
    }
    // Each full invalidation brings at least one WM_PAINT.
    EXPECT_GE(sample::state().mainPaints, 50);
    EXPECT_EQ(objects, wt::live_gdi_object_count());
    EXPECT_EQ(windows, wt::live_window_count());
}

}  // namespace
