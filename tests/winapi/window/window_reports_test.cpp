// Activation, moves and minimizing, whether the program asks for them or the display
// reports them: the messages and their order, and what the desktop is told (focus,
// title, iconified) through the headless display.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "display/headless/headless_display.h"
#include "test_windows.h"
#include "window/window_internal.h"

namespace {

using testwin::Entry;
using testwin::Fixture;

constexpr UINT kActivationMessages[] = {WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};
constexpr UINT kPlacementMessages[] = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};

// The log from `start` on, keeping the listed messages, as (window, message, wParam).
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    bool operator==(const Seen& other) const {
        return window == other.window && message == other.message && wParam == other.wParam;
    }
};

template <std::size_t N>
std::vector<Seen> seen_since(std::size_t start, const UINT (&wanted)[N]) {
    std::vector<Seen> result;
    const std::vector<Entry>& log = testwin::log();
    for (std::size_t i = start; i < log.size(); ++i) {
        for (UINT message : wanted) {
            if (log[i].message == message) {
                result.push_back(Seen{log[i].window, message, log[i].wParam});
            }
        }
    }
    return result;
}

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "{" << seen.window << ", 0x" << std::hex << seen.message << ", " << std::dec
         << seen.wParam << "}";
}

TEST(WindowReportsTest, ActivationGoesOutThenInThenMovesTheFocusAndTellsTheDesktop) {
    Fixture fixture;
    HWND first = fixture.top();
    HWND second = fixture.top();
    ShowWindow(first, SW_SHOW);
    ASSERT_EQ(first, GetActiveWindow());
    EXPECT_TRUE(winapi::headless_window_state(first).focused);

    const std::size_t start = testwin::log().size();
    ShowWindow(second, SW_SHOW);
    const auto deactivated = static_cast<WPARAM>(WA_INACTIVE);
    const auto activated = static_cast<WPARAM>(WA_ACTIVE);
    const std::vector<Seen> expected{
        {first, WM_NCACTIVATE, FALSE}, {first, WM_ACTIVATE, deactivated},
        {second, WM_NCACTIVATE, TRUE}, {second, WM_ACTIVATE, activated},
        {first, WM_KILLFOCUS, 0},      {second, WM_SETFOCUS, 0}};
    std::vector<Seen> order = seen_since(start, kActivationMessages);
    for (Seen& seen : order) {
        if (seen.message == WM_KILLFOCUS || seen.message == WM_SETFOCUS) {
            seen.wParam = 0;  // the other window's handle, not compared here
        }
    }
    EXPECT_EQ(expected, order);
    EXPECT_TRUE(winapi::headless_window_state(second).focused);
    EXPECT_FALSE(winapi::headless_window_state(first).focused);
}

// Without a window manager a hidden window takes the keyboard with it; the window
// that gets the activation back must ask for it again.
TEST(WindowReportsTest, HidingTheActiveWindowGivesTheDesktopFocusBackToTheNextOne) {
    Fixture fixture;
    HWND main = fixture.top();
    HWND edit = fixture.child(main, 10, 10, 100, 20);
    ShowWindow(main, SW_SHOW);
    SetFocus(edit);
    HWND box = fixture.top();
    ShowWindow(box, SW_SHOW);
    ASSERT_TRUE(winapi::headless_window_state(box).focused);
    ShowWindow(box, SW_HIDE);
    EXPECT_EQ(main, GetActiveWindow());
    EXPECT_TRUE(winapi::headless_window_state(main).focused);
    EXPECT_FALSE(winapi::headless_window_state(box).focused);
}

TEST(WindowReportsTest, AClickActivatesItsWindowAndIsDeliveredUnlessTheWindowSaysOtherwise) {
    Fixture fixture;
    HWND back = fixture.top();
    HWND front = fixture.top();  // the cascade puts it 22 pixels lower right
    ShowWindow(back, SW_SHOW);
    ShowWindow(front, SW_SHOW);
    ASSERT_EQ(front, GetActiveWindow());

    std::size_t start = testwin::log().size();
    winapi_testing::click(back, 5, 5);  // left of `front`
    EXPECT_EQ(back, GetActiveWindow());
    EXPECT_TRUE(winapi::headless_window_state(back).focused);
    constexpr UINT kClickMessages[] = {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    std::vector<Seen> order = seen_since(start, kClickMessages);
    const std::vector<Seen> expected{{back, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(back)},
                                     {front, WM_ACTIVATE, WA_INACTIVE},
                                     {back, WM_ACTIVATE, WA_CLICKACTIVE},
                                     {back, WM_LBUTTONDOWN, MK_LBUTTON},
                                     {back, WM_LBUTTONUP, 0}};
    EXPECT_EQ(expected, order);

    // A window that answers "no activation, and eat the click" gets neither.
    testwin::hook() = [&](HWND target, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (target == front && message == WM_MOUSEACTIVATE) {
            *result = MA_NOACTIVATEANDEAT;
            return true;
        }
        return false;
    };
    RECT client{};
    GetClientRect(front, &client);
    start = testwin::log().size();
    winapi_testing::mouse_down(front, client.right - 5, 100);  // right of `back`
    winapi_testing::run_until_idle();
    EXPECT_EQ(back, GetActiveWindow());
    order = seen_since(start, kClickMessages);
    ASSERT_EQ(1u, order.size());
    EXPECT_EQ(static_cast<UINT>(WM_MOUSEACTIVATE), order[0].message);
    winapi_testing::mouse_up(front, client.right - 5, 100);
    winapi_testing::run_until_idle();
}

TEST(WindowReportsTest, AMoveReportedByTheDisplayUpdatesTheWindowWithThePlatformsMessages) {
    Fixture fixture;
    HWND window = fixture.top();
    ShowWindow(window, SW_SHOW);
    RECT before{};
    GetWindowRect(window, &before);
    const std::size_t start = testwin::log().size();
    winapi::display_reported_move(window, POINT{before.left + 40, before.top + 25});

    RECT after{};
    GetWindowRect(window, &after);
    EXPECT_EQ(before.left + 40, after.left);
    EXPECT_EQ(before.top + 25, after.top);
    EXPECT_EQ(before.right - before.left, after.right - after.left);
    const std::vector<Seen> order = seen_since(start, kPlacementMessages);
    ASSERT_EQ(3u, order.size());
    EXPECT_EQ(WM_WINDOWPOSCHANGING, order[0].message);
    EXPECT_EQ(WM_WINDOWPOSCHANGED, order[1].message);
    EXPECT_EQ(WM_MOVE, order[2].message);  // no WM_SIZE: the size did not change
    // WM_MOVE carries the client area's new origin.
    POINT client{0, 0};
    ClientToScreen(window, &client);
    bool found = false;
    for (std::size_t i = start; i < testwin::log().size(); ++i) {
        const Entry& entry = testwin::log()[i];
        if (entry.message == WM_MOVE) {
            EXPECT_EQ(client.x, GET_X_LPARAM(entry.lParam));
            EXPECT_EQ(client.y, GET_Y_LPARAM(entry.lParam));
            found = true;
        }
    }
    EXPECT_TRUE(found);

    // The same position again is no move at all.
    const std::size_t again = testwin::log().size();
    winapi::display_reported_move(window, POINT{after.left, after.top});
    EXPECT_TRUE(seen_since(again, kPlacementMessages).empty());

    // A window manager's new size: the same messages with WM_SIZE instead of WM_MOVE.
    const std::size_t sized = testwin::log().size();
    winapi::display_reported_size(window, SIZE{300, 200});
    RECT resized{};
    GetWindowRect(window, &resized);
    EXPECT_EQ(after.left, resized.left);
    EXPECT_EQ(after.top, resized.top);
    EXPECT_EQ(after.left + 300, resized.right);
    EXPECT_EQ(after.top + 200, resized.bottom);
    std::vector<UINT> messages;
    for (const Seen& seen : seen_since(sized, kPlacementMessages)) {
        messages.push_back(seen.message);
    }
    EXPECT_EQ((std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}), messages);
}

TEST(WindowReportsTest, MoveWindowSendsPositionChangesThenMoveThenSize) {
    Fixture fixture;
    HWND window = fixture.top();
    const std::size_t start = testwin::log().size();
    MoveWindow(window, 100, 120, 300, 200, TRUE);
    const std::vector<Seen> order = seen_since(start, kPlacementMessages);
    const std::vector<UINT> expected{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    std::vector<UINT> messages;
    for (const Seen& seen : order) {
        messages.push_back(seen.message);
    }
    EXPECT_EQ(expected, messages);
}

TEST(WindowReportsTest, FocusReportedByTheDisplayActivatesWithoutAskingTheDisplayBack) {
    Fixture fixture;
    HWND first = fixture.top();
    HWND second = fixture.top();
    ShowWindow(first, SW_SHOW);
    ShowWindow(second, SW_SHOW);
    ASSERT_EQ(second, GetActiveWindow());

    const std::size_t start = testwin::log().size();
    winapi::display_reported_focus(first, true);  // a window manager gave it the keyboard
    EXPECT_EQ(first, GetActiveWindow());
    EXPECT_EQ(first, GetFocus());
    const std::vector<Seen> order = seen_since(start, kActivationMessages);
    ASSERT_EQ(6u, order.size());
    EXPECT_EQ((Seen{second, WM_NCACTIVATE, FALSE}), order[0]);
    EXPECT_EQ(first, order[3].window);
    EXPECT_EQ(static_cast<UINT>(WM_ACTIVATE), order[3].message);
    // The headless desktop only changes its focus when asked: the report did not ask.
    EXPECT_TRUE(winapi::headless_window_state(second).focused);

    // Another program took the keyboard: no window of ours is active, and the control
    // that had the focus gets it back when the window is activated again.
    HWND edit = fixture.child(first, 5, 5, 50, 20);
    SetFocus(edit);
    winapi::display_reported_focus(nullptr, false);
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());
    winapi::display_reported_focus(first, true);
    EXPECT_EQ(edit, GetFocus());

    // A late report for a window hidden since changes nothing.
    ShowWindow(second, SW_HIDE);
    winapi::display_reported_focus(second, true);
    EXPECT_EQ(first, GetActiveWindow());
}

TEST(WindowReportsTest, MinimizeAndRestoreIconifyOnTheDesktopAndMoveTheActivation) {
    Fixture fixture;
    HWND other = fixture.top();
    HWND window = fixture.top();
    ShowWindow(other, SW_SHOW);
    ShowWindow(window, SW_SHOW);
    ASSERT_EQ(window, GetActiveWindow());

    std::size_t start = testwin::log().size();
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(winapi::headless_window_state(window).minimized);
    EXPECT_EQ(other, GetActiveWindow());
    EXPECT_TRUE(winapi::headless_window_state(other).focused);
    std::vector<Seen> sizes = seen_since(start, {WM_SIZE});
    ASSERT_EQ(1u, sizes.size());
    EXPECT_EQ((Seen{window, WM_SIZE, SIZE_MINIMIZED}), sizes[0]);

    start = testwin::log().size();
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(winapi::headless_window_state(window).minimized);
    EXPECT_EQ(window, GetActiveWindow());
    EXPECT_TRUE(winapi::headless_window_state(window).focused);
    sizes = seen_since(start, {WM_SIZE});
    ASSERT_EQ(1u, sizes.size());
    EXPECT_EQ((Seen{window, WM_SIZE, SIZE_RESTORED}), sizes[0]);
    RECT client{};
    GetClientRect(window, &client);
    const Entry* size = nullptr;
    for (std::size_t i = start; i < testwin::log().size(); ++i) {
        if (testwin::log()[i].message == WM_SIZE) {
            size = &testwin::log()[i];
        }
    }
    ASSERT_NE(nullptr, size);
    EXPECT_EQ(client.right, LOWORD(size->lParam));
    EXPECT_EQ(client.bottom, HIWORD(size->lParam));

    // Iconified and brought back by the desktop (a task bar): the same messages,
    // and the restored window is active again.
    winapi::display_reported_minimized(window, true);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(other, GetActiveWindow());
    winapi::display_reported_minimized(window, false);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(window, GetActiveWindow());

    // The only window minimized: nothing of ours stays active.
    ShowWindow(other, SW_HIDE);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_FALSE(winapi::headless_window_state(window).focused);
}

TEST(WindowReportsTest, EveryTopLevelWindowCarriesItsCaptionToTheDesktop) {
    Fixture fixture;
    HWND window = fixture.top(testwin::kClassName, WS_SYSMENU, 200, 100, "About this software");
    EXPECT_EQ("About this software", winapi::headless_window_state(window).title);
    SetWindowTextA(window, "Renamed");
    EXPECT_EQ("Renamed", winapi::headless_window_state(window).title);
}

TEST(WindowReportsTest, AltF4ClosesTheTopLevelWindowOfTheFocusedControl) {
    Fixture fixture;
    HWND window = fixture.top();
    HWND edit = fixture.child(window, 5, 5, 50, 20);
    ShowWindow(window, SW_SHOW);
    SetFocus(edit);
    int closeCommands = 0;
    testwin::hook() = [&](HWND target, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (target == window && message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            ++closeCommands;
        }
        if (target == window && message == WM_CLOSE) {
            *result = 0;
            return true;  // kept open, like the editor's auxiliary windows hide instead
        }
        return false;
    };
    const std::size_t start = testwin::log().size();
    winapi_testing::key_down(VK_MENU);
    winapi_testing::press_key(VK_F4);
    winapi_testing::key_up(VK_MENU);
    winapi_testing::run_until_idle();
    EXPECT_EQ(1, closeCommands);  // one key press, one close: not once per handler
    const std::vector<Seen> keys = seen_since(start, {WM_SYSKEYDOWN, WM_KEYDOWN});
    ASSERT_EQ(2u, keys.size());  // Alt, then F4, both system keys of the focused control
    for (const Seen& seen : keys) {
        EXPECT_EQ(static_cast<UINT>(WM_SYSKEYDOWN), seen.message);
        EXPECT_EQ(edit, seen.window);
    }
    EXPECT_TRUE(IsWindow(window));
}

}  // namespace

namespace {

// A window's WM_SIZE and WM_MOVE, with its WM_SHOWWINDOW and activation messages to
// place them, from the log entry `start` on.
std::vector<UINT> first_reports(HWND window, std::size_t start) {
    constexpr UINT kWanted[] = {WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE, WM_MOVE};
    std::vector<UINT> result;
    for (const Seen& seen : seen_since(start, kWanted)) {
        if (seen.window == window) {
            result.push_back(seen.message);
        }
    }
    return result;
}

}  // namespace

// A top-level window created hidden hears of its size and place when first shown,
// after it is activated; a child hears of them at creation.
TEST(WindowReportsTest, AHiddenTopLevelWindowGetsItsFirstSizeAndMoveWhenShown) {
    Fixture fixture;
    HWND window = fixture.top();
    EXPECT_EQ(std::vector<UINT>{}, first_reports(window, 0));
    std::size_t start = testwin::log().size();
    ShowWindow(window, SW_SHOW);
    winapi_testing::run_until_idle();
    EXPECT_EQ((std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE, WM_MOVE}),
              first_reports(window, start));
    // Only the first showing sends them.
    ShowWindow(window, SW_HIDE);
    start = testwin::log().size();
    ShowWindow(window, SW_SHOW);
    winapi_testing::run_until_idle();
    EXPECT_EQ((std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}),
              first_reports(window, start));

    start = testwin::log().size();
    HWND child = fixture.child(window, 5, 5, 40, 30, 1, WS_CHILD);
    EXPECT_EQ((std::vector<UINT>{WM_SIZE, WM_MOVE}), first_reports(child, start));
}

// The active window hidden or destroyed hears WM_ACTIVATE(WA_INACTIVE) before the
// next window is activated and before its focus goes; with no window left to
// activate it hears it all the same.
TEST(WindowReportsTest, TheActiveWindowLeavingHearsItIsInactiveFirst) {
    constexpr UINT kWanted[] = {WM_SHOWWINDOW, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS,
                                WM_DESTROY};
    enum class Leave { kHide, kDestroy };
    struct Case {
        const char* what;
        Leave how;
        bool secondShown;
    };
    const Case cases[] = {
        {"hidden, another window shown", Leave::kHide, true},
        {"destroyed, another window shown", Leave::kDestroy, true},
        {"destroyed, the last window", Leave::kDestroy, false},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        HWND second = fixture.top();
        HWND first = fixture.top();
        if (c.secondShown) {
            ShowWindow(second, SW_SHOW);
        }
        ShowWindow(first, SW_SHOW);
        winapi_testing::run_until_idle();
        ASSERT_EQ(first, GetActiveWindow()) << c.what;
        const std::size_t start = testwin::log().size();
        std::vector<Seen> expected;
        if (c.how == Leave::kHide) {
            ShowWindow(first, SW_HIDE);
            expected.push_back(Seen{first, WM_SHOWWINDOW, FALSE});
        } else {
            DestroyWindow(first);
        }
        winapi_testing::run_until_idle();
        expected.push_back(Seen{first, WM_ACTIVATE, WA_INACTIVE});
        if (c.secondShown) {
            expected.push_back(Seen{second, WM_ACTIVATE, WA_ACTIVE});
        }
        expected.push_back(Seen{first, WM_KILLFOCUS, c.secondShown
                                                         ? reinterpret_cast<WPARAM>(second)
                                                         : 0});
        if (c.secondShown) {
            expected.push_back(Seen{second, WM_SETFOCUS, reinterpret_cast<WPARAM>(first)});
        }
        if (c.how == Leave::kDestroy) {
            expected.push_back(Seen{first, WM_DESTROY, 0});
        }
        EXPECT_EQ(expected, seen_since(start, kWanted)) << c.what;
        EXPECT_EQ(c.secondShown ? second : nullptr, GetActiveWindow()) << c.what;
    }
}
