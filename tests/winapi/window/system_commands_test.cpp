// Window commands: keys with Alt as system keys, Alt+F4, the caption's minimize box,
// SC_CLOSE, SC_MINIMIZE and SC_RESTORE, the system menu's greyed commands by style
// and state, the Move command from the keyboard, and a caption cut with "...".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_windows.h"
#include "window_reference.h"

namespace {

using testwin::Fixture;
using testwin::messages_of;
namespace wt = winapi_testing;

constexpr const char* kNoCloseClassName = "qkTestNoClose";

void register_no_close_class() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_NOCLOSE;
    windowClass.lpfnWndProc = testwin::recording_proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kNoCloseClassName;
    RegisterClassExA(&windowClass);
}

// Alt is held around one full press of `key`, then the queue is drained, so any menu mode or close
// it causes has happened before the caller checks.
void alt_with(UINT key) {
    wt::key_down(VK_MENU);
    wt::press_key(key);
    wt::key_up(VK_MENU);
    wt::run_until_idle();
}

void press(UINT key) {
    wt::press_key(key);
    wt::run_until_idle();
}

// Shows the window and drains the queue so activation and its first WM_SIZE and WM_MOVE arrive,
// then returns the same handle for chaining with Fixture::top.
HWND shown(HWND window) {
    ShowWindow(window, SW_SHOW);
    wt::run_until_idle();
    return window;
}

// A screen-coordinate click: the pointer moves to `p` first, so hover and hit-testing are at `p`
// before the press and release.
void click_screen(POINT p) {
    wt::mouse_move_screen(p);
    wt::mouse_down_screen(p);
    wt::mouse_up_screen(p);
    wt::run_until_idle();
}

// Alt+K yields system downs for Alt and K, one WM_SYSCHAR, then system ups for K and Alt. With
// Control also held, Control, Alt and K come as three plain WM_KEYDOWNs, then K, Alt and Control
// as three WM_KEYUPs.
TEST(SystemCommandsTest, KeysWithAltBecomeSystemKeysAndCharactersUnlessControlIsDown) {
    Fixture fixture;
    HWND window = shown(fixture.top());
    // The log is cleared after showing, so activation and first-size messages do not enter the
    // comparison below.
    testwin::log().clear();
    wt::key_down(VK_MENU);
    wt::press_key('K');
    wt::type_text("k");  // the display's own copy of the typed letter: dropped
    wt::key_up(VK_MENU);
    wt::key_down(VK_CONTROL);
    wt::key_down(VK_MENU);
    wt::press_key('K');  // Control with Alt (AltGr) types as usual
    wt::key_up(VK_MENU);
    wt::key_up(VK_CONTROL);
    wt::run_until_idle();
    // messages_of keeps only these six kinds, in log order, and only for `window`.
    const std::vector<UINT> keys{WM_KEYDOWN,    WM_KEYUP,    WM_CHAR,
                                 WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR};
    // The type_text copy adds no WM_CHAR or second WM_SYSCHAR, so exactly one WM_SYSCHAR appears
    // and no WM_CHAR is in the list.
    EXPECT_EQ((std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP,
                                 WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_KEYUP}),
              messages_of(window, keys));
    // The loop scans every entry, but only one WM_SYSCHAR is expected, so its checks run once.
    for (const testwin::Entry& entry : testwin::log()) {
        if (entry.message == WM_SYSCHAR) {
            EXPECT_EQ(static_cast<WPARAM>('k'), entry.wParam);
            EXPECT_NE(0, entry.lParam & 0x20000000);  // typed with Alt down
        }
    }
    // The lone Alt of the first press did not enter menu mode: K came between.
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
}

// Focus sits on a child, so the close must travel to the top-level ancestor: the parent logs
// WM_SYSCOMMAND, WM_CLOSE and WM_DESTROY in that order.
TEST(SystemCommandsTest, AltF4ClosesTheTopLevelWindowOfTheFocusUnlessItsClassForbids) {
    Fixture fixture;
    register_no_close_class();
    HWND window = shown(fixture.top());
    HWND child = fixture.child(window, 10, 10, 50, 20);
    SetFocus(child);
    testwin::log().clear();
    alt_with(VK_F4);
    EXPECT_EQ((std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              messages_of(window, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));

    // The first window is destroyed by now, so this newly shown CS_NOCLOSE window is the one
    // Alt+F4 targets.
    HWND guarded = shown(fixture.top(kNoCloseClassName));
    testwin::log().clear();
    alt_with(VK_F4);
    EXPECT_TRUE(IsWindow(guarded));
    // Neither message is logged, so the command is stopped before anything is sent, not refused by
    // the window procedure.
    EXPECT_TRUE(messages_of(guarded, {WM_SYSCOMMAND, WM_CLOSE}).empty());
}

TEST(SystemCommandsTest, TheMinimizeBoxMinimizesAndRestoreBringsTheWindowBack) {
    Fixture fixture;
    HWND other = shown(fixture.top());
    HWND window = shown(fixture.top());
    // The last window shown is active; with `other` also shown, minimizing must hand the
    // activation to it.
    ASSERT_EQ(window, GetActiveWindow());
    POINT box;
    // caption_box_center gives the screen point of the caption box whose hit-test code is
    // HTMINBUTTON.
    ASSERT_TRUE(wt::caption_box_center(window, HTMINBUTTON, &box));
    testwin::log().clear();
    click_screen(box);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(other, GetActiveWindow());
    bool minimizeSent = false;
    for (const testwin::Entry& entry : testwin::log()) {
        // The low four bits of a WM_SYSCOMMAND wParam are not part of the command, so the 0xFFF0
        // mask is applied before comparing with SC_MINIMIZE.
        minimizeSent |= entry.window == window && entry.message == WM_SYSCOMMAND &&
                        (entry.wParam & 0xFFF0) == SC_MINIMIZE;
    }
    EXPECT_TRUE(minimizeSent);

    // SendMessageA returns after the command is handled, so the state can be checked without
    // draining the queue.
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(window, GetActiveWindow());

    // Without WS_MINIMIZEBOX the box is drawn disabled and does nothing.
    HWND maximizeOnly = shown(fixture.top(testwin::kClassName, WS_SYSMENU | WS_MAXIMIZEBOX));
    // The disabled box still has a hit-test area and a center, so the click lands on it and must
    // leave the window as it was.
    ASSERT_TRUE(wt::caption_box_center(maximizeOnly, HTMINBUTTON, &box));
    click_screen(box);
    EXPECT_FALSE(IsIconic(maximizeOnly));
}

TEST(SystemCommandsTest, SysCommandCloseAsksTheWindowToClose) {
    Fixture fixture;
    HWND window = shown(fixture.top());
    // The hook answers WM_CLOSE itself and skips DefWindowProcA, so the window is never destroyed.
    testwin::hook() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_CLOSE) {
            return false;
        }
        *result = 0;  // the window decides to stay, as the editor's auxiliary windows hide
        return true;
    };
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(window));
    // One SC_CLOSE becomes exactly one WM_CLOSE.
    EXPECT_EQ(1u, messages_of(window, {WM_CLOSE}).size());
    // With the hook gone, the next WM_CLOSE reaches DefWindowProcA, which destroys the window.
    testwin::hook() = nullptr;
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
}

// texts and greyed are parallel, one entry per menu item including the separator. Each is compared
// whole, so both must list every item.
struct SystemMenuCase {
    const char* name;
    const char* className;
    DWORD style;
    bool minimized;
    std::vector<std::string> texts;  // "-" for the separator
    std::vector<bool> greyed;
};

TEST(SystemCommandsTest, TheSystemMenuGreysWhatTheWindowsStateAndStylesRuleOut) {
    register_no_close_class();
    // Without WS_MAXIMIZEBOX, Maximize is greyed. No style has a sizing frame, so Size is greyed
    // wherever it appears. Restore is enabled only when minimized. With no boxes, only Move, the
    // separator and Close remain. CS_NOCLOSE greys Close.
    const SystemMenuCase cases[] = {
        {"minimize box",
         testwin::kClassName,
         WS_SYSMENU | WS_MINIMIZEBOX,
         false,
         {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-", "&Close\tAlt+F4"},
         {true, false, true, false, true, false, false}},
        {"minimized",
         testwin::kClassName,
         WS_SYSMENU | WS_MINIMIZEBOX,
         true,
         {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-", "&Close\tAlt+F4"},
         {false, true, true, true, true, false, false}},
        {"both boxes",
         testwin::kClassName,
         WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         false,
         {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-", "&Close\tAlt+F4"},
         {true, false, true, false, false, false, false}},
        {"no boxes",
         testwin::kClassName,
         WS_SYSMENU,
         false,
         {"&Move", "-", "&Close\tAlt+F4"},
         {false, false, false}},
        {"class without close",
         kNoCloseClassName,
         WS_SYSMENU,
         false,
         {"&Move", "-", "&Close\tAlt+F4"},
         {false, false, true}},
    };
    for (const SystemMenuCase& c : cases) {
        // A fresh fixture per case means each window starts alone and is destroyed when the
        // iteration ends.
        Fixture fixture;
        HWND window = shown(fixture.top(c.className, c.style));
        if (c.minimized) {
            ShowWindow(window, SW_MINIMIZE);
            SetActiveWindow(window);  // still takes keys, as from its taskbar button
        }
        // Alt+Space opens the system menu of the active window and highlights its first enabled
        // item.
        alt_with(VK_SPACE);
        const wt::MenuModeState mode = wt::menu_mode();
        ASSERT_EQ(window, mode.owner) << c.name;
        ASSERT_TRUE(mode.popupOpen) << c.name;
        std::vector<std::string> texts;
        std::vector<bool> greyed;
        for (const wt::MenuEntryView& entry : mode.entries) {
            // Separators are mapped to "-" so the list matches the table rows.
            texts.push_back(entry.separator ? "-" : entry.text);
            greyed.push_back(entry.greyed);
        }
        EXPECT_EQ(c.texts, texts) << c.name;
        EXPECT_EQ(c.greyed, greyed) << c.name;
        // The first command that can be chosen is highlighted.
        ASSERT_GE(mode.highlighted, 0) << c.name;
        // The index is checked as non-negative before the cast. In the first case it is 1, Move,
        // because Restore is greyed.
        EXPECT_FALSE(greyed[static_cast<std::size_t>(mode.highlighted)]) << c.name;
        // A single Escape closes both the popup and menu mode, as the next check shows.
        press(VK_ESCAPE);
        EXPECT_EQ(nullptr, wt::menu_mode().owner) << c.name;
    }
}

// The default style is WS_SYSMENU | WS_MINIMIZEBOX, giving the items of the "minimize box" case,
// with items 0, 2 and 4 greyed.
TEST(SystemCommandsTest, ArrowsInTheSystemMenuSkipGreyedCommandsAndEnterClosesTheWindow) {
    Fixture fixture;
    HWND window = shown(fixture.top());
    alt_with(VK_SPACE);
    EXPECT_EQ(1, wt::menu_mode().highlighted);  // Move: Restore is greyed
    press(VK_DOWN);
    EXPECT_EQ(3, wt::menu_mode().highlighted);  // Minimize, past greyed Size
    press(VK_DOWN);
    EXPECT_EQ(6, wt::menu_mode().highlighted);  // Close, past greyed Maximize and the line
    testwin::log().clear();
    // Enter on Close sends SC_CLOSE; with no hook, the default handling closes and destroys the
    // window.
    press(VK_RETURN);
    EXPECT_EQ((std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}),
              messages_of(window, {WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(window));
}

TEST(SystemCommandsTest, AltAloneOnAWindowWithoutABarSelectsItsSystemMenuUnseen) {
    Fixture fixture;
    HWND window = shown(fixture.top());
    // Alt pressed and released alone selects the system menu's title without opening its popup.
    press(VK_MENU);
    wt::MenuModeState mode = wt::menu_mode();
    EXPECT_EQ(window, mode.owner);
    EXPECT_EQ(wt::kSystemMenuTitle, mode.title);
    EXPECT_FALSE(mode.popupOpen);
    EXPECT_EQ(nullptr, wt::open_menu_popup());
    // A stray Alt costs one keystroke: C answers no title, beeps and ends the mode.
    const int beeps = wt::beep_count();
    press('C');
    EXPECT_EQ(beeps + 1, wt::beep_count());
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
    EXPECT_TRUE(IsWindow(window));
    // Down drops the selected system menu open.
    press(VK_MENU);
    // Down drops the popup open and highlights the first enabled item: Move, at index 1, past the
    // greyed Restore.
    press(VK_DOWN);
    mode = wt::menu_mode();
    EXPECT_TRUE(mode.popupOpen);
    EXPECT_EQ(1, mode.highlighted);  // Move
    press(VK_ESCAPE);
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
}

TEST(SystemCommandsTest, TheCaptionIconOpensTheSystemMenuAndAClickChoosesFromIt) {
    Fixture fixture;
    HWND window = shown(fixture.top());
    POINT icon;
    ASSERT_TRUE(wt::system_menu_icon_center(window, &icon));
    click_screen(icon);
    wt::MenuModeState mode = wt::menu_mode();
    EXPECT_EQ(wt::kSystemMenuTitle, mode.title);
    EXPECT_TRUE(mode.popupOpen);
    EXPECT_EQ(-1, mode.highlighted);  // opened with the mouse: nothing highlighted
    EXPECT_FALSE(mode.keyboardCues);
    // This click lands on the icon while the popup is open.
    click_screen(icon);  // the icon again closes it
    EXPECT_EQ(nullptr, wt::menu_mode().owner);

    click_screen(icon);
    POINT greyedRestore;
    // Item 0 is Restore, greyed because the window is not minimized; item 3 is Minimize, which is
    // enabled.
    ASSERT_TRUE(wt::menu_popup_item_center(0, &greyedRestore));
    click_screen(greyedRestore);  // greyed: nothing happens, the menu stays
    EXPECT_TRUE(wt::menu_mode().popupOpen);
    POINT minimize;
    ASSERT_TRUE(wt::menu_popup_item_center(3, &minimize));
    // Choosing Minimize ends menu mode and minimizes the window in the same click.
    click_screen(minimize);
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
    EXPECT_TRUE(IsIconic(window));
}

TEST(SystemCommandsTest, MoveFromTheKeyboardFollowsTheArrowsUntilEnterOrEscape) {
    Fixture fixture;
    HWND window = shown(fixture.top());
    RECT start;
    GetWindowRect(window, &start);
    alt_with(VK_SPACE);
    // 'M' is Move's mnemonic and starts moving the window from the keyboard.
    press('M');
    press(VK_RIGHT);
    press(VK_RIGHT);
    press(VK_DOWN);
    RECT moved;
    GetWindowRect(window, &moved);
    // Each arrow steps 8 pixels: two Right presses give +16 on the left edge, one Down gives +8 on
    // the top. The width is unchanged.
    EXPECT_EQ(start.left + 16, moved.left);
    EXPECT_EQ(start.top + 8, moved.top);
    EXPECT_EQ(start.right - start.left, moved.right - moved.left);
    press(VK_ESCAPE);  // puts it back
    RECT back;
    GetWindowRect(window, &back);
    EXPECT_EQ(start.left, back.left);
    EXPECT_EQ(start.top, back.top);

    alt_with(VK_SPACE);
    // A second move starts from the restored position, so offsets are again measured from `start`.
    press('M');
    press(VK_LEFT);
    press(VK_RETURN);  // keeps it
    press(VK_LEFT);    // no longer moving: an ordinary key for the window
    RECT kept;
    GetWindowRect(window, &kept);
    // Only the one Left before Enter counts, giving -8; the Left after Enter leaves the window
    // where it is.
    EXPECT_EQ(start.left - 8, kept.left);
    EXPECT_EQ(start.top, kept.top);
}

TEST(SystemCommandsTest, ACaptionTooLongForItsBarEndsWithDotsBeforeTheBoxes) {
    Fixture fixture;
    // At 220 pixels wide with a minimize box, the caption bar cannot hold this title, so it must
    // be cut short with dots.
    HWND window = shown(fixture.top(testwin::kClassName, WS_SYSMENU | WS_MINIMIZEBOX, 220, 120,
                                    "qkFont Editor - /home/someone/fonts/a rather long name.qkf"));
    // The window's pixels, caption included, are compared with the stored reference named
    // caption_ellipsis.
    const wt::Image image = wt::window_pixels(window);
    EXPECT_TRUE(testsupport::matches_reference(image, QKWIN_TEST_DATA, QKWIN_TEST_OUTPUT,
                                               "caption_ellipsis"));
}

}  // namespace
