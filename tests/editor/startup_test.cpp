// Start-up from the command line, and the whole program through WinMain: its exit
// code from the Exit command and from closing the main window, and the refused
// over-long command-line path.
#include <string>

#include "editor_rules.h"
#include "editor_test_support.h"
#include "resource.h"

namespace editor_testing {
namespace {

using StartupTest = EditorTest;

SIZE outer_size(HWND window) {
    const RECT r = window_rect(window);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST_F(StartupTest, AQuotedPathWithBlanksOpensWithoutItsQuotes) {
    const std::string path = temp_path("my big font.qkf");
    write_test_font(path, 30, 40);
    start(("\"" + path + "\"").c_str());
    EXPECT_EQ(StartupNotice::None, notice_);
    EXPECT_EQ(path, editorState.fileName);
    EXPECT_EQ("qkFont Editor - " + path, window_text(mainWindow));
    EXPECT_EQ(30, editorState.font.width);
    EXPECT_EQ(40, editorState.font.height);
    EXPECT_EQ(450, outer_size(mainWindow).cx);
    EXPECT_EQ(500, outer_size(mainWindow).cy);
    // The side panel stands right of the wider grid, the web line below the taller one.
    EXPECT_EQ(320, child_rect(mainControls.redField).left);
    EXPECT_EQ(423, child_rect(mainControls.webAddressLine).top);
    // Glyph 97 is shown: colour 97 * 0x010203 in every cell.
    const COLORREF glyph97 = static_cast<COLORREF>(97 * 0x010203);
    EXPECT_EQ(glyph97, wt::client_pixels(mainWindow).at(15, 25));
    EXPECT_EQ(glyph97, wt::client_pixels(mainWindow).at(305, 415));
}

TEST_F(StartupTest, AMissingFileGivesTheEmptyFontTitledWithItsPath) {
    const std::string path = temp_path("missing.qkf");
    start(path.c_str());
    EXPECT_EQ(path, editorState.fileName);
    EXPECT_EQ("qkFont Editor - " + path, window_text(mainWindow));
    EXPECT_EQ(0, editorState.font.width);
    EXPECT_EQ(150, outer_size(mainWindow).cx);
    EXPECT_EQ(100, outer_size(mainWindow).cy);
    EXPECT_EQ(20, child_rect(mainControls.redField).left);
    // No grid: a press where the grid would be changes nothing and nothing breaks.
    wt::click(mainWindow, 15, 25);
    EXPECT_EQ(0, editorState.font.width);
}

TEST_F(StartupTest, ACommandLinePathLongerThanTheBufferIsRefused) {
    const std::string longPath = "/" + std::string(kMaxPathChars, 'a');
    start(longPath.c_str());
    EXPECT_EQ(StartupNotice::PathTooLong, notice_);
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);
    EXPECT_EQ(20, editorState.font.width);
    EXPECT_EQ(25, editorState.font.height);
    EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));

    // 259 characters still fit: the path is taken, and cannot be opened.
    const std::string fitting(kMaxPathChars, 'b');
    EXPECT_EQ(StartupNotice::None, prepare_document(fitting.c_str()));
    EXPECT_EQ(fitting, editorState.fileName);
}

TEST_F(StartupTest, WinMainRunsUntilExitAndReturnsZero) {
    int code = -1;
    run_with_steps(
        [&] {
            char tail[] = "";
            code = WinMain(GetModuleHandleA(nullptr), nullptr, tail, SW_SHOWNORMAL);
        },
        {
            [] {
                EXPECT_TRUE(IsWindowVisible(mainWindow));
                EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));
                EXPECT_EQ(97, editorState.currentGlyph);
                // File > Exit with the mouse.
                POINT bar;
                ASSERT_TRUE(wt::menu_bar_item_center(mainWindow, 0, &bar));
                wt::mouse_move_screen(bar);
                wt::mouse_down_screen(bar);
                wt::mouse_up_screen(bar);
            },
            [] {
                save_screenshot(wt::window_pixels(wt::open_menu_popup()), "file_menu");
                POINT exitItem;
                ASSERT_TRUE(wt::menu_popup_item_center(6, &exitItem));
                wt::mouse_move_screen(exitItem);
                wt::mouse_down_screen(exitItem);
                wt::mouse_up_screen(exitItem);
            },
        });
    EXPECT_EQ(0, code);
    // The loop's clean-up released the font and the pictures.
    EXPECT_EQ(0, editorState.font.width);
    EXPECT_EQ(nullptr, eraserBitmap);
}

TEST_F(StartupTest, ClosingTheMainWindowEndsWithZero) {
    int code = -1;
    run_with_steps(
        [&] {
            char tail[] = "";
            code = WinMain(GetModuleHandleA(nullptr), nullptr, tail, SW_SHOWNORMAL);
        },
        {[] { wt::close_box(mainWindow); }});
    EXPECT_EQ(0, code);
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(StartupTest, WinMainSaysWhyAnOverLongPathWasNotOpened) {
    std::string tail = "\"/" + std::string(300, 'x') + ".qkf\"";
    int code = -1;
    run_with_steps(
        [&] { code = WinMain(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL); },
        {
            [] {
                save_screenshot(wt::window_pixels(active_popup()), "long_path_box");
                EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));
            },
            expect_box_and_press("qkFont Editor",
                                 "The file path given on the command line is longer than 259 "
                                 "characters, so no file was opened. You are editing a new, "
                                 "untitled font.",
                                 IDOK),
            [] { PostMessageA(mainWindow, WM_COMMAND, ID_FILE_EXIT, 0); },
        });
    EXPECT_EQ(0, code);
}

}  // namespace
}  // namespace editor_testing
