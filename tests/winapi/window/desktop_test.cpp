// The window system under a desktop that has its own say: input belongs to the window
// it arrived on, owned windows are marked for the window manager and a modal one
// comes back on top when its owner is clicked or activated, the program hears when
// it loses the keyboard, Alt gestures of the desktop select no menu, and a caption
// press is a click until the pointer leaves the drag rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "test_windows.h"

namespace {

namespace wt = winapi_testing;
using testwin::Fixture;

constexpr DWORD kPlain = WS_SYSMENU | WS_MINIMIZEBOX;

HWND owned_popup(HWND owner, const char* title) {
    return CreateWindowExA(WS_EX_DLGMODALFRAME, testwin::kClassName, title,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU, 150, 150, 200, 120, owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

int count_of(HWND window, UINT message) {
    return static_cast<int>(testwin::messages_of(window, {message}).size());
}

RECT rect_of(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

POINT centre_of(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Two windows overlap; the desktop stacked the lower one (in the layer's order) on
// top and the press arrived on it: it is its press.
TEST(DesktopTest, APressBelongsToTheWindowItArrivedOn) {
    Fixture fixture;
    HWND lower = fixture.top(testwin::kClassName, kPlain, 300, 300, "Lower");
    HWND upper = fixture.top(testwin::kClassName, kPlain, 300, 300, "Upper");
    SetWindowPos(lower, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(upper, nullptr, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(lower, SW_SHOW);
    ShowWindow(upper, SW_SHOW);
    wt::run_until_idle();
    ASSERT_EQ(upper, WindowFromPoint(POINT{250, 250})) << "the layer's own order";

    testwin::log().clear();
    wt::mouse_down_on(lower, POINT{250, 250});
    wt::mouse_up_on(lower, POINT{250, 250});
    wt::run_until_idle();
    EXPECT_EQ(1, count_of(lower, WM_LBUTTONDOWN));
    EXPECT_EQ(0, count_of(upper, WM_LBUTTONDOWN));
    EXPECT_EQ(lower, GetActiveWindow());

    // A point outside the window it arrived on (a late event) reaches nobody.
    testwin::log().clear();
    wt::mouse_down_on(lower, POINT{440, 440});
    wt::mouse_up_on(lower, POINT{440, 440});
    wt::run_until_idle();
    EXPECT_EQ(0, count_of(lower, WM_LBUTTONDOWN));
    EXPECT_EQ(0, count_of(upper, WM_LBUTTONDOWN));
}

TEST(DesktopTest, OwnedWindowsAreMarkedAndModalOnesComeBackOnTop) {
    Fixture fixture;
    HWND owner = fixture.top(testwin::kClassName, kPlain, 400, 300, "Owner");
    HWND plain = fixture.top(testwin::kClassName, kPlain, 200, 100, "Plain");
    ShowWindow(owner, SW_SHOW);
    ShowWindow(plain, SW_SHOW);
    HWND dialog = owned_popup(owner, "Dialog");
    ASSERT_NE(nullptr, dialog);
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    wt::run_until_idle();
    EXPECT_EQ(owner, wt::desktop_marks(dialog).ownerWindow);
    EXPECT_TRUE(wt::desktop_marks(dialog).modal);
    EXPECT_EQ(nullptr, wt::desktop_marks(plain).ownerWindow);
    EXPECT_EQ(nullptr, wt::desktop_marks(owner).ownerWindow);

    // The desktop raised the owner and the press arrived on it, where the dialog lay:
    // the owner takes nothing, and the dialog is active and on top again.
    wt::focus_given_to(plain);
    ASSERT_EQ(plain, GetActiveWindow());
    testwin::log().clear();
    const POINT underDialog = centre_of(rect_of(dialog));
    wt::mouse_down_on(owner, underDialog);
    wt::mouse_up_on(owner, underDialog);
    wt::run_until_idle();
    EXPECT_EQ(0, count_of(owner, WM_LBUTTONDOWN));
    EXPECT_EQ(0, count_of(dialog, WM_LBUTTONDOWN));
    EXPECT_EQ(dialog, GetActiveWindow());
    EXPECT_TRUE(wt::desktop_marks(dialog).focused);

    // The window manager activates the disabled owner (Alt+Tab, a click on its frame).
    wt::focus_given_to(plain);
    wt::focus_given_to(owner);
    EXPECT_EQ(dialog, GetActiveWindow());
    EXPECT_TRUE(wt::desktop_marks(dialog).focused);

    // Closing the owner through the desktop brings the dialog up too.
    wt::focus_given_to(plain);
    wt::close_box(owner);
    wt::run_until_idle();
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_EQ(dialog, GetActiveWindow());

    // Shown again with its owner enabled: owned, not modal. Destroying the owner
    // takes the owned window with it.
    ShowWindow(dialog, SW_HIDE);
    EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(owner, wt::desktop_marks(dialog).ownerWindow);
    EXPECT_FALSE(wt::desktop_marks(dialog).modal);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST(DesktopTest, LosingTheKeyboardToAnotherProgramEndsWhatOnlyLivesWhileActive) {
    Fixture fixture;
    HWND first = fixture.top(testwin::kClassName, kPlain, 300, 200, "First");
    HWND hidden = fixture.top(testwin::kClassName, kPlain, 300, 200, "Hidden");
    ShowWindow(first, SW_SHOW);
    wt::run_until_idle();
    SetWindowPos(first, nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // The system menu's Move is going on, and the system menu opens then too.
    SendMessageA(first, WM_SYSCOMMAND, SC_MOVE, 0);
    wt::press_key(VK_RIGHT);
    wt::run_until_idle();
    ASSERT_EQ(208, rect_of(first).left);

    testwin::log().clear();
    wt::focus_lost_to_other_program();
    wt::run_until_idle();
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(200, rect_of(first).left) << "the move ends as if cancelled";
    for (HWND window : {first, hidden}) {
        const std::vector<testwin::Entry>& log = testwin::log();
        int deactivations = 0;
        for (const testwin::Entry& entry : log) {
            deactivations += entry.window == window && entry.message == WM_ACTIVATEAPP &&
                             entry.wParam == FALSE;
        }
        EXPECT_EQ(1, deactivations) << "every top-level window hears it once";
    }
    EXPECT_EQ(std::vector<UINT>({WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}),
              testwin::messages_of(first, {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}));
    wt::press_key(VK_RIGHT);
    wt::run_until_idle();
    EXPECT_EQ(200, rect_of(first).left) << "arrows no longer move it";

    testwin::log().clear();
    wt::focus_given_to(first);
    EXPECT_EQ(first, GetActiveWindow());
    EXPECT_EQ(1, count_of(first, WM_ACTIVATEAPP));
    EXPECT_EQ(1, count_of(hidden, WM_ACTIVATEAPP));

    // An open menu closes.
    SendMessageA(first, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    wt::run_until_idle();
    ASSERT_NE(nullptr, wt::open_menu_popup());
    wt::focus_lost_to_other_program();
    wt::run_until_idle();
    EXPECT_EQ(nullptr, wt::open_menu_popup());
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
}

// Alt pressed and released alone selects the menu bar (the system menu here); every
// other way Alt comes and goes does not.
TEST(DesktopTest, OnlyALoneAltPressSelectsTheMenu) {
    struct Case {
        const char* name;
        int gesture;  // what happens between Alt down and Alt up
        bool madeUpRelease;
        bool madeUpPress;
        bool selects;
    };
    enum { kNothing, kClick, kWindowMoved };
    const Case cases[] = {
        {"Alt alone", kNothing, false, false, true},
        {"Alt with a click (Alt+click)", kClick, false, false, false},
        {"Alt while the desktop moved the window (Alt+drag)", kWindowMoved, false, false, false},
        {"Alt released by the display as the focus left", kNothing, true, false, false},
        {"Alt pressed by the display as the focus came back", kNothing, false, true, false},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        HWND window = fixture.top(testwin::kClassName, kPlain, 300, 200, "Alt");
        ShowWindow(window, SW_SHOW);
        wt::run_until_idle();
        if (c.madeUpPress) {
            wt::made_up_key(VK_MENU, true);
        } else {
            wt::key_down(VK_MENU);
        }
        wt::run_until_idle();
        if (c.gesture == kClick) {
            wt::click(window, 20, 20);
        } else if (c.gesture == kWindowMoved) {
            const RECT r = rect_of(window);
            wt::desktop_moved(window, POINT{r.left + 40, r.top + 30});
        }
        if (c.madeUpRelease) {
            wt::made_up_key(VK_MENU, false);
        } else {
            wt::key_up(VK_MENU);
        }
        wt::run_until_idle();
        EXPECT_EQ(c.selects, wt::menu_mode().owner == window) << c.name;
        EXPECT_EQ(0, GetKeyState(VK_MENU) & 0x8000) << c.name << ": Alt is up";
        wt::press_key(VK_ESCAPE);
        wt::run_until_idle();
    }
}

// Press on the caption, move the pointer by `dx` with the button held, release. With
// no window manager (the headless desktop) the layer moves the window itself.
TEST(DesktopTest, ACaptionPressIsAClickUntilThePointerLeavesTheDragRectangle) {
    struct Case {
        int dx;
        int dy;
        bool moves;
    };
    const int threshold = GetSystemMetrics(SM_CXDRAG);
    ASSERT_GT(threshold, 0);
    ASSERT_EQ(threshold, GetSystemMetrics(SM_CYDRAG));
    const Case cases[] = {{0, 0, false},
                          {threshold, -threshold, false},
                          {threshold + 1, 0, true},
                          {0, -(threshold + 1), true},
                          {-60, 45, true}};
    for (const Case& c : cases) {
        Fixture fixture;
        HWND window = fixture.top(testwin::kClassName, kPlain, 300, 200, "Drag");
        SetWindowPos(window, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(window, SW_SHOW);
        wt::run_until_idle();
        const POINT press{400, 310};  // on the caption
        ASSERT_EQ(HTCAPTION,
                  SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(press.x, press.y)));
        testwin::log().clear();
        wt::mouse_down_screen(press);
        wt::mouse_move_screen(POINT{press.x + c.dx, press.y + c.dy});
        wt::mouse_up_screen(POINT{press.x + c.dx, press.y + c.dy});
        wt::run_until_idle();
        const RECT r = rect_of(window);
        const POINT expected = c.moves ? POINT{300 + c.dx, 300 + c.dy} : POINT{300, 300};
        EXPECT_EQ(expected.x, r.left) << c.dx << "," << c.dy;
        EXPECT_EQ(expected.y, r.top) << c.dx << "," << c.dy;
        EXPECT_EQ(c.moves ? 0 : 1, count_of(window, WM_NCLBUTTONUP))
            << "a click is a click; the end of a move is none";
        wt::mouse_move_screen(POINT{press.x + c.dx + 30, press.y + c.dy + 30});
        wt::run_until_idle();
        EXPECT_EQ(expected.x, rect_of(window).left) << "the move ended with the button";
    }
}

}  // namespace
