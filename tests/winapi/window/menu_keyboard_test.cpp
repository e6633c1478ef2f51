// Menus from the keyboard on the sample window (titles "&File", "Edit", "Help"):
// Alt or F10 alone, Alt+letter, the arrows through the bar and the system menu,
// Enter, Escape and letters in a popup, and the picture of a menu opened with Alt+F.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sample_app.h"
#include "sample_fixture.h"
#include "winapi_testing.h"
#include "window_reference.h"

namespace {

namespace wt = winapi_testing;

class MenuKeyboardTest : public sample::SampleWindowFixture {
  protected:
    // Alt held around `key`, as a user presses Alt+key.
    static void alt_with(UINT key) {
        wt::key_down(VK_MENU);
        wt::press_key(key);
        wt::key_up(VK_MENU);
        wt::run_until_idle();
    }
    static void press(UINT key) {
        wt::press_key(key);
        wt::run_until_idle();
    }
    std::vector<WPARAM> system_commands() const {
        std::vector<WPARAM> commands;
        for (const sample::LoggedMessage& entry : sample::state().log) {
            if (entry.window == window_ && entry.message == WM_SYSCOMMAND) {
                commands.push_back(entry.wParam);
            }
        }
        return commands;
    }
};

TEST_F(MenuKeyboardTest, AltAloneSelectsTheFirstTitleAndTheArrowsWrapThroughTheSystemMenu) {
    wt::key_down(VK_MENU);
    wt::key_up(VK_MENU);
    wt::run_until_idle();
    EXPECT_EQ(1u, sample::count_messages(window_, WM_SYSKEYDOWN));
    EXPECT_EQ(1u, sample::count_messages(window_, WM_SYSKEYUP));
    EXPECT_EQ((std::vector<WPARAM>{SC_KEYMENU}), system_commands());
    wt::MenuModeState mode = wt::menu_mode();
    EXPECT_EQ(window_, mode.owner);
    EXPECT_EQ(0, mode.title);
    EXPECT_FALSE(mode.popupOpen);
    EXPECT_TRUE(mode.keyboardCues);

    // Without a popup the arrows only move the selection along the bar; past the
    // last title comes the system menu, which opens, and then the first title again.
    struct Step {
        UINT key;
        int title;
        bool popupOpen;
    };
    const Step steps[] = {{VK_RIGHT, 1, false},
                          {VK_RIGHT, 2, false},
                          {VK_RIGHT, wt::kSystemMenuTitle, true},
                          {VK_RIGHT, 0, true},
                          {VK_LEFT, wt::kSystemMenuTitle, true},
                          {VK_LEFT, 2, true},
                          {VK_ESCAPE, 2, false}};
    for (const Step& step : steps) {
        press(step.key);
        mode = wt::menu_mode();
        EXPECT_EQ(step.title, mode.title) << "after key " << step.key;
        EXPECT_EQ(step.popupOpen, mode.popupOpen) << "after key " << step.key;
        EXPECT_EQ(step.popupOpen, wt::open_menu_popup() != nullptr);
    }
    press(VK_ESCAPE);
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
    EXPECT_TRUE(sample::state().commands.empty());

    // Alt again ends the mode: Alt, Alt leaves nothing selected.
    wt::key_down(VK_MENU);
    wt::key_up(VK_MENU);
    wt::key_down(VK_MENU);
    wt::key_up(VK_MENU);
    wt::run_until_idle();
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
}

TEST_F(MenuKeyboardTest, F10DownAndUpOpenTheMenuAndChooseSkippingTheSeparator) {
    press(VK_F10);
    EXPECT_EQ(1u, sample::count_messages(window_, WM_SYSKEYDOWN));
    EXPECT_EQ(0, wt::menu_mode().title);
    press(VK_DOWN);  // File opens with New highlighted
    wt::MenuModeState mode = wt::menu_mode();
    ASSERT_TRUE(mode.popupOpen);
    EXPECT_EQ(0, mode.highlighted);
    press(VK_DOWN);  // over the separator to "Open "
    EXPECT_EQ(2, wt::menu_mode().highlighted);
    press(VK_UP);
    press(VK_UP);  // wraps to Exit
    EXPECT_EQ(3, wt::menu_mode().highlighted);
    press(VK_DOWN);  // and back round to New
    press(VK_RETURN);
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
    EXPECT_EQ((std::vector<UINT>{40003}), sample::state().commands);
}

TEST_F(MenuKeyboardTest, AltLetterOpensTheTitleWithThatMnemonicOrElseThatInitial) {
    struct Case {
        UINT key;
        int title;  // kNoMenuTitle: no title answers, a beep and nothing else
    };
    const Case cases[] = {{'F', 0},  // "&File": its mnemonic
                          {'E', 1},  // "Edit": no title has E as mnemonic, its initial
                          {'H', 2},
                          {'Q', wt::kNoMenuTitle}};
    for (const Case& c : cases) {
        const int beeps = wt::beep_count();
        alt_with(c.key);
        const wt::MenuModeState mode = wt::menu_mode();
        if (c.title == wt::kNoMenuTitle) {
            EXPECT_EQ(nullptr, mode.owner) << static_cast<char>(c.key);
            EXPECT_EQ(beeps + 1, wt::beep_count());
            continue;
        }
        EXPECT_EQ(beeps, wt::beep_count());
        EXPECT_EQ(c.title, mode.title) << static_cast<char>(c.key);
        EXPECT_TRUE(mode.popupOpen);
        EXPECT_TRUE(mode.keyboardCues);
        EXPECT_EQ(0, mode.highlighted);
        press(VK_ESCAPE);
        press(VK_ESCAPE);
        EXPECT_EQ(nullptr, wt::menu_mode().owner);
    }
    EXPECT_TRUE(sample::state().commands.empty());
    // The letter came as WM_SYSKEYDOWN and WM_SYSCHAR, which asked for the menu.
    EXPECT_EQ(4u, sample::count_messages(window_, WM_SYSCHAR));
}

TEST_F(MenuKeyboardTest, ALetterInAnOpenPopupChoosesTheEntryAnsweringIt) {
    alt_with('F');
    int beeps = wt::beep_count();
    press('Z');  // nothing answers: a beep, the popup stays
    EXPECT_EQ(beeps + 1, wt::beep_count());
    EXPECT_TRUE(wt::menu_mode().popupOpen);
    press('N');  // "&New"
    EXPECT_EQ((std::vector<UINT>{40003}), sample::state().commands);
    EXPECT_EQ(nullptr, wt::menu_mode().owner);

    alt_with('E');
    press('S');  // "Set Transparent Color" by its initial
    EXPECT_EQ((std::vector<UINT>{40003, 40008}), sample::state().commands);
    beeps = wt::beep_count();
    alt_with('E');
    press(VK_RIGHT);  // Help opens with About highlighted
    press(VK_RETURN);
    EXPECT_EQ((std::vector<UINT>{40003, 40008, 40002}), sample::state().commands);
    EXPECT_EQ(beeps, wt::beep_count());
}

TEST_F(MenuKeyboardTest, AltSpaceOpensTheSystemMenuAndItsCommandComesAsSysCommand) {
    alt_with(VK_SPACE);
    const wt::MenuModeState mode = wt::menu_mode();
    EXPECT_EQ(wt::kSystemMenuTitle, mode.title);
    ASSERT_TRUE(mode.popupOpen);
    ASSERT_FALSE(mode.entries.empty());
    EXPECT_EQ("&Close\tAlt+F4", mode.entries.back().text);
    press('N');  // "Mi&nimize"
    EXPECT_EQ(nullptr, wt::menu_mode().owner);
    EXPECT_TRUE(IsIconic(window_));
    EXPECT_EQ((std::vector<WPARAM>{SC_KEYMENU, SC_MINIMIZE}), system_commands());
    EXPECT_TRUE(sample::state().commands.empty());
    SendMessageA(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window_));
}

TEST_F(MenuKeyboardTest, AMenuOpenedWithAltFShowsItsMnemonicsUnderlined) {
    alt_with('F');
    press(VK_DOWN);  // "Open " highlighted, over the separator
    ASSERT_NE(nullptr, wt::open_menu_popup());
    RECT area;
    GetWindowRect(window_, &area);
    RECT popup;
    GetWindowRect(wt::open_menu_popup(), &popup);
    area.bottom = popup.bottom + 4;
    area.right = std::max(area.right, popup.right + 4);
    const wt::Image screen = wt::screen_pixels(area);
    EXPECT_TRUE(testsupport::matches_reference(screen, QKWIN_TEST_DATA, QKWIN_TEST_OUTPUT,
                                               "sample_keyboard_menu"));
}

}  // namespace
