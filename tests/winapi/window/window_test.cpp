// Window creation and destruction order, sizes of the classic frame, styles, ids,
// texts with the platform's buffer rules, and the tree's queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_windows.h"
#include "window/window_internal.h"

namespace {

using testwin::Fixture;
using testwin::messages_of;

// The hook reads the CREATESTRUCTA passed with WM_CREATE and checks that the caption is already
// set and the window is still hidden, even though WS_VISIBLE was requested. After CreateWindowExA
// returns, the log must show NCCREATE, CREATE, SIZE, MOVE and SHOWWINDOW in that order, and only
// then is the window visible.
TEST(WindowTest, CreationDeliversNcCreateAndCreateWithTheCreateRecordBeforeReturning) {
    Fixture fixture;
    int seenX = -1;
    std::string seenName;
    HWND created = nullptr;
    // Returning false leaves every message to the window's own handling, so the hook only observes
    // here.
    testwin::hook() = [&](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // seenX takes cx, the requested width, so it must come out as 200, not the x of 10.
            seenX = create->cx;
            seenName = create->lpszName;
            created = window;
            char text[32];
            GetWindowTextA(window, text, sizeof text);
            EXPECT_STREQ("Qk Sample", text);  // WM_NCCREATE already set the caption
            EXPECT_FALSE(IsWindowVisible(window));
        }
        return false;
    };
    HWND window = CreateWindowExA(0, testwin::kClassName, "Qk Sample", WS_SYSMENU | WS_VISIBLE, 10,
                                  20, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, created);
    EXPECT_EQ(200, seenX);
    EXPECT_EQ("Qk Sample", seenName);
    EXPECT_TRUE(IsWindowVisible(window));
    const std::vector<UINT> order =
        messages_of(window, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
    EXPECT_EQ((std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}), order);
    DestroyWindow(window);
}

// Both refusal points are tried with the same fixture. Each time, creation must yield null and the
// live window count must fall back to its starting value, so a refused window leaves nothing
// behind.
TEST(WindowTest, RefusingCreationDestroysTheWindowAndReturnsNull) {
    Fixture fixture;
    const std::size_t before = winapi_testing::live_window_count();
    for (UINT refused : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
        testwin::hook() = [refused](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != refused) {
                return false;
            }
            *result = refused == WM_NCCREATE ? FALSE : -1;
            return true;
        };
        EXPECT_EQ(nullptr, fixture.top());
        EXPECT_EQ(before, winapi_testing::live_window_count());
    }
}

// WM_DESTROY goes top-down (parent, child, grandchild) and WM_NCDESTROY comes back bottom-up, so a
// parent's last message comes after all of its descendants are gone.
TEST(WindowTest, DestroySendsDestroyToWindowThenChildrenThenNcDestroyFromTheInside) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child = fixture.child(parent, 0, 0, 10, 10, 1);
    HWND grandchild = fixture.child(child, 0, 0, 5, 5, 2);
    const std::size_t live = winapi_testing::live_window_count();
    // Clearing the log first means the filter below sees only messages from this one DestroyWindow
    // call.
    testwin::log().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const testwin::Entry& entry : testwin::log()) {
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY) {
            order.emplace_back(entry.window, entry.message);
        }
    }
    const std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY},       {child, WM_DESTROY},   {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(expected, order);
    // Exactly the three windows of this tree are released; other fixture windows stay counted.
    EXPECT_EQ(live - 3, winapi_testing::live_window_count());
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
}

// The hook catches WM_CLOSE only for hides. It hides the window and reports the message handled,
// so the default destroy never runs for it; closes has no handler and is destroyed by default
// handling.
TEST(WindowTest, CloseByDefaultDestroysAndAHandlerMayHideInstead) {
    Fixture fixture;
    HWND closes = fixture.top();
    HWND hides = fixture.top();
    ShowWindow(hides, SW_SHOW);
    testwin::hook() = [hides](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (window == hides && message == WM_CLOSE) {
            ShowWindow(window, SW_HIDE);
            *result = 0;
            return true;
        }
        return false;
    };
    SendMessageA(closes, WM_CLOSE, 0, 0);
    winapi_testing::close_box(hides);  // the display's close box: WM_SYSCOMMAND, then WM_CLOSE
    // Draining pending work makes sure the close-box path has finished before its outcome is
    // checked.
    winapi_testing::run_until_idle();
    EXPECT_FALSE(IsWindow(closes));
    EXPECT_TRUE(IsWindow(hides));
    EXPECT_FALSE(IsWindowVisible(hides));
}

// style, exStyle and menu go straight into AdjustWindowRectEx. The client size goes in, and the
// outer size is what must come out.
struct FrameCase {
    DWORD style;
    DWORD exStyle;
    bool menu;
    int outerWidth, outerHeight;
    int clientWidth, clientHeight;
};

TEST(WindowTest, OuterSizesLeaveTheClientAreasOfTheClassicFrame) {
    Fixture fixture;
    // The editor's windows get a caption from the system; it asks for their outer
    // size with WS_CAPTION added, as AdjustWindowRectEx counts only the bits given.
    const DWORD editorStyle = WS_SYSMENU | WS_MINIMIZEBOX;
    const DWORD editorFrame = editorStyle | WS_CAPTION;
    // Worked numbers: the caption frame adds 3 on each side and 22 on top, and a menu adds 19
    // more. So 344 x 306 with a menu becomes 350 x 350, and 194 x 85 without one becomes 200 x
    // 110. WS_BORDER adds 1 per side and WS_EX_CLIENTEDGE adds 2, so 98 and 96 both become 100.
    const FrameCase cases[] = {
        {editorFrame, 0, true, 350, 350, 344,
         306},  // main window, blank font: grid 210 x 270 + panel to 320
        {editorFrame, 0, true, 550, 500, 544, 456},   // after New with 40 x 40
        {editorFrame, 0, true, 150, 100, 144, 56},    // empty font
        {editorFrame, 0, false, 200, 110, 194, 85},   // Convert: Edit to 180, button to y 65
        {editorFrame, 0, false, 180, 100, 174, 75},   // Options
        {editorFrame, 0, false, 400, 400, 394, 375},  // About
        {WS_POPUP | WS_BORDER, 0, false, 100, 50, 98, 48},
        {WS_POPUP, WS_EX_CLIENTEDGE, false, 100, 50, 96, 46},
    };
    for (const FrameCase& c : cases) {
        RECT adjusted{0, 0, c.clientWidth, c.clientHeight};
        AdjustWindowRectEx(&adjusted, c.style, c.menu, c.exStyle);
        EXPECT_EQ(c.outerWidth, adjusted.right - adjusted.left);
        EXPECT_EQ(c.outerHeight, adjusted.bottom - adjusted.top);
    }
    // A menu bar adds exactly the height the system reports for one.
    RECT withMenu{0, 0, 100, 100};
    RECT withoutMenu = withMenu;
    // Both calls use the same style and differ only in the menu flag, so any difference between
    // them is the menu bar.
    AdjustWindowRectEx(&withMenu, WS_OVERLAPPEDWINDOW, TRUE, 0);
    AdjustWindowRectEx(&withoutMenu, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(withoutMenu.top - withMenu.top, GetSystemMetrics(SM_CYMENU));
    // The menu bar grows only the top; the bottom edge does not move.
    EXPECT_EQ(withMenu.bottom, withoutMenu.bottom);
    // Real windows: a class with menu 101 for the menu cases is the sample's; here
    // the frame without menu is checked through an actual window as well.
    HWND window = fixture.top(testwin::kClassName, editorStyle, 200, 110);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // RECT{0, 0, 194, 85}.right is simply 194.
    EXPECT_EQ((RECT{0, 0, 194, 85}.right), client.right);
    EXPECT_EQ(85, client.bottom);
}

// AdjustWindowRectEx adds what the style bits name and nothing else: a top-level
// style without WS_CAPTION gets no caption or frame from it, though CreateWindowEx
// gives such a window both. Margins are left, top, right, bottom.
TEST(WindowTest, AdjustWindowRectExAddsOnlyTheFrameTheStyleNames) {
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        BOOL menu;
        RECT margins;
    };
    const Case cases[] = {
        {"system menu and minimize box", WS_SYSMENU | WS_MINIMIZEBOX, 0, FALSE, {0, 0, 0, 0}},
        {"the same with a menu bar", WS_SYSMENU | WS_MINIMIZEBOX, 0, TRUE, {0, 19, 0, 0}},
        {"bare pop-up", WS_POPUP, 0, FALSE, {0, 0, 0, 0}},
        {"dialog frame alone", WS_POPUP | WS_DLGFRAME, 0, FALSE, {3, 3, 3, 3}},
        {"caption and system menu", WS_CAPTION | WS_SYSMENU, 0, FALSE, {3, 22, 3, 3}},
        {"overlapped window with menu", WS_OVERLAPPEDWINDOW, 0, TRUE, {4, 42, 4, 4}},
        {"child with border", WS_CHILD | WS_BORDER, 0, FALSE, {1, 1, 1, 1}},
        {"child with client edge", WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {2, 2, 2, 2}},
        {"child with static edge", WS_CHILD, WS_EX_STATICEDGE, FALSE, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // A 300 x 200 area at 100,100. For example, caption and system menu give 97, 78, 403, 303.
        RECT area{100, 100, 400, 300};
        ASSERT_TRUE(AdjustWindowRectEx(&area, c.style, c.menu, c.exStyle)) << c.what;
        EXPECT_EQ((std::vector<LONG>{100 - c.margins.left, 100 - c.margins.top,
                                     400 + c.margins.right, 300 + c.margins.bottom}),
                  (std::vector<LONG>{area.left, area.top, area.right, area.bottom}))
            << c.what;
    }
    // A window of the first style is framed with a caption all the same.
    Fixture fixture;
    // This style gets zero margins in the table above, but the real window still loses 6 in width
    // and 25 in height to its frame.
    HWND window = fixture.top(testwin::kClassName, WS_SYSMENU | WS_MINIMIZEBOX, 200, 110);
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ((std::vector<LONG>{194, 85}), (std::vector<LONG>{client.right, client.bottom}));
}

// One-pixel frames of child windows: WS_BORDER in black all round, the static edge
// as a sunken line (grey above and left, white below and right); either leaves a
// client area 2 pixels smaller each way, drawn inside it.
TEST(WindowTest, ThinFramesTakeOnePixelEachSideInTheirColours) {
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        COLORREF topLeft;
        COLORREF bottomRight;
    };
    const Case cases[] = {
        {"border", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"static edge", WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE, RGB(128, 128, 128),
         RGB(255, 255, 255)},
    };
    Fixture fixture;
    HWND parent = fixture.top();
    ShowWindow(parent, SW_SHOW);
    for (const Case& c : cases) {
        // A 100 x 60 child of a visible parent, painted by the white class brush so that frame
        // pixels stand out.
        HWND child = CreateWindowExA(c.exStyle, testwin::kWhiteClassName, "", c.style, 10, 10, 100,
                                     60, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        // Painting must finish before the pixels are read.
        winapi_testing::run_until_idle();
        RECT client{};
        GetClientRect(child, &client);
        EXPECT_EQ((std::vector<LONG>{98, 58}), (std::vector<LONG>{client.right, client.bottom}))
            << c.what;
        // window_pixels covers the whole window, frame included. The checks below sample the
        // middle of each edge: left (0, 30), top (50, 0), right (99, 30) and bottom (50, 59).
        const winapi_testing::Image outer = winapi_testing::window_pixels(child);
        ASSERT_EQ(100, outer.width) << c.what;
        ASSERT_EQ(60, outer.height) << c.what;
        EXPECT_EQ(c.topLeft, outer.at(0, 30)) << c.what;
        EXPECT_EQ(c.topLeft, outer.at(50, 0)) << c.what;
        EXPECT_EQ(c.bottomRight, outer.at(99, 30)) << c.what;
        EXPECT_EQ(c.bottomRight, outer.at(50, 59)) << c.what;
        // The white class brush fills the client area right up to the frame.
        EXPECT_EQ(RGB(255, 255, 255), outer.at(1, 1)) << c.what;
        // (1, 1) and (98, 58) are the first and last pixels of the 98 x 58 client area, which
        // starts 1 in from the window's corner.
        EXPECT_EQ(RGB(255, 255, 255), outer.at(98, 58)) << c.what;
        DestroyWindow(child);
    }
}

TEST(WindowTest, SetWindowPosMovesAndSizesInOuterScreenCoordinates) {
    Fixture fixture;
    HWND window = fixture.top();
    // Width and height are outer sizes, so 550 x 500 at 40,50 ends at 590,550.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 40, 50, 550, 500, 0));
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ((std::vector<LONG>{40, 50, 590, 550}),
              (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
    // SWP_NOMOVE keeps 40,50 and ignores the zero position; the new size 300 x 200 gives 340,250.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER));
    GetWindowRect(window, &r);
    EXPECT_EQ((std::vector<LONG>{40, 50, 340, 250}),
              (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
    // SWP_NOSIZE ignores the 1 x 1 and keeps 300 x 200, so the window moves to 5,6 and ends at
    // 305,206.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 5, 6, 1, 1, SWP_NOSIZE));
    GetWindowRect(window, &r);
    EXPECT_EQ((std::vector<LONG>{5, 6, 305, 206}),
              (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));

    // A child lies in its parent's client coordinates; its window rectangle is on the screen.
    HWND child = fixture.child(window, 10, 20, 30, 40, 3, WS_CHILD | WS_VISIBLE | WS_BORDER);
    GetWindowRect(child, &r);
    EXPECT_EQ((std::vector<LONG>{5 + 3 + 10, 6 + 3 + 19 + 20, 5 + 3 + 40, 6 + 3 + 19 + 60}),
              (std::vector<LONG>{r.left, r.top, r.right, r.bottom}));
    GetClientRect(child, &r);
    // WS_BORDER takes 1 pixel on each side, leaving 28 x 38 of the 30 x 40 child.
    EXPECT_EQ(28, r.right);
    EXPECT_EQ(38, r.bottom);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The child's client origin lies one border pixel inside its window rectangle: 18 + 1 = 19.
    EXPECT_EQ(5 + 3 + 10 + 1, p.x);
    ScreenToClient(window, &p);
    // The screen point 19,49 minus the parent's client origin 8,28 gives 11,21.
    EXPECT_EQ(11, p.x);
    EXPECT_EQ(21, p.y);
}

// The test cannot know where the cascade stood before these two windows were made, so it accepts
// either one step or the wrap. The equal left and top show that both axes advance together.
TEST(WindowTest, DefaultPlacementIsADeterministicCascade) {
    Fixture fixture;
    HWND first = fixture.top();
    HWND second = fixture.top();
    RECT a, b;
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    EXPECT_EQ(350, a.right - a.left);
    const LONG step = b.left - a.left;
    EXPECT_TRUE(step == 22 || step == -7 * 22) << step;  // the cascade wraps after 8
    EXPECT_EQ(b.left, b.top);
}

TEST(WindowTest, TextMessagesFollowThePlatformsBufferRules) {
    Fixture fixture;
    HWND window = fixture.top(testwin::kClassName, WS_SYSMENU, 200, 100, "Hello");
    // The length excludes the terminator: "Hello" counts 5.
    EXPECT_EQ(5, SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    struct Case {
        WPARAM size;
        LRESULT copied;
        const char* text;
    };
    // The size counts the terminator. Size 3 copies 2 characters plus the terminator and returns
    // 2; size 1 writes only the terminator and returns 0.
    const Case cases[] = {{6, 5, "Hello"}, {256, 5, "Hello"}, {3, 2, "He"}, {1, 0, ""}};
    for (const Case& c : cases) {
        char buffer[8];
        // Pre-filling with 'x' makes any byte the call did not write visible, including a missing
        // terminator.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(c.copied,
                  SendMessageA(window, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)));
        EXPECT_STREQ(c.text, buffer);
    }
    char untouched[4] = "abc";
    // A size of 0 writes nothing at all, so the old contents stay.
    EXPECT_EQ(0, SendMessageA(window, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(untouched)));
    EXPECT_STREQ("abc", untouched);
    // A null buffer copies nothing and returns 0 even with a nonzero size.
    EXPECT_EQ(0, SendMessageA(window, WM_GETTEXT, 10, 0));

    EXPECT_EQ(TRUE, SendMessageA(window, WM_SETTEXT, 0,
                                 reinterpret_cast<LPARAM>("qkFont Editor - Untitled.qkf")));
    char title[64];
    // The returned 28 is the title's length without the terminator.
    EXPECT_EQ(28, GetWindowTextA(window, title, sizeof title));
    EXPECT_STREQ("qkFont Editor - Untitled.qkf", title);
    SendMessageA(window, WM_SETTEXT, 0, 0);  // NULL clears
    EXPECT_EQ(0, GetWindowTextLengthA(window));
}

TEST(WindowTest, IdsStylesUserDataAndProcedureThroughWindowLongs) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child = fixture.child(parent, 0, 0, 10, 10, 40);
    EXPECT_EQ(parent, GetParent(child));
    EXPECT_EQ(nullptr, GetParent(parent));
    EXPECT_EQ(40, GetDlgCtrlID(child));
    EXPECT_EQ(child, GetDlgItem(parent, 40));
    EXPECT_EQ(nullptr, GetDlgItem(parent, 41));
    EXPECT_EQ(40, GetWindowLongPtrA(child, GWLP_ID));
    // SetWindowLongPtrA returns the previous value, which is 0 for fresh user data.
    EXPECT_EQ(0, SetWindowLongPtrA(child, GWLP_USERDATA, 1234));
    EXPECT_EQ(1234, GetWindowLongPtrA(child, GWLP_USERDATA));
    EXPECT_NE(0, GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&testwin::recording_proc),
              GetWindowLongPtrA(child, GWLP_WNDPROC));

    // A WNDPROC must be a captureless lambda, so the counter is a static instead of a captured
    // local. It is reset here because a static keeps its value across repeated runs.
    static int subclassCalls = 0;
    subclassCalls = 0;
    WNDPROC subclass = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        ++subclassCalls;
        // Forwarding through CallWindowProcA keeps the recording procedure's behaviour after the
        // subclass is installed.
        return CallWindowProcA(testwin::recording_proc, w, m, wp, lp);
    };
    SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass));
    SendMessageA(child, WM_USER, 0, 0);
    // One message sent gives exactly one pass through the new procedure.
    EXPECT_EQ(1, subclassCalls);

    EXPECT_TRUE(IsWindowEnabled(child));
    // EnableWindow's result reports the previous disabled state, not whether the call succeeded.
    EXPECT_FALSE(EnableWindow(child, FALSE));  // was enabled
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE));  // was disabled
}

// ShowWindow returns the previous visibility. Top-level fixture windows start hidden, so the first
// SW_SHOW returns FALSE and the second returns TRUE.
TEST(WindowTest, HidingAParentHidesItsChildrenAndShowReportsThePreviousState) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child = fixture.child(parent, 0, 0, 10, 10);
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
    // Hiding the parent makes the child invisible through its ancestry, while the child's own
    // WS_VISIBLE bit stays set, as the next line shows.
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_NE(0, GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE);
}

// Registration is refused for a class with no procedure, for a name already registered, and for a
// wrong cbSize. Creation is refused for an unknown class name and for a child style without a
// parent.
TEST(WindowTest, ClassesNeedAProcedureAndAFreshName) {
    Fixture fixture;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpszClassName = "qkNoProcedure";
    EXPECT_EQ(0, RegisterClassExA(&windowClass));
    windowClass.lpfnWndProc = testwin::recording_proc;
    windowClass.lpszClassName = "QKTESTWINDOW";  // names compare without case
    EXPECT_EQ(0, RegisterClassExA(&windowClass));
    windowClass.cbSize = 0;
    windowClass.lpszClassName = "qkWrongSize";
    EXPECT_EQ(0, RegisterClassExA(&windowClass));
    EXPECT_EQ(nullptr, CreateWindowExA(0, "qkNoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr));
    EXPECT_EQ(nullptr, CreateWindowExA(0, testwin::kClassName, "", WS_CHILD, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr));  // a child needs a parent
    // The module handle for null is stable across calls and never null, so tests can pass it as
    // hInstance.
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
    EXPECT_NE(nullptr, GetModuleHandleA(nullptr));
}

}  // namespace
