// Stale, foreign and made-up handles: every function refuses them the platform's way
// and nothing crashes.
#include <gtest/gtest.h>

#include "test_windows.h"

namespace {

using testwin::Fixture;

TEST(HandlesTest, InvalidAndStaleWindowHandlesFailThePlatformsWay) {
    Fixture fixture;
    HWND stale = fixture.top();
    HWND parent = fixture.top();
    // Destroying one of two fresh windows yields a handle that was valid once; `parent` stays
    // alive so the end of the test can show that the failures touched only the bad handles.
    DestroyWindow(stale);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // Four kinds of bad handle: a destroyed window, a value never handed out, a live GDI brush
    // reinterpreted as a window, and all bits set.
    const HWND bad[] = {stale, reinterpret_cast<HWND>(0x12345), reinterpret_cast<HWND>(brush),
                        reinterpret_cast<HWND>(~static_cast<std::uintptr_t>(0))};
    for (HWND window : bad) {
        // Out-parameters are seeded so that failing calls can be seen to leave them alone; `text`
        // starts non-empty so that an empty string afterwards shows GetWindowTextA wrote a
        // terminator.
        RECT r{1, 2, 3, 4};
        POINT p{5, 6};
        char text[8] = "keep";
        PAINTSTRUCT paint;
        MSG msg;
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(DestroyWindow(window));
        EXPECT_FALSE(ShowWindow(window, SW_SHOW));
        EXPECT_FALSE(UpdateWindow(window));
        EXPECT_FALSE(SetWindowPos(window, nullptr, 0, 0, 10, 10, 0));
        EXPECT_FALSE(MoveWindow(window, 0, 0, 10, 10, TRUE));
        EXPECT_FALSE(GetWindowRect(window, &r));
        EXPECT_FALSE(GetClientRect(window, &r));
        // `r` was seeded with left 1, so both GetWindowRect and GetClientRect must have failed
        // without writing.
        EXPECT_EQ(1, r.left);  // untouched
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_FALSE(IsWindowEnabled(window));
        EXPECT_FALSE(EnableWindow(window, FALSE));
        EXPECT_EQ(nullptr, GetParent(window));
        EXPECT_EQ(nullptr, GetDlgItem(window, 1));
        EXPECT_EQ(0, GetDlgCtrlID(window));
        EXPECT_EQ(nullptr, SetFocus(window));
        EXPECT_EQ(nullptr, SetCapture(window));
        EXPECT_FALSE(ScreenToClient(window, &p));
        EXPECT_FALSE(ClientToScreen(window, &p));
        // The seeded x of 5 survives both failed coordinate conversions.
        EXPECT_EQ(5, p.x);
        EXPECT_EQ(0, GetWindowLongPtrA(window, GWLP_USERDATA));
        EXPECT_EQ(0, SetWindowLongPtrA(window, GWLP_USERDATA, 9));
        EXPECT_FALSE(SetWindowTextA(window, "x"));
        EXPECT_EQ(0, GetWindowTextA(window, text, sizeof text));
        EXPECT_STREQ("", text);
        EXPECT_EQ(0, GetWindowTextLengthA(window));
        EXPECT_EQ(0, SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
        EXPECT_EQ(0, DefWindowProcA(window, WM_CLOSE, 0, 0));
        EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
        EXPECT_FALSE(InvalidateRect(window, nullptr, TRUE));
        EXPECT_FALSE(ValidateRect(window, nullptr));
        EXPECT_FALSE(GetUpdateRect(window, &r, FALSE));
        EXPECT_EQ(nullptr, BeginPaint(window, &paint));
        EXPECT_EQ(nullptr, GetDC(window));
        // For a bad window filter GetMessageA returns -1, not the 0 that only a WM_QUIT produces,
        // so a loop testing for non-zero would keep running.
        EXPECT_EQ(-1, GetMessageA(&msg, window, 0, 0));
        EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
        // A bad parent handle makes child creation fail instead of creating an orphan.
        EXPECT_EQ(nullptr, CreateWindowExA(0, testwin::kClassName, "", WS_CHILD, 0, 0, 1, 1, window,
                                           nullptr, nullptr, nullptr));
        EXPECT_EQ(0, GetClassNameA(window, text, sizeof text));
    }
    // Dispatching a message for a window that is gone does nothing.
    MSG old{};
    // `old` addresses WM_PAINT to the window destroyed above.
    old.hwnd = stale;
    old.message = WM_PAINT;
    EXPECT_EQ(0, DispatchMessageA(&old));
    // A brush passed as a DC is not a DC of `parent`, so nothing is released and 0 comes back.
    EXPECT_EQ(0, ReleaseDC(parent, reinterpret_cast<HDC>(brush)));
    EXPECT_EQ(nullptr, SetCursor(reinterpret_cast<HCURSOR>(brush)));
    DeleteObject(brush);
    // A live window is unaffected by all of the above.
    EXPECT_TRUE(IsWindow(parent));
}

// The hook calls DestroyWindow on the top window twice: first on the click, then again when the
// child receives WM_DESTROY, which happens while that first destruction is still running.
TEST(HandlesTest, AHandlerDestroyingItsOwnWindowLeavesEveryoneSafe) {
    Fixture fixture;
    HWND window = fixture.top();
    HWND child = fixture.child(window, 0, 0, 20, 20);
    testwin::hook() = [&](HWND target, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_LBUTTONDOWN || (target == child && message == WM_DESTROY)) {
            DestroyWindow(window);  // again from inside the destruction: no effect
        }
        // Returning false lets the default handling run after the hook.
        return false;
    };
    ShowWindow(window, SW_SHOW);
    // The click's WM_LBUTTONDOWN on the child starts the chain: the top window is destroyed, that
    // destroys the child, and the child's WM_DESTROY calls DestroyWindow again.
    winapi_testing::click(child, 5, 5);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
}

}  // namespace
