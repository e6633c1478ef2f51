// The screens of the desktop as the headless display is given them: the screen
// metrics and monitor functions answer from them, and menus, drop-down lists,
// message boxes and dialogs open on their owner's screen, inside its work area, near
// every edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "sample_fixture.h"
#include "test_windows.h"
#include "windows.h"
// After windows.h, as on the platform.
#include "commdlg.h"

namespace {

namespace wt = winapi_testing;

// A primary 1920 x 1080 screen with a 40-pixel panel along its bottom; a 1280 x 1024
// screen on its right, 200 pixels higher, with a 30-pixel panel on top; a 3840 x 2160
// screen on its left with nothing taken.
const std::vector<wt::Screen> kScreens{
    {RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}},
    {RECT{1920, -200, 3200, 824}, RECT{1920, -170, 3200, 824}},
    {RECT{-3840, 0, 0, 2160}, RECT{-3840, 0, 0, 2160}},
};
// Indexes into kScreens, and the values screen_index returns.
constexpr int kPrimary = 0;
constexpr int kRight = 1;
constexpr int kLeft = 2;

// The headless display gets the screens for one test and its single 1024 x 768 one
// back afterwards.
class ScreensScope {
  public:
    // Headless display first, then the three screens; the destructor's empty list restores the
    // single screen.
    ScreensScope() {
        wt::use_headless_display();
        wt::set_screens(kScreens);
    }
    ~ScreensScope() { wt::set_screens({}); }
    // Not copyable, so only one destructor restores the screens.
    ScreensScope(const ScreensScope&) = delete;
    ScreensScope& operator=(const ScreensScope&) = delete;
};

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The index in kScreens of a monitor handle; -1 for none, -2 for an unknown one.
int screen_index(HMONITOR monitor) {
    if (monitor == nullptr) {
        return -1;
    }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(monitor, &info)) {
        return -2;
    }
    for (std::size_t i = 0; i < kScreens.size(); ++i) {
        if (same(info.rcMonitor, kScreens[i].bounds) && same(info.rcWork, kScreens[i].work)) {
            return static_cast<int>(i);
        }
    }
    return -2;
}

// Edges may coincide: a popup ending exactly at the work area's right edge counts as inside.
bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A printable form, so a failing EXPECT_EQ shows all four edges.
std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

TEST(ScreensTest, MetricsAndTheWorkAreaComeFromTheScreens) {
    // Without screens the headless display has one 1024 x 768 screen whose work area is all of it.
    wt::use_headless_display();
    wt::set_screens({});
    RECT work{};
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(768, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(1, GetSystemMetrics(SM_CMONITORS));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(describe(RECT{0, 0, 1024, 768}), describe(work));

    const ScreensScope screens;
    // The virtual screen runs from the 4K screen's left, -3840, to the right screen's right, 3200:
    // 7040 wide. It runs from the right screen's top, -200, to the 4K screen's bottom, 2160: 2360
    // tall. The screen-size metrics follow the primary screen only.
    const struct {
        int index;
        int value;
    } metrics[] = {
        {SM_CXSCREEN, 1920},        {SM_CYSCREEN, 1080},        {SM_XVIRTUALSCREEN, -3840},
        {SM_YVIRTUALSCREEN, -200},  {SM_CXVIRTUALSCREEN, 7040}, {SM_CYVIRTUALSCREEN, 2360},
        {SM_CMONITORS, 3},          {SM_CXFULLSCREEN, 1920},
    };
    for (const auto& metric : metrics) {
        EXPECT_EQ(metric.value, GetSystemMetrics(metric.index)) << "metric " << metric.index;
    }
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(describe(kScreens[kPrimary].work), describe(work));
    // A null output rectangle is rejected.
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
}

TEST(ScreensTest, MonitorFunctionsFindTheScreenOfAPointARectOrAWindow) {
    const ScreensScope screens;
    // Right and bottom edges are exclusive: (1919, 1079) is primary and (1920, 0) is right. (2500,
    // 830) is 6 pixels below the right screen and 580 from the primary, so only the nearest rule
    // finds a screen. (1925, 900) is 5 pixels from the primary's edge but 76 below the right
    // screen.
    const struct {
        POINT point;
        DWORD flags;
        int expected;
    } points[] = {
        {{100, 100}, MONITOR_DEFAULTTONULL, kPrimary},
        {{1919, 1079}, MONITOR_DEFAULTTONULL, kPrimary},
        {{1920, 0}, MONITOR_DEFAULTTONULL, kRight},
        {{2000, -150}, MONITOR_DEFAULTTONULL, kRight},
        {{-1, 5}, MONITOR_DEFAULTTONULL, kLeft},
        // In the gap below the right screen, nearer to it than to the primary one.
        {{2500, 830}, MONITOR_DEFAULTTONULL, -1},
        {{2500, 830}, MONITOR_DEFAULTTOPRIMARY, kPrimary},
        {{2500, 830}, MONITOR_DEFAULTTONEAREST, kRight},
        {{1925, 900}, MONITOR_DEFAULTTONEAREST, kPrimary},
        {{5000, 5000}, MONITOR_DEFAULTTONEAREST, kRight},
        {{-9000, 100}, MONITOR_DEFAULTTONEAREST, kLeft},
    };
    for (const auto& p : points) {
        EXPECT_EQ(p.expected, screen_index(MonitorFromPoint(p.point, p.flags)))
            << p.point.x << "," << p.point.y << " flags " << p.flags;
    }
    // A rectangle goes to the screen holding more of it: 1800-2100 has 120 pixels on the primary
    // and 180 on the right; 1700-2000 has 220 and 80.
    const struct {
        RECT rect;
        int expected;
    } rects[] = {
        {{1800, 100, 2100, 300}, kRight},  // more of it on the right screen
        {{1700, 100, 2000, 300}, kPrimary},
        {{-100, 2000, 50, 2100}, kLeft},
        {{4000, 0, 4100, 10}, -1},
    };
    for (const auto& r : rects) {
        EXPECT_EQ(r.expected, screen_index(MonitorFromRect(&r.rect, MONITOR_DEFAULTTONULL)))
            << describe(r.rect);
    }

    testwin::Fixture fixture;
    HWND window = fixture.top();
    // Only the position changes; MonitorFromWindow follows the moved window.
    SetWindowPos(window, nullptr, 2500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(kRight, screen_index(MonitorFromWindow(window, MONITOR_DEFAULTTONULL)));
    SetWindowPos(window, nullptr, -3000, 1900, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(kLeft, screen_index(MonitorFromWindow(window, MONITOR_DEFAULTTONULL)));

    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // Flags 0 is MONITOR_DEFAULTTONULL. (0, 0) lies on the primary screen and (-5, 0) on the 4K
    // one, which carries no primary flag.
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, 0), &info));
    EXPECT_EQ(static_cast<DWORD>(MONITORINFOF_PRIMARY), info.dwFlags);
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{-5, 0}, 0), &info));
    EXPECT_EQ(0u, info.dwFlags);
    // A cbSize one byte short is rejected, as are an unknown handle and a null structure.
    info.cbSize = sizeof(info) - 1;
    EXPECT_FALSE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, 0), &info));
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(0x7777), &info));
    EXPECT_FALSE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, 0), nullptr));
}

// Where the main window stands, and on which side of the File title its menu opens.
struct MenuCase {
    // Used only in failure messages.
    const char* name;
    POINT window;
    int screen;
    bool below;      // under the title, else over it
    bool leftAlign;  // its left edge under the title's, else against the work area's right
};

// Screens are installed before the base setup creates and paints the window, and removed only
// after the base teardown destroys it, so the window never lives on the single default screen.
class MenuPlacementTest : public sample::SampleWindowFixture {
  protected:
    void SetUp() override {
        wt::set_screens(kScreens);
        SampleWindowFixture::SetUp();
    }
    void TearDown() override {
        SampleWindowFixture::TearDown();
        wt::set_screens({});
    }
};

// Each case moves the window and clicks File. It then checks that the popup lies in the expected
// screen's work area, on the expected side of the bar, and aligned as expected.
TEST_F(MenuPlacementTest, AMenuOpensOnItsWindowsScreenInsideTheWorkArea) {
    const MenuCase cases[] = {
        {"middle of the primary screen", {800, 400}, kPrimary, true, true},
        {"bottom of the primary screen, over its panel", {1000, 960}, kPrimary, false, true},
        {"right edge of the primary screen", {1890, 300}, kPrimary, true, false},
        {"top of the right screen, under its panel", {2500, -170}, kRight, true, true},
        {"bottom right corner of the right screen", {3140, 760}, kRight, false, false},
        {"bottom of the 4K screen", {-900, 2100}, kLeft, false, true},
        {"top left corner of the 4K screen", {-3840, 0}, kLeft, true, true},
    };
    for (const MenuCase& c : cases) {
        SetWindowPos(window_, nullptr, c.window.x, c.window.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        wt::run_until_idle();
        POINT title{};
        ASSERT_TRUE(wt::menu_bar_item_center(window_, 0, &title));
        // A press and release at the title, with no move between.
        wt::mouse_down_screen(title);
        wt::mouse_up_screen(title);
        wt::run_until_idle();
        ASSERT_NE(nullptr, wt::open_menu_popup()) << c.name;
        RECT popup{};
        GetWindowRect(wt::open_menu_popup(), &popup);
        const RECT work = kScreens[static_cast<std::size_t>(c.screen)].work;
        EXPECT_TRUE(inside(popup, work)) << c.name << ": " << describe(popup);
        // The 19-pixel bar runs from title.y - 9 to title.y + 10; the popup edge may be 2 pixels
        // off.
        const int barTop = title.y - 9;
        const int barBottom = title.y + 10;
        if (c.below) {
            EXPECT_NEAR(barBottom, popup.top, 2) << c.name << ": " << describe(popup);
        } else {
            EXPECT_NEAR(barTop, popup.bottom, 2) << c.name << ": " << describe(popup);
        }
        if (c.leftAlign) {
            EXPECT_NEAR(title.x, popup.left, 20) << c.name << ": " << describe(popup);
        } else {
            // A popup that would pass the work area's right edge is pushed back to end exactly
            // there, as for the window at x 1890 near the primary's edge at 1920.
            EXPECT_EQ(work.right, popup.right) << c.name << ": " << describe(popup);
        }
        wt::press_key(VK_ESCAPE);
        wt::press_key(VK_ESCAPE);
        wt::run_until_idle();
    }
}

// A drop-down list below its box, or above it where the work area ends.
TEST(ScreensTest, ADropDownListOpensInsideTheWorkAreaOfItsScreen) {
    const ScreensScope screens;
    testwin::Fixture fixture;
    HWND window = fixture.top(testwin::kClassName, WS_SYSMENU, 300, 200, "Lists");
    // The height given includes the dropped list.
    HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                                 10, 10, 150, 200, window, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, combo);
    for (int i = 0; i < 8; ++i) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("An entry"));
    }
    ShowWindow(window, SW_SHOW);
    const struct {
        const char* name;
        POINT window;
        int screen;
        bool below;
    } cases[] = {
        {"middle of the primary screen", {500, 300}, kPrimary, true},
        {"just above the primary screen's panel", {500, 960}, kPrimary, false},
        {"bottom of the right screen", {2000, 770}, kRight, false},
        {"right edge of the 4K screen", {-80, 1000}, kLeft, true},
    };
    for (const auto& c : cases) {
        SetWindowPos(window, nullptr, c.window.x, c.window.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        wt::run_until_idle();
        RECT list{};
        RECT box{};
        // Screen coordinates, compared with the box's window rectangle.
        SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
        GetWindowRect(combo, &box);
        const RECT work = kScreens[static_cast<std::size_t>(c.screen)].work;
        EXPECT_TRUE(inside(list, work)) << c.name << ": " << describe(list);
        // Below, the list starts where the box ends; above, it ends where the box starts.
        if (c.below) {
            EXPECT_EQ(box.bottom, list.top) << c.name;
        } else {
            EXPECT_EQ(box.top, list.bottom) << c.name;
        }
        // Closed before the next move, so each case opens it fresh.
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        wt::run_until_idle();
    }
}

// A message box and a common dialog opened by a window: centred on it where the work
// area of its screen leaves room, else moved just as far as it takes to stay inside.
TEST(ScreensTest, MessageBoxesAndDialogsOpenOverTheirOwnerInsideTheWorkArea) {
    const ScreensScope screens;
    testwin::Fixture fixture;
    HWND owner = fixture.top(testwin::kClassName, WS_SYSMENU, 400, 300, "Owner");
    ShowWindow(owner, SW_SHOW);
    wt::run_until_idle();

    // Opens the box or dialog and reads where it stands, then closes it.
    const std::function<RECT()> openers[] = {
        [] {
            RECT shown{};
            // MessageBoxA runs its own modal loop, and the idle step runs inside it. The step
            // reads the box as the active window and presses Escape so the call returns. It is
            // cleared before the lambda returns, so shown, captured by reference, is still alive
            // and later idle runs do nothing.
            wt::set_idle_step([&shown] {
                GetWindowRect(GetActiveWindow(), &shown);
                wt::press_key(VK_ESCAPE);
            });
            // The active window is the owner, made active by each case before this runs.
            MessageBoxA(GetActiveWindow(), "Save changes to t.qkf?", "Unsaved", MB_YESNOCANCEL);
            wt::clear_idle_step();
            return shown;
        },
        [owner] {
            RECT shown{};
            // ChooseColorA needs 16 custom colours to point at; static keeps them across calls.
            static COLORREF custom[16] = {};
            CHOOSECOLORA choice{};
            choice.lStructSize = sizeof(choice);
            choice.hwndOwner = owner;
            choice.lpCustColors = custom;
            wt::set_idle_step([&shown] {
                GetWindowRect(GetActiveWindow(), &shown);
                wt::press_key(VK_ESCAPE);
            });
            ChooseColorA(&choice);
            wt::clear_idle_step();
            return shown;
        },
    };
    const struct {
        const char* name;
        POINT owner;
        int screen;
        bool centred;
    } cases[] = {
        {"middle of the primary screen", {700, 400}, kPrimary, true},
        {"bottom right of the primary screen", {1700, 950}, kPrimary, false},
        {"partly above the right screen", {2400, -440}, kRight, false},
        {"bottom right of the right screen", {3000, 700}, kRight, false},
        {"bottom right of the 4K screen", {-250, 2050}, kLeft, false},
        {"middle of the 4K screen", {-2000, 1000}, kLeft, true},
    };
    for (const auto& opener : openers) {
        for (const auto& c : cases) {
            SetWindowPos(owner, nullptr, c.owner.x, c.owner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            // Made active so the message box, owned by GetActiveWindow, opens over this window.
            SetActiveWindow(owner);
            wt::run_until_idle();
            const RECT shown = opener();
            const RECT work = kScreens[static_cast<std::size_t>(c.screen)].work;
            EXPECT_TRUE(inside(shown, work)) << c.name << ": " << describe(shown);
            RECT ownerRect{};
            GetWindowRect(owner, &ownerRect);
            // Difference of centres in whole pixels, so a centred box may be 1 pixel off.
            const int dx = (shown.left + shown.right) / 2 - (ownerRect.left + ownerRect.right) / 2;
            const int dy = (shown.top + shown.bottom) / 2 - (ownerRect.top + ownerRect.bottom) / 2;
            if (c.centred) {
                EXPECT_NEAR(0, dx, 1) << c.name;
                EXPECT_NEAR(0, dy, 1) << c.name;
            } else {
                // A moved box touches at least one of these edges. For example, the owner at y
                // -440 sits above the right screen's work top of -170, so the box is pushed down
                // to it.
                EXPECT_TRUE(shown.right == work.right || shown.bottom == work.bottom ||
                            shown.top == work.top)
                    << c.name << ": against an edge of the work area, " << describe(shown);
                // Moved only as far as needed, so the centres stay under 400 pixels apart in x
                // plus y.
                EXPECT_LT(std::abs(dx) + std::abs(dy), 400) << c.name << ": still near its owner";
            }
        }
    }
}

}  // namespace
