// Windows shown at a whole-number factor for dense screens: which setting decides
// the factor, and the sample program at factor 2, whose windows and menus the
// display shows with every pixel doubled while the program keeps its own pixels and
// input at the display's pixels lands where the user pointed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/scaled_display.h"
#include "displayed_window.h"
#include "sample_app.h"
#include "winapi_testing.h"

namespace {

namespace wt = winapi_testing;

constexpr int kFactor = 2;

TEST(DisplayScaleChoiceTest, TheFirstValidSettingWinsAndDotsPerInchGiveOneTwoOrThree) {
    struct Case {
        const char* qkwinScale;
        const char* gdkScale;
        const char* xftDpi;
        int factor;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1},
        {"2", "3", "288", 2},  // our own setting first
        {"1", "3", "288", 1},
        {nullptr, "3", "96", 3},  // then the toolkits' one
        {"", "2", nullptr, 2},
        {nullptr, "1", "192", 1},  // a valid 1 is a choice, not a gap
        {nullptr, nullptr, "96", 1},
        {nullptr, nullptr, "143.9", 1},
        {nullptr, nullptr, "144", 2},
        {nullptr, nullptr, "192", 2},
        {nullptr, nullptr, "192.0 ", 2},
        {nullptr, nullptr, "239", 2},
        {nullptr, nullptr, "240", 3},
        {nullptr, nullptr, "384", 3},  // no more than triple from the dots per inch
        {"8", nullptr, nullptr, 8},
        // Settings that are not valid are passed over for the next one.
        {"0", "2", nullptr, 2},
        {"9", nullptr, "192", 2},  // beyond the largest factor
        {"-2", nullptr, "192", 2},
        {"+2", nullptr, nullptr, 1},
        {" 2", nullptr, nullptr, 1},
        {"2x", nullptr, nullptr, 1},
        {"1.5", "2", nullptr, 2},
        {"99999999999999999999", nullptr, nullptr, 1},
        {nullptr, "two", "240", 3},
        {nullptr, nullptr, "", 1},
        {nullptr, nullptr, "high", 1},
        {nullptr, nullptr, "-192", 1},
        {nullptr, nullptr, "0", 1},
        {nullptr, nullptr, "nan", 1},
        {nullptr, nullptr, "inf", 1},
        {nullptr, nullptr, "192dpi", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.factor, winapi::display_scale_from(c.qkwinScale, c.gdkScale, c.xftDpi))
            << "QKWIN_SCALE=" << (c.qkwinScale ? c.qkwinScale : "(unset)")
            << " GDK_SCALE=" << (c.gdkScale ? c.gdkScale : "(unset)")
            << " Xft.dpi=" << (c.xftDpi ? c.xftDpi : "(unset)");
    }
}

void save(const wt::Image& image, const std::string& name) {
    std::string error;
    EXPECT_TRUE(wt::save_png(image, std::string(QKWIN_TEST_OUTPUT) + "/" + name + ".png", &error))
        << error;
}

// Expects `window` shown as its own pixels enlarged, and keeps what is shown.
void expect_shown_enlarged(HWND window, const std::string& name) {
    save(wt::displayed_pixels(window), name);
    EXPECT_TRUE(testsupport::shown_enlarged(window, kFactor)) << name;
}

// A point of `window` (screen coordinates of the program) as the display shows it,
// from the window's displayed corner; `within` picks one of the factor x factor
// display pixels the program's pixel became.
POINT displayed(HWND window, POINT screen, int within) {
    RECT place{};
    GetWindowRect(window, &place);
    return POINT{(screen.x - place.left) * kFactor + within,
                 (screen.y - place.top) * kFactor + within};
}

void click_displayed(HWND window, POINT at) {
    wt::mouse_move_displayed(window, at);
    wt::mouse_down_displayed(window, at);
    wt::mouse_up_displayed(window, at);
    wt::run_until_idle();
}

class ScaledSampleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wt::use_headless_display();
        wt::use_display_scale(kFactor);
        // A 2048 x 1536 screen: the program sees it as 1024 x 768.
        const RECT screen{0, 0, 1024 * kFactor, 768 * kFactor};
        wt::set_screens({{screen, screen}});
        wt::clear_idle_step();
        sample::register_classes(GetModuleHandleA(nullptr));
        window_ = sample::create_main_window(GetModuleHandleA(nullptr));
        ASSERT_NE(nullptr, window_);
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
        wt::run_until_idle();
    }
    void TearDown() override {
        DestroyWindow(window_);
        wt::run_until_idle();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        sample::release_objects();
        wt::set_screens({});
    }
    POINT client_to_screen(int x, int y) const {
        POINT point{x, y};
        ClientToScreen(window_, &point);
        return point;
    }

    HWND window_ = nullptr;
};

TEST_F(ScaledSampleTest, TheProgramKeepsItsPixelsAndTheDisplayShowsEachAsTwoByTwo) {
    ASSERT_EQ(kFactor, winapi::display_scale());
    RECT place{};
    GetWindowRect(window_, &place);
    EXPECT_EQ(sample::kMainWidth, place.right - place.left);
    EXPECT_EQ(sample::kMainHeight, place.bottom - place.top);
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(768, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(19, GetSystemMetrics(SM_CYCAPTION));
    expect_shown_enlarged(window_, "scaled_sample_window");

    // A repaint of a part shows that part doubled, the rest as it was.
    sample::state().cells[3][4] = RGB(0, 0, 255);
    const RECT cell = sample::cell_rect(3, 4);
    InvalidateRect(window_, &cell, TRUE);
    wt::clear_presented();
    wt::run_until_idle();
    const std::vector<RECT> presented = wt::presented_rects(window_);
    ASSERT_FALSE(presented.empty());
    for (const RECT& r : presented) {
        EXPECT_LT(r.right - r.left, sample::kMainWidth) << "the whole window was presented";
    }
    expect_shown_enlarged(window_, "scaled_sample_window_repainted");
}

TEST_F(ScaledSampleTest, AClickAtAnyDisplayPixelOfACellPaintsThatCell) {
    struct Case {
        int column;
        int row;
        bool lastPixel;  // the last program pixel that hits the cell, or the first
        int within;      // which of the two display pixels across and down
    };
    const Case cases[] = {{0, 0, false, 0}, {0, 0, true, 1},   {3, 4, true, 0},
                          {3, 4, true, 1},  {19, 24, true, 1}, {7, 11, false, 1}};
    for (const Case& c : cases) {
        const RECT cell = sample::cell_rect(c.column, c.row);
        // The sample takes a click on a cell's right or bottom line as the cell's.
        const POINT pixel = c.lastPixel ? client_to_screen(cell.right, cell.bottom)
                                        : client_to_screen(cell.left + 1, cell.top + 1);
        const COLORREF colour = RGB(c.column * 10, c.row * 10, c.within * 100 + 1);
        sample::state().paintColour = colour;
        click_displayed(window_, displayed(window_, pixel, c.within));
        EXPECT_EQ(colour, sample::state().cells[c.column][c.row])
            << "cell " << c.column << ", " << c.row << (c.lastPixel ? " last" : " first")
            << " pixel, display pixel " << c.within;
    }
    expect_shown_enlarged(window_, "scaled_sample_window_clicked");
}

TEST_F(ScaledSampleTest, MenusOpenWhereClickedShowDoubledAndChooseByDisplayPixels) {
    POINT bar{};
    ASSERT_TRUE(wt::menu_bar_item_center(window_, 1, &bar));  // Edit
    click_displayed(window_, displayed(window_, bar, 1));
    const HWND popup = wt::open_menu_popup();
    ASSERT_NE(nullptr, popup);
    expect_shown_enlarged(popup, "scaled_sample_menu");

    POINT item{};
    ASSERT_TRUE(wt::menu_popup_item_center(2, &item));  // Set Transparent Color
    click_displayed(popup, displayed(popup, item, 1));
    EXPECT_EQ(nullptr, wt::open_menu_popup());
    ASSERT_FALSE(sample::state().commands.empty());
    EXPECT_EQ(40008U, sample::state().commands.back());
}

TEST_F(ScaledSampleTest, AMovedWindowIsShownAtItsPlaceDoubled) {
    SetWindowPos(window_, nullptr, 123, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    wt::run_until_idle();
    expect_shown_enlarged(window_, "scaled_sample_window_moved");
    SetWindowPos(window_, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    wt::run_until_idle();
    expect_shown_enlarged(window_, "scaled_sample_window_resized");
}

}  // namespace
