// The File and Edit commands through the real dialogs: Save asking for a name on an
// untitled font, Save As writing the exact bytes, Open laying the window out only
// for a new size, the refusals of foreign files and of failed saves, and Set
// Transparent Color; saves the shared writer refuses, with the reason.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "resource.h"
#include "small_disk.h"

namespace editor_testing {
namespace {

class FileCommandsTest : public EditorTest {
  protected:
    // The bytes write_font must produce for the editor's font, built here by hand.
    static std::vector<unsigned char> expected_bytes(const qkFont& font) {
        std::vector<unsigned char> bytes;
        auto put = [&bytes](std::int32_t value) {
            const auto v = static_cast<std::uint32_t>(value);
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
            }
        };
        put(-100);
        put(font.width);
        put(font.height);
        put(font.transparent);
        for (int c = 0; c < 127; ++c) {
            for (int x = 0; x < font.width; ++x) {
                for (int y = 0; y < font.height; ++y) {
                    put(font.glyphs[c][x][y]);
                }
            }
        }
        return bytes;
    }
};

TEST_F(FileCommandsTest, SaveOnAnUntitledFontAsksForANameAndCancelKeepsIt) {
    start();
    run_with_steps([this] { menu_command(ID_FILE_SAVE); }, {[] {
                       EXPECT_EQ("Save Qk Font", window_text(active_popup()));
                       cancel_dialog();
                   }});
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);
    EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));
}

TEST_F(FileCommandsTest, SaveAsWritesTheExactBytesAndSaveThenWritesWithoutADialog) {
    start();
    click(15, 25);                                // cell (0, 0) of glyph 97 turns red
    const std::string path = temp_path("saved");  // no extension is added
    run_with_steps([this] { menu_command(ID_FILE_SAVE_AS); },
                   {[] {
                        save_screenshot(wt::window_pixels(active_popup()), "save_dialog");
                        save_screenshot(wt::window_pixels(mainWindow), "save_dialog_owner");
                    },
                    [path] { answer_file_dialog(path); }});
    EXPECT_EQ(path, editorState.fileName);
    EXPECT_EQ("qkFont Editor - " + path, window_text(mainWindow));
    const std::vector<unsigned char> saved = file_bytes(path);
    EXPECT_EQ(254016u, saved.size());
    EXPECT_EQ(expected_bytes(editorState.font), saved);

    click(25, 25);               // cell (1, 0)
    menu_command(ID_FILE_SAVE);  // a dialog here would find no step and fail
    EXPECT_EQ(expected_bytes(editorState.font), file_bytes(path));
    EXPECT_NE(saved, file_bytes(path));
}

TEST_F(FileCommandsTest, OpenShowsGlyphZeroAndLaysTheWindowOut) {
    start();
    const RECT before = window_rect(mainWindow);
    const std::string path = temp_path("wide.qkf");
    write_test_font(path, 30, 40);
    run_with_steps([this] { menu_command(ID_FILE_OPEN); }, {[path] {
                       EXPECT_EQ("Open Qk Font", window_text(active_popup()));
                       answer_file_dialog(path);
                   }});
    EXPECT_EQ(path, editorState.fileName);
    EXPECT_EQ("qkFont Editor - " + path, window_text(mainWindow));
    EXPECT_EQ(30, editorState.font.width);
    EXPECT_EQ(0x00123456, editorState.font.transparent);
    EXPECT_EQ(0, editorState.currentGlyph);
    EXPECT_EQ(0, SendMessageA(mainControls.characterList, CB_GETCURSEL, 0, 0));
    const RECT after = window_rect(mainWindow);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(450, after.right - after.left);
    EXPECT_EQ(500, after.bottom - after.top);
    EXPECT_EQ(315, child_rect(mainControls.redField).left);
    // Glyph 0 is on screen, its marked pixel (1, 2) included; the grid reaches the
    // new bottom-right cell, which the first off-screen surface was too small for.
    const wt::Image client = wt::client_pixels(mainWindow);
    EXPECT_EQ(0x00ABCDEFu, client.at(25, 45));
    EXPECT_EQ(0u, client.at(15, 25));
    select_character(5);
    wt::run_until_idle();
    EXPECT_EQ(static_cast<COLORREF>(5 * 0x010203), wt::client_pixels(mainWindow).at(305, 415));
}

TEST_F(FileCommandsTest, OpenOfAFontOfTheSameSizeKeepsTheLayout) {
    start();
    const RECT before = window_rect(mainWindow);
    const std::string path = temp_path("same.qkf");
    write_test_font(path, 20, 25);
    run_with_steps([this] { menu_command(ID_FILE_OPEN); }, {[path] { answer_file_dialog(path); }});
    ASSERT_EQ(path, editorState.fileName);
    const RECT after = window_rect(mainWindow);
    EXPECT_EQ((std::vector<LONG>{before.left, before.top, before.right, before.bottom}),
              (std::vector<LONG>{after.left, after.top, after.right, after.bottom}));
    // The side panel keeps its places at creation: x 220 and a list 100 wide, which a
    // new layout would make x 215 and 250 wide, past the window's right edge.
    const RECT list = child_rect(mainControls.characterList);
    EXPECT_EQ(220, list.left);
    EXPECT_EQ(100, list.right - list.left);
    EXPECT_EQ(220, child_rect(mainControls.redField).left);
    EXPECT_EQ(70, child_rect(mainControls.greenField).top);
    // The new glyph 0 is on screen all the same.
    EXPECT_EQ(0x00ABCDEFu, wt::client_pixels(mainWindow).at(25, 45));
}

TEST_F(FileCommandsTest, OpenRefusesFilesThatAreNotFontsAndKeepsTheDocument) {
    const std::string original = temp_path("original.qkf");
    write_test_font(original, 20, 25);
    start(original.c_str());
    click(15, 25);
    const int painted = editorState.font.glyphs[97][0][0];

    struct Foreign {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Foreign files[] = {
        {"notes.qkf", {'n', 'o', 't', 'e', 's', '\n'}},
        {"cut.qkf", {0x9C, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 25, 0}},
        {"huge.qkf", {0x9C, 0xFF, 0xFF, 0xFF, 0xFB, 0, 0, 0, 25, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Foreign& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = temp_path(file.name);
        write_bytes(path, file.bytes);
        // The painted document is not saved first: the refusal must keep it.
        run_with_steps(
            [this] { menu_command(ID_FILE_OPEN); },
            {expect_box_and_press("qkFont Editor", "Save changes to original.qkf?", IDNO),
             [path] { answer_file_dialog(path); },
             expect_box_and_press("Open Qk Font",
                                  "The file \"" + path +
                                      "\" is not a qkFont font file (.qkf), so it was "
                                      "not opened. The font you are editing is "
                                      "unchanged.",
                                  IDOK)});
        EXPECT_EQ(original, editorState.fileName);
        EXPECT_EQ("qkFont Editor - " + original, window_text(mainWindow));
        EXPECT_EQ(painted, editorState.font.glyphs[97][0][0]);
        EXPECT_EQ(97, editorState.currentGlyph);
        EXPECT_EQ(file.bytes, file_bytes(path));
        EXPECT_TRUE(editorState.changed);
    }
    // Save still goes to the original file and leaves the foreign ones alone.
    menu_command(ID_FILE_SAVE);
    EXPECT_EQ(static_cast<std::size_t>(254016), file_bytes(original).size());
    EXPECT_EQ(files[0].bytes, file_bytes(temp_path(files[0].name)));
}

TEST_F(FileCommandsTest, AFailedSaveSaysWhyAndAFailedSaveAsKeepsTheOldName) {
    // The parent of the path is a regular file, so nothing can be written there.
    write_bytes(temp_path("plain.txt"), {'x'});
    const std::string blocked = temp_path("plain.txt/font.qkf");
    start(blocked.c_str());
    run_with_steps([this] { menu_command(ID_FILE_SAVE); },
                   {expect_box_and_press("Save Qk Font",
                                         "The font could not be saved to \"" + blocked +
                                             "\": Not a directory. Any file that was there "
                                             "before is unchanged.",
                                         IDOK)});
    EXPECT_EQ(blocked, editorState.fileName);

    // /proc takes no new files, even from root.
    const std::string readOnly = "/proc/qkfont_editor_test.qkf";
    run_with_steps([this] { menu_command(ID_FILE_SAVE_AS); },
                   {[readOnly] { answer_file_dialog(readOnly); },
                    expect_box_and_press("Save Qk Font",
                                         "The font could not be saved to \"" + readOnly +
                                             "\": No such file or directory. Any file that was "
                                             "there before is unchanged.",
                                         IDOK)});
    EXPECT_EQ(blocked, editorState.fileName);
    EXPECT_EQ("qkFont Editor - " + blocked, window_text(mainWindow));
    EXPECT_EQ(std::vector<unsigned char>{'x'}, file_bytes(temp_path("plain.txt")));
}

// Save and Save As go through the writer every other program uses, so they keep
// its rules; the editor's part is to say why a save failed, and truly.
TEST_F(FileCommandsTest, SaveAndSaveAsRefuseWhatTheWriterRefusesAndSayWhy) {
    const std::string font = temp_path("font.qkf");
    write_test_font(font, 20, 25);
    start(font.c_str());
    const std::string pipe = temp_path("pipe.qkf");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string dangling = temp_path("dangling.qkf");
    ASSERT_EQ(symlink("nowhere.qkf", dangling.c_str()), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {pipe, "it is not a regular file"},
        {dangling, "it is a symbolic link to a file that does not exist, which is not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        run_with_steps(
            [this] { menu_command(ID_FILE_SAVE_AS); },
            {[&c] { answer_file_dialog(c.path); },
             expect_box_and_press("Save Qk Font",
                                  "The font could not be saved to \"" + c.path + "\": " + c.reason +
                                      ". Any file that was there before is unchanged.",
                                  IDOK)});
        EXPECT_EQ(font, editorState.fileName);
    }
    EXPECT_FALSE(std::filesystem::exists(temp_path("nowhere.qkf")));

    // A full disk under a file with a second name, which is saved in place: the
    // room is asked for first, so the old file is still whole after the refusal.
    const std::string disk = temp_path("disk");
    const testsupport::SmallDisk smallDisk(disk, 128 * 1024);
    if (!smallDisk.mounted()) {
        GTEST_SKIP() << smallDisk.reason();
    }
    const std::string small = disk + "/small.qkf";
    write_bytes(small, {'o', 'l', 'd'});
    const std::vector<unsigned char> before = file_bytes(small);
    ASSERT_EQ(link(small.c_str(), (disk + "/second.qkf").c_str()), 0);
    smallDisk.fill();
    run_with_steps([this] { menu_command(ID_FILE_SAVE_AS); },
                   {[small] { answer_file_dialog(small); },
                    expect_box_and_press("Save Qk Font",
                                         "The font could not be saved to \"" + small +
                                             "\": No space left on device. Any file that was "
                                             "there before is unchanged.",
                                         IDOK)});
    EXPECT_EQ(before, file_bytes(small));
    EXPECT_EQ(font, editorState.fileName);
}

// A named pipe is not a font: Open refuses it as it refuses any other such file,
// without waiting for a writer, and the editor goes on answering.
TEST_F(FileCommandsTest, OpenRefusesANamedPipeAndStaysResponsive) {
    const std::string pipe = temp_path("pipe.qkf");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    start();
    run_with_steps([this] { menu_command(ID_FILE_OPEN); },
                   {[pipe] { answer_file_dialog(pipe); },
                    expect_box_and_press("Open Qk Font",
                                         "The file \"" + pipe +
                                             "\" is not a qkFont font file (.qkf), so it was "
                                             "not opened. The font you are editing is "
                                             "unchanged.",
                                         IDOK)});
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);
    click(15, 25);  // the editor still paints
    EXPECT_EQ(RGB(255, 0, 0), static_cast<COLORREF>(editorState.font.glyphs[97][0][0]));
}

TEST_F(FileCommandsTest, SetTransparentColorTakesTheSwatchColourAndSaysSo) {
    start();
    struct Case {
        COLORREF colour;
        const char* text;
    };
    const Case cases[] = {{RGB(255, 0, 0), "Transparent color set to ff"},
                          {RGB(0, 0, 0), "Transparent color set to 0"},
                          {RGB(0, 0, 255), "Transparent color set to ff0000"},
                          {RGB(255, 255, 255), "Transparent color set to ffffff"}};
    bool first = true;
    for (const Case& c : cases) {
        editorState.currentColour = static_cast<int>(c.colour);
        std::vector<Step> steps;
        if (first) {
            steps.push_back(
                [] { save_screenshot(wt::window_pixels(active_popup()), "transparent_box"); });
            first = false;
        }
        steps.push_back(expect_box_and_press("Set Color", c.text, IDOK));
        run_with_steps([this] { menu_command(ID_EDIT_SET_TRANSPARENT); }, steps);
        EXPECT_EQ(static_cast<int>(c.colour), editorState.font.transparent);
    }
    // RGB texts typed but not applied do not count.
    SendMessageA(mainControls.greenField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("200"));
    run_with_steps([this] { menu_command(ID_EDIT_SET_TRANSPARENT); },
                   {expect_box_and_press("Set Color", "Transparent color set to ffffff", IDOK)});
}

TEST_F(FileCommandsTest, AboutAndOptionsShowTheirWindows) {
    start();
    menu_command(ID_HELP_ABOUT);
    EXPECT_TRUE(IsWindowVisible(aboutWindow));
    menu_command(ID_EDIT_OPTIONS);
    EXPECT_TRUE(IsWindowVisible(optionsWindow));
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
}

}  // namespace
}  // namespace editor_testing
