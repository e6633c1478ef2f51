// The message queue: order of posted messages, input and paints; sending; quitting;
// keyboard translation; input routed to the child under the pointer, to the capture
// and to the focus; the class cursor; and modal loops driven by the idle step.
#include <gtest/gtest.h>

#include "test_windows.h"
#include "window/window_internal.h"

namespace {

using testwin::Fixture;
using testwin::messages_of;
namespace wt = winapi_testing;

// Removes and dispatches every queued message for any window until PeekMessageA finds none,
// recording in arrival order only the ids of those addressed to `window`; TranslateMessage runs
// first so key messages yield WM_CHAR as in a normal loop.
std::vector<UINT> drain(HWND window) {
    std::vector<UINT> seen;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == window) {
            seen.push_back(msg.message);
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return seen;
}

// Queued in the order paint, input, posts, yet drained as both posts in post order, then the mouse
// move, then WM_PAINT, which comes only once nothing else is waiting.
TEST(MessagesTest, PostedMessagesComeFirstInOrderThenInputThenPaint) {
    Fixture fixture;
    HWND window = fixture.top();
    ShowWindow(window, SW_SHOW);
    wt::run_until_idle();
    InvalidateRect(window, nullptr, TRUE);
    wt::mouse_move(window, 5, 5);
    PostMessageA(window, WM_USER + 1, 0, 0);
    PostMessageA(window, WM_USER + 2, 0, 0);
    EXPECT_EQ((std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_MOUSEMOVE, WM_PAINT}), drain(window));
}

TEST(MessagesTest, PeekWithoutRemoveLeavesTheMessageAndSendIsSynchronous) {
    Fixture fixture;
    HWND window = fixture.top();
    PostMessageA(window, WM_USER, 7, 0);
    MSG msg;
    // PM_NOREMOVE leaves the message in place, so the second peek removes that same one; after it
    // the filtered peek finds nothing.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER), msg.message);
    EXPECT_EQ(7u, msg.wParam);
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_USER, WM_USER, PM_REMOVE));

    // Returning true makes `*result` the value SendMessageA hands back, computed before the call
    // returns: 21 becomes 42.
    testwin::hook() = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_USER + 5) {
            return false;
        }
        *result = static_cast<LRESULT>(wParam * 2);
        return true;
    };
    EXPECT_EQ(42, SendMessageA(window, WM_USER + 5, 21, 0));
}

TEST(MessagesTest, QuitEndsGetMessageWithItsCodeAfterEarlierPostedMessages) {
    Fixture fixture;
    HWND window = fixture.top();
    PostMessageA(window, WM_USER, 0, 0);
    // The quit comes after the earlier post; GetMessageA returns FALSE for it and carries code 3
    // in wParam.
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_USER), msg.message);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
    EXPECT_EQ(3u, msg.wParam);
}

TEST(MessagesTest, GetMessageRunsTheIdleStepWhenNothingIsQueued) {
    Fixture fixture;
    HWND window = fixture.top();
    int steps = 0;
    // With an empty queue GetMessageA calls the idle step again and again; only the third call
    // posts, and `steps` staying at 3 shows no further step runs once a message is found.
    wt::set_idle_step([&] {
        if (++steps == 3) {
            PostMessageA(window, WM_USER, 0, 0);
        }
    });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_USER), msg.message);
    EXPECT_EQ(3, steps);
}

TEST(MessagesTest, AModalLoopRunsTheSameQueueUntilItsWindowSaysDone) {
    Fixture fixture;
    HWND owner = fixture.top();
    HWND box = fixture.top(testwin::kWhiteClassName, WS_SYSMENU, 200, 100);
    ShowWindow(owner, SW_SHOW);
    ShowWindow(box, SW_SHOW);
    bool done = false;
    testwin::hook() = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (window == box && message == WM_LBUTTONUP) {
            done = true;
        }
        return false;
    };
    // A test drives the loop as a user would: the idle step clicks into the box.
    wt::set_idle_step([&] {
        wt::mouse_down(box, 10, 10);
        wt::mouse_up(box, 10, 10);
    });
    // Posted before the loop starts; the loop dispatches it, so the owner logs exactly one
    // WM_USER.
    PostMessageA(owner, WM_USER, 0, 0);  // handled by the modal loop, not lost
    winapi::run_modal_loop([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_EQ(1u, messages_of(owner, {WM_USER}).size());
}

TEST(MessagesTest, MouseGoesToTheDeepestEnabledChildWithClientCoordinates) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child = fixture.child(parent, 100, 50, 60, 40, 1);
    HWND disabled = fixture.child(parent, 10, 10, 20, 20, 2, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    ShowWindow(parent, SW_SHOW);
    wt::run_until_idle();
    testwin::log().clear();
    // (110, 65) in the parent's client lies inside the child at (100, 50), so the child gets it at
    // (10, 15).
    wt::mouse_down(parent, 110, 65);
    // The disabled child takes no input, so the release goes to the parent in the parent's own
    // coordinates.
    wt::mouse_up(parent, 15, 15);  // over the disabled child: the parent gets it
    wt::run_until_idle();
    ASSERT_EQ(1u, messages_of(child, {WM_LBUTTONDOWN}).size());
    for (const testwin::Entry& entry : testwin::log()) {
        if (entry.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(child, entry.window);
            EXPECT_EQ(10, GET_X_LPARAM(entry.lParam));
            EXPECT_EQ(15, GET_Y_LPARAM(entry.lParam));
            EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), entry.wParam);
        }
        if (entry.message == WM_LBUTTONUP) {
            EXPECT_EQ(parent, entry.window);
            EXPECT_EQ(15, GET_X_LPARAM(entry.lParam));
        }
    }
    EXPECT_TRUE(messages_of(disabled, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

TEST(MessagesTest, CaptureGetsMovesOutsideAndButtonFlagsFollowTheButtons) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child = fixture.child(parent, 100, 50, 60, 40, 1);
    ShowWindow(parent, SW_SHOW);
    wt::run_until_idle();
    wt::mouse_down(child, 5, 5);
    wt::run_until_idle();
    // SetCapture returns the previous capture; null shows that the button press had left no
    // capture in place.
    EXPECT_EQ(nullptr, SetCapture(child));
    EXPECT_EQ(child, GetCapture());
    testwin::log().clear();
    // In the child's coordinates (2, 3) becomes (2 - 100, 3 - 50), that is (-98, -47).
    wt::mouse_move(parent, 2, 3);  // outside the child: still the child's, in its coordinates
    wt::mouse_up(parent, 2, 3);
    wt::run_until_idle();
    ReleaseCapture();
    // After ReleaseCapture the move goes to the parent under the pointer, and wParam is 0 because
    // the button is up.
    wt::mouse_move(parent, 2, 3);
    wt::run_until_idle();
    std::vector<testwin::Entry> moves;
    for (const testwin::Entry& entry : testwin::log()) {
        if (entry.message == WM_MOUSEMOVE || entry.message == WM_LBUTTONUP) {
            moves.push_back(entry);
        }
    }
    // Exactly three entries: the captured move and release on the child, then the parent's move.
    ASSERT_EQ(3u, moves.size());
    EXPECT_EQ(child, moves[0].window);
    EXPECT_EQ(-98, GET_X_LPARAM(moves[0].lParam));
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), moves[0].wParam);
    EXPECT_EQ(child, moves[1].window);
    EXPECT_EQ(parent, moves[2].window);
    EXPECT_EQ(0u, moves[2].wParam);
}

TEST(MessagesTest, KeysGoToTheFocusAndTranslateMakesControlCharacters) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND child = fixture.child(parent, 0, 0, 10, 10, 1);
    ShowWindow(parent, SW_SHOW);
    SetFocus(child);
    EXPECT_EQ(child, GetFocus());
    wt::run_until_idle();
    testwin::log().clear();
    wt::press_key(VK_RETURN);
    wt::type_text("Az");
    // Return and Q give the two WM_KEYDOWN messages; Return also gives WM_CHAR 13, while the
    // characters come only from type_text.
    wt::press_key('Q');  // letters come as typed text, not from the key
    wt::run_until_idle();
    std::vector<WPARAM> chars;
    for (const testwin::Entry& entry : testwin::log()) {
        EXPECT_NE(parent, entry.window) << entry.message;
        if (entry.message == WM_CHAR) {
            chars.push_back(entry.wParam);
        }
    }
    EXPECT_EQ((std::vector<WPARAM>{13, 'A', 'z'}), chars);
    EXPECT_EQ(2u, messages_of(child, {WM_KEYDOWN}).size());
}

TEST(MessagesTest, SetCursorGivesEachWindowItsClassCursor) {
    Fixture fixture;
    HWND parent = fixture.top();
    HWND hand =
        fixture.child(parent, 50, 50, 40, 40, 1, WS_CHILD | WS_VISIBLE, testwin::kWhiteClassName);
    ShowWindow(parent, SW_SHOW);
    // (60, 60) is inside the white-class child at (50, 50) sized 40, whose class cursor is the
    // hand; (10, 10) is outside it.
    wt::mouse_move(parent, 60, 60);
    wt::run_until_idle();
    EXPECT_EQ(LoadCursorA(nullptr, IDC_HAND), wt::current_cursor());
    wt::mouse_move(parent, 10, 10);
    wt::run_until_idle();
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), wt::current_cursor());
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_HAND));
    // IDC_ARROW belongs to the system, so asking the program's module for it yields null.
    EXPECT_EQ(nullptr, LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW));
    (void)hand;
}

TEST(MessagesTest, TheCloseBoxOfTheCaptionClosesTheWindow) {
    Fixture fixture;
    HWND window = fixture.top(testwin::kClassName, WS_SYSMENU | WS_MINIMIZEBOX, 200, 110);
    ShowWindow(window, SW_SHOW);
    wt::run_until_idle();
    RECT r;
    GetWindowRect(window, &r);
    // The point is derived from the window's right and top edges; the hit test confirms it is
    // HTCLOSE before the press.
    const POINT closeBox{r.right - 3 - 2 - 8, r.top + 3 + 9};
    EXPECT_EQ(HTCLOSE, SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y)));
    EXPECT_EQ(HTCAPTION,
              SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(r.left + 60, r.top + 10)));
    wt::mouse_down_screen(closeBox);
    wt::mouse_up_screen(closeBox);
    wt::run_until_idle();
    EXPECT_FALSE(IsWindow(window));
    // The caption press and release become WM_SYSCOMMAND and then WM_CLOSE, whose default handling
    // destroys the window.
    EXPECT_EQ((std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}),
              messages_of(window, {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}));
}

}  // namespace
