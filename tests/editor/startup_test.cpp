// Start-up from the command line, and the whole program through WinMain: its exit
// code from the Exit command and from closing the main window, and the refused
// command-line paths (over-long, or naming a file that is not a font).
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor_rules.h"
#include "editor_test_support.h"
#include "resource.h"

namespace editor_testing {
namespace {

using StartupTest = EditorTest;

// The rectangle from window_rect spans the whole window, so the sizes checked below include the
// frame and menu, not just the client area.
SIZE outer_size(HWND window) {
    const RECT r = window_rect(window);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The whole quoted string is handed over as the command-line tail. The expectations compare the
// stored file name with the bare path, so both quotes must be stripped and the blanks must not
// split the path.
TEST_F(StartupTest, AQuotedPathWithBlanksOpensWithoutItsQuotes) {
    const std::string path = temp_path("my big font.qkf");
    write_test_font(path, 30, 40);
    start(("\"" + path + "\"").c_str());
    EXPECT_EQ(StartupNotice::None, notice_);
    EXPECT_EQ(path, editorState.fileName);
    EXPECT_EQ("qkFont Editor - " + path, window_text(mainWindow));
    EXPECT_EQ(30, editorState.font.width);
    EXPECT_EQ(40, editorState.font.height);
    // These are fixed whole-window sizes for a 30 by 40 font, so a change to the grid's cell size
    // or the panel layout moves them.
    EXPECT_EQ(450, outer_size(mainWindow).cx);
    EXPECT_EQ(500, outer_size(mainWindow).cy);
    // The side panel stands right of the wider grid, the web line below the taller one.
    EXPECT_EQ(320, child_rect(mainControls.redField).left);
    EXPECT_EQ(423, child_rect(mainControls.webAddressLine).top);
    // Glyph 97 is shown: colour 97 * 0x010203 in every cell.
    const COLORREF glyph97 = static_cast<COLORREF>(97 * 0x010203);
    // Two sample points, one near the grid's top-left and one near its far corner, show that the
    // glyph colour fills the whole grid.
    EXPECT_EQ(glyph97, wt::client_pixels(mainWindow).at(15, 25));
    EXPECT_EQ(glyph97, wt::client_pixels(mainWindow).at(305, 415));
}

// A path naming nothing is not refused: the font stays empty, but the name and the title keep the
// path.
TEST_F(StartupTest, AMissingFileGivesTheEmptyFontTitledWithItsPath) {
    const std::string path = temp_path("missing.qkf");
    start(path.c_str());
    EXPECT_EQ(path, editorState.fileName);
    EXPECT_EQ("qkFont Editor - " + path, window_text(mainWindow));
    EXPECT_EQ(0, editorState.font.width);
    // Not 150 x 100: wide enough for the web address line and as tall as the side
    // panel needs down to its tool label.
    EXPECT_EQ(215 + editorState.frame.width, outer_size(mainWindow).cx);
    RECT client{};
    GetClientRect(mainWindow, &client);
    EXPECT_GE(client.bottom, child_rect(mainControls.toolLabel).bottom);
    EXPECT_EQ(315 + editorState.frame.height, outer_size(mainWindow).cy);
    EXPECT_EQ(20, child_rect(mainControls.redField).left);
    // No grid: a press where the grid would be changes nothing and nothing breaks.
    wt::click(mainWindow, 15, 25);
    EXPECT_EQ(0, editorState.font.width);
}

TEST_F(StartupTest, ACommandLinePathLongerThanTheBufferIsRefused) {
    // A leading slash plus kMaxPathChars letters makes kMaxPathChars + 1 characters, one more than
    // fits. The start-up falls back to the 20 by 25 untitled font.
    const std::string longPath = "/" + std::string(kMaxPathChars, 'a');
    start(longPath.c_str());
    EXPECT_EQ(StartupNotice::PathTooLong, notice_);
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);
    EXPECT_EQ(20, editorState.font.width);
    EXPECT_EQ(25, editorState.font.height);
    EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));

    // 259 characters still fit: the path is taken, and cannot be opened.
    const std::string fitting(kMaxPathChars, 'b');
    // prepare_document is called directly, without a new start, and returns the notice instead of
    // showing it.
    EXPECT_EQ(StartupNotice::None, prepare_document(fitting.c_str()));
    EXPECT_EQ(fitting, editorState.fileName);
}

TEST_F(StartupTest, WinMainRunsUntilExitAndReturnsZero) {
    int code = -1;
    // run_with_steps runs the first lambda, which here blocks in WinMain's message loop, and runs
    // the listed steps one after another while it waits. Each step drives the live program.
    run_with_steps(
        [&] {
            // An empty tail gives no path, so WinMain starts with the untitled default font.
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
                // Menu bar item 0 is File. It is opened with real mouse input so the popup is
                // shown as a user sees it.
                ASSERT_TRUE(wt::menu_bar_item_center(mainWindow, 0, &bar));
                wt::mouse_move_screen(bar);
                wt::mouse_down_screen(bar);
                wt::mouse_up_screen(bar);
            },
            [] {
                save_screenshot(wt::window_pixels(wt::open_menu_popup()), "file_menu");
                POINT exitItem;
                // Index 6 of the File popup is taken to be Exit, so reordering the File menu
                // changes this index.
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
    // IsWindow being false means the window was destroyed, not merely hidden.
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(StartupTest, WinMainSaysWhyAnOverLongPathWasNotOpened) {
    // The quoted path is a slash, 300 letters and ".qkf": 305 characters, well past the 259 that
    // fit.
    std::string tail = "\"/" + std::string(300, 'x') + ".qkf\"";
    int code = -1;
    run_with_steps(
        [&] { code = WinMain(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL); },
        {
            [] {
                save_screenshot(wt::window_pixels(active_popup()), "long_path_box");
                // The title already reads Untitled while the box is up, so the fallback happens
                // before the notice is shown.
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

// Builds the message the NotAFont case expects, with the path inside quotes.
std::string not_a_font_text(const std::string& path) {
    return "The file \"" + path +
           "\" is not a qkFont font file (.qkf), so it was not opened. You are editing a new, "
           "untitled font, and the file is left as it is.";
}

// start() runs without a path. Each case then calls prepare_document afresh, so every case must
// reset the state to the 20 by 25 untitled font.
TEST_F(StartupTest, ACommandLineFileThatIsNotAFontStartsUntitledAndIsLeftAlone) {
    start();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;  // written as a file; none: a folder
        StartupNotice notice;
        const char* why;
        bool pipe = false;  // a named pipe, which must not be waited on
    };
    // Of the five cases, only the folder expects CannotRead. The folder and the pipe leave bytes
    // empty because nothing is written to them.
    const Case cases[] = {
        {"notes.txt",
         {'m', 'y', ' ', 'n', 'o', 't', 'e', 's', '\n'},
         StartupNotice::NotAFont,
         "is not a qkFont font file (.qkf)"},
        {"cut.qkf",
         {0x9C, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 25},
         StartupNotice::NotAFont,
         "is not a qkFont font file (.qkf)"},
        {"empty.qkf", {}, StartupNotice::NotAFont, "is not a qkFont font file (.qkf)"},
        {"folder.qkf", {}, StartupNotice::CannotRead, "could not be read"},
        {"pipe.qkf", {}, StartupNotice::NotAFont, "is not a qkFont font file (.qkf)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp_path(c.name);
        // The folder case is picked out by its expected notice, not by its name, so a second
        // CannotRead case would also become a folder.
        if (c.notice == StartupNotice::CannotRead) {
            ASSERT_EQ(0, mkdir(path.c_str(), 0700));
        } else if (c.pipe) {
            // A blocking open of a FIFO for reading waits for a writer, and none exists here. The
            // case returns only if the check never does that.
            ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
        } else {
            write_bytes(path, c.bytes);
        }
        const std::string tail = "\"" + path + "\"";
        // The tail carries quotes, as a shell-launched path with blanks would.
        EXPECT_EQ(c.notice, prepare_document(tail.c_str()));
        EXPECT_STREQ("Untitled.qkf", editorState.fileName);
        EXPECT_EQ(20, editorState.font.width);
        EXPECT_EQ(25, editorState.font.height);
        // The notice's message must name the path without the quotes that were given in the tail.
        run_with_steps([&] { show_startup_notice(c.notice, tail.c_str()); },
                       {expect_box_and_press("qkFont Editor",
                                             "The file \"" + path + "\" " + c.why +
                                                 ", so it was not opened. You are editing a new, "
                                                 "untitled font, and the file is left as it is.",
                                             IDOK)});
        // Save asks for a name instead of writing over the file.
        update_title();
        // Because the name is Untitled again, Save opens the "Save Qk Font" dialog instead of
        // writing. Cancelling it leaves the file on disk untouched.
        run_with_steps([this] { menu_command(ID_FILE_SAVE); }, {[] {
                           EXPECT_EQ("Save Qk Font", window_text(active_popup()));
                           cancel_dialog();
                       }});
        if (c.pipe) {
            struct stat info {};
            // The pipe has no bytes to compare, so stat checks that the pipe is still a FIFO. The
            // folder is checked for neither.
            EXPECT_EQ(0, stat(path.c_str(), &info));
            EXPECT_TRUE(S_ISFIFO(info.st_mode));
        } else if (c.notice != StartupNotice::CannotRead) {
            EXPECT_EQ(c.bytes, file_bytes(path));
        }
    }

    // A path that names nothing yet is kept, and Save makes the file there.
    const std::string fresh = temp_path("fresh.qkf");
    EXPECT_EQ(StartupNotice::None, prepare_document(fresh.c_str()));
    EXPECT_EQ(fresh, editorState.fileName);
    // The name is already set, so Save writes straight away without a dialog.
    menu_command(ID_FILE_SAVE);
    EXPECT_EQ(16u, file_bytes(fresh).size()) << "the empty font's header alone";
}

TEST_F(StartupTest, WinMainSaysWhyACommandLineFileThatIsNotAFontWasNotOpened) {
    const std::string path = temp_path("notes.txt");
    const std::vector<unsigned char> notes = {'k', 'e', 'e', 'p', ' ', 'm', 'e', '\n'};
    write_bytes(path, notes);
    // Unquoted here: the path has no blanks, so the tail is the path as it stands.
    std::string tail = path;
    int code = -1;
    run_with_steps(
        [&] { code = WinMain(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL); },
        {
            [] {
                save_screenshot(wt::window_pixels(active_popup()), "not_a_font_box");
                EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));
            },
            expect_box_and_press("qkFont Editor", not_a_font_text(path), IDOK),
            [] { PostMessageA(mainWindow, WM_COMMAND, ID_FILE_SAVE, 0); },
            [] { cancel_dialog(); },
            [] { PostMessageA(mainWindow, WM_COMMAND, ID_FILE_EXIT, 0); },
        });
    EXPECT_EQ(0, code);
    // Neither the refused open nor the cancelled Save has changed the file.
    EXPECT_EQ(notes, file_bytes(path));
}

}  // namespace
}  // namespace editor_testing
