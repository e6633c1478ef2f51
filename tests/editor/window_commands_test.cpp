// The editor's windows under the window commands: Alt+F4 hides an auxiliary window
// and ends the program from the main window, the minimize box, menus opened from the
// keyboard (the titles have no mnemonics: Alt+letter goes by their initials), and
// pictures of the system menu and of the File menu opened with Alt+F.
#include "editor_test_support.h"

namespace editor_testing {
namespace {

using WindowCommandsTest = EditorTest;

void alt_with(UINT key) {
    wt::key_down(VK_MENU);
    wt::press_key(key);
    wt::key_up(VK_MENU);
    wt::run_until_idle();
}

void press_key_now(UINT key) {
    wt::press_key(key);
    wt::run_until_idle();
}

// The main window with the open popup over it, as the user sees them.
wt::Image main_window_with_popup() {
    RECT area = window_rect(mainWindow);
    if (HWND popup = wt::open_menu_popup()) {
        const RECT r = window_rect(popup);
        area.right = std::max(area.right, r.right);
        area.bottom = std::max(area.bottom, r.bottom);
    }
    return wt::screen_pixels(area);
}

TEST_F(WindowCommandsTest, AltF4HidesEachAuxiliaryWindowAndLeavesTheMainWindow) {
    start();
    for (HWND window : {aboutWindow, newFontWindow, optionsWindow, convertWindow}) {
        ShowWindow(window, SW_SHOW);
        wt::run_until_idle();
        ASSERT_EQ(window, GetActiveWindow());
        alt_with(VK_F4);
        EXPECT_TRUE(IsWindow(window)) << window_text(window);
        EXPECT_FALSE(IsWindowVisible(window)) << window_text(window);
        EXPECT_TRUE(IsWindowVisible(mainWindow));
    }
    int code = 0;
    EXPECT_FALSE(wt::quit_requested(&code));
}

TEST_F(WindowCommandsTest, AltF4OnTheMainWindowEndsTheProgramWithZero) {
    int code = -1;
    run_with_steps(
        [&] {
            char tail[] = "";
            code = WinMain(GetModuleHandleA(nullptr), nullptr, tail, SW_SHOWNORMAL);
        },
        {[] {
            // The focus may be on a side-panel control: the key acts on the main window.
            SetFocus(mainControls.redField);
            wt::key_down(VK_MENU);
            wt::press_key(VK_F4);
            wt::key_up(VK_MENU);
        }});
    EXPECT_EQ(0, code);
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(WindowCommandsTest, TheMinimizeBoxMinimizesTheMainWindowAndRestoreBringsItBack) {
    start();
    POINT box;
    ASSERT_TRUE(wt::caption_box_center(mainWindow, HTMINBUTTON, &box));
    wt::mouse_move_screen(box);
    wt::mouse_down_screen(box);
    wt::mouse_up_screen(box);
    wt::run_until_idle();
    EXPECT_TRUE(IsIconic(mainWindow));
    SendMessageA(mainWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    wt::run_until_idle();
    EXPECT_FALSE(IsIconic(mainWindow));
    EXPECT_EQ(mainWindow, GetActiveWindow());
}

TEST_F(WindowCommandsTest, MenusOpenedFromTheKeyboardRunTheirCommands) {
    start();
    alt_with('E');       // Edit, by its initial
    press_key_now('O');  // Options
    EXPECT_TRUE(IsWindowVisible(optionsWindow));
    alt_with(VK_F4);
    EXPECT_FALSE(IsWindowVisible(optionsWindow));

    SetActiveWindow(mainWindow);
    press_key_now(VK_F10);   // File selected
    press_key_now(VK_LEFT);  // the system menu drops open
    press_key_now(VK_LEFT);  // and Help opens in its place, About highlighted
    const wt::MenuModeState mode = wt::menu_mode();
    EXPECT_EQ(2, mode.title);
    EXPECT_TRUE(mode.popupOpen);
    EXPECT_EQ(0, mode.highlighted);
    press_key_now(VK_RETURN);
    EXPECT_TRUE(IsWindowVisible(aboutWindow));
}

TEST_F(WindowCommandsTest, PicturesOfTheSystemMenuAndOfTheFileMenuOpenedWithAltF) {
    start();
    alt_with(VK_SPACE);
    ASSERT_EQ(wt::kSystemMenuTitle, wt::menu_mode().title);
    expect_reference(main_window_with_popup(), "system_menu");
    press_key_now(VK_ESCAPE);

    alt_with('F');
    ASSERT_EQ(0, wt::menu_mode().title);
    press_key_now(VK_DOWN);  // over the separator to "Open "
    expect_reference(main_window_with_popup(), "file_menu_from_keyboard");
    press_key_now(VK_ESCAPE);
    press_key_now(VK_ESCAPE);
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
}

}  // namespace
}  // namespace editor_testing
