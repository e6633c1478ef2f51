// The editor on a dense screen, at factor 2 on the headless display: the program
// keeps its 1x layout (the main window 350 x 350 for the blank font), the display
// shows the picture the factor-1 tests keep as a reference with every pixel doubled,
// and clicks at the display's pixels paint the cell, pick the character and answer
// the message box under the pointer. Menus, the drop-down list, the About window
// and message boxes are shown doubled at their doubled places.
#include "displayed_window.h"
#include "editor_test_support.h"
#include "resource.h"
#include "window_reference.h"

namespace editor_testing {
namespace {

constexpr int kFactor = 2;

class DisplayScaleTest : public EditorTest {
  protected:
    void SetUp() override {
        wt::use_display_scale(kFactor);
        // A 2048 x 1536 screen, which the program sees as 1024 x 768.
        const RECT screen{0, 0, 1024 * kFactor, 768 * kFactor};
        wt::set_screens({{screen, screen}});
        EditorTest::SetUp();
        start();
    }
    void TearDown() override {
        EditorTest::TearDown();
        wt::set_screens({});
    }
    static HWND top_level(HWND window) {
        while (GetParent(window) != nullptr &&
               (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0) {
            window = GetParent(window);
        }
        return window;
    }
    // A screen point of the program as the display shows it, from the corner of the
    // top-level window `top` as shown; `within` picks one of the display pixels the
    // program's pixel became.
    static POINT displayed_screen(HWND top, POINT screen, int within) {
        RECT place{};
        GetWindowRect(top, &place);
        return POINT{(screen.x - place.left) * kFactor + within,
                     (screen.y - place.top) * kFactor + within};
    }
    static POINT displayed(HWND window, POINT client, int within) {
        ClientToScreen(window, &client);
        return displayed_screen(top_level(window), client, within);
    }
    static void click_displayed_at(HWND top, POINT at) {
        wt::mouse_move_displayed(top, at);
        wt::mouse_down_displayed(top, at);
        wt::mouse_up_displayed(top, at);
        wt::run_until_idle();
    }
    static void press_displayed(HWND window, POINT client, int within) {
        const POINT at = displayed(window, client, within);
        wt::mouse_move_displayed(top_level(window), at);
        wt::mouse_down_displayed(top_level(window), at);
        wt::run_until_idle();
    }
    static void release_displayed(HWND window, POINT client, int within) {
        const POINT at = displayed(window, client, within);
        wt::mouse_move_displayed(top_level(window), at);
        wt::mouse_up_displayed(top_level(window), at);
        wt::run_until_idle();
    }
    static void click_displayed(HWND window, POINT client, int within) {
        press_displayed(window, client, within);
        release_displayed(window, client, within);
    }
    static void expect_shown_enlarged(HWND window, const std::string& name) {
        save_screenshot(wt::displayed_pixels(window), name);
        EXPECT_TRUE(testsupport::shown_enlarged(window, kFactor)) << name;
    }
};

// The centre of cell (x, y) in client coordinates.
POINT cell_centre(int x, int y) {
    return POINT{15 + 10 * x, 25 + 10 * y};
}

TEST_F(DisplayScaleTest, TheFactorOneScreenshotIsShownWithEveryPixelDoubled) {
    const RECT outer = window_rect(mainWindow);
    EXPECT_EQ(350, outer.right - outer.left);
    EXPECT_EQ(350, outer.bottom - outer.top);

    // What the factor-1 test paints for its reference picture, by clicks at the
    // display's pixels, each on the second display pixel of the program's one.
    auto paintCell = [](int x, int y) { click_displayed(mainWindow, cell_centre(x, y), 1); };
    for (int y = 3; y <= 9; ++y) {
        paintCell(4, y);
    }
    paintCell(5, 9);
    paintCell(6, 9);
    editorState.currentColour = static_cast<int>(RGB(0, 0, 255));
    paintCell(12, 5);
    press_displayed(mainWindow, POINT{285, 235}, 0);  // the Fill button, held down
    expect_reference(wt::window_pixels(mainWindow), "main_window_painted");

    wt::Image reference;
    std::string error;
    ASSERT_TRUE(wt::load_png(std::string(QKF_EDITOR_TEST_DATA) + "/main_window_painted.png",
                             &reference, &error))
        << error;
    const wt::Image shown = wt::displayed_pixels(mainWindow);
    save_screenshot(shown, "main_window_painted_at_factor_2");
    const wt::Image expected = wt::enlarged(reference, kFactor);
    ASSERT_EQ(expected.width, shown.width);
    ASSERT_EQ(expected.height, shown.height);
    EXPECT_TRUE(expected.pixels == shown.pixels);
    EXPECT_TRUE(testsupport::shown_enlarged(mainWindow, kFactor));
    release_displayed(mainWindow, POINT{285, 235}, 0);
}

TEST_F(DisplayScaleTest, AClickAtEitherDisplayPixelPaintsTheCellUnderThePointer) {
    struct Case {
        int column;
        int row;
        int dx;  // from the cell's centre, in program pixels
        int dy;
        int within;
    };
    // Centres, and the cell's last pixels towards its neighbours on both display pixels.
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 5, 0, 0, 1},   {2, 7, 5, 5, 0},
                          {3, 7, 5, 5, 1}, {19, 24, 5, 5, 1}, {10, 10, -4, -4, 0}};
    int colour = 1;
    for (const Case& c : cases) {
        editorState.currentColour = colour;
        const POINT centre = cell_centre(c.column, c.row);
        click_displayed(mainWindow, POINT{centre.x + c.dx, centre.y + c.dy}, c.within);
        EXPECT_EQ(colour, editorState.font.glyphs[editorState.currentGlyph][c.column][c.row])
            << "cell " << c.column << ", " << c.row;
        ++colour;
    }
    int painted = 0;
    for (int x = 0; x < editorState.font.width; ++x) {
        for (int y = 0; y < editorState.font.height; ++y) {
            painted += editorState.font.glyphs[editorState.currentGlyph][x][y] != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(static_cast<int>(sizeof(cases) / sizeof(cases[0])), painted)
        << "a click painted a neighbouring cell too";
    expect_shown_enlarged(mainWindow, "main_window_clicked_at_factor_2");
}

TEST_F(DisplayScaleTest, TheCharacterListDropsDownDoubledAndPicksTheItemClicked) {
    RECT box{};
    GetClientRect(mainControls.characterList, &box);
    click_displayed(mainControls.characterList, POINT{box.right / 2, box.bottom / 2}, 1);
    ASSERT_NE(0, SendMessageA(mainControls.characterList, CB_GETDROPPEDSTATE, 0, 0));
    RECT dropped{};
    SendMessageA(mainControls.characterList, CB_GETDROPPEDCONTROLRECT, 0,
                 reinterpret_cast<LPARAM>(&dropped));
    const POINT inside{(dropped.left + dropped.right) / 2, dropped.bottom - 5};
    const HWND list = top_level(WindowFromPoint(inside));
    ASSERT_NE(mainWindow, list);
    expect_shown_enlarged(list, "character_list_at_factor_2");

    // The list opens with the selected "a" on top: the last pixel row of its third
    // item, "c".
    const int itemHeight =
        static_cast<int>(SendMessageA(mainControls.characterList, CB_GETITEMHEIGHT, 0, 0));
    const POINT third{dropped.left + 10, dropped.top + 1 + 3 * itemHeight - 1};
    click_displayed_at(list, displayed_screen(list, third, 1));
    EXPECT_EQ(0, SendMessageA(mainControls.characterList, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ('c', editorState.currentGlyph);
}

TEST_F(DisplayScaleTest, MenusTheAboutWindowAndMessageBoxesAreShownDoubled) {
    POINT bar{};
    ASSERT_TRUE(wt::menu_bar_item_center(mainWindow, 2, &bar));  // Help
    ScreenToClient(mainWindow, &bar);
    click_displayed(mainWindow, bar, 1);
    const HWND popup = wt::open_menu_popup();
    ASSERT_NE(nullptr, popup);
    expect_shown_enlarged(popup, "help_menu_at_factor_2");
    POINT item{};
    ASSERT_TRUE(wt::menu_popup_item_center(0, &item));  // About
    ScreenToClient(popup, &item);
    click_displayed(popup, item, 0);
    ASSERT_TRUE(IsWindowVisible(aboutWindow));
    expect_shown_enlarged(aboutWindow, "about_window_at_factor_2");
    ShowWindow(aboutWindow, SW_HIDE);

    run_with_steps(
        [] { SendMessageA(mainWindow, WM_COMMAND, ID_FILE_NEW, 0); }, {[] {
            const HWND box = active_popup();
            ASSERT_NE(mainWindow, box);
            expect_shown_enlarged(box, "message_box_at_factor_2");
            // "No", by a click at the display's pixels.
            const HWND no = GetDlgItem(box, IDNO);
            ASSERT_NE(nullptr, no);
            RECT button{};
            GetClientRect(no, &button);
            const POINT at = displayed(no, POINT{button.right - 1, button.bottom - 1}, 1);
            wt::mouse_move_displayed(box, at);
            wt::mouse_down_displayed(box, at);
            wt::mouse_up_displayed(box, at);
        }});
    EXPECT_FALSE(IsWindowVisible(newFontWindow));
}

}  // namespace
}  // namespace editor_testing
