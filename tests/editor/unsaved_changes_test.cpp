// Unsaved work: every kind of change marks the document, Save, Save As and Open
// clear the mark, and Exit, closing the main window, Open and Create ask before a
// changed document is thrown away; Yes saves (through Save As for an untitled font)
// and goes on only when the save succeeded, No goes on, Cancel and Escape stop.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "bmp_fixtures.h"
#include "editor_test_support.h"
#include "qkfont.h"
#include "resource.h"

namespace editor_testing {
namespace {

// The value that cell (0, 0) of glyph 97 holds after the click at (15, 25), both in the editor's
// font and in a font saved from it.
constexpr int kRed = 0x000000FF;
// Control id, within newFontWindow, of the button that creates the new font; looked up with
// GetDlgItem.
constexpr int kCreateButtonId = 6;
// Control id, within convertWindow, of the button that runs the conversion.
constexpr int kConvertCreateButtonId = 1;
// Glyph 97 of write_test_font, every pixel.
constexpr int kTestGlyph97 = 97 * 0x010203;

// Reads the cell that click(15, 25) paints, from the font the editor holds now, so a caller can
// tell whether the painted document survived a command.
int glyph97_corner() {
    return editorState.font.glyphs[97][0][0];
}

// Clicks a button of a window other than the main window, as the user does.
void click_control(HWND control) {
    // Moves the pointer first, then clicks at the middle of the client rectangle; an 80 by 24
    // button is clicked at (40, 12).
    RECT client{};
    GetClientRect(control, &client);
    wt::mouse_move(control, client.right / 2, client.bottom / 2);
    wt::click(control, client.right / 2, client.bottom / 2);
}

// The question, checked in full: text, caption, the owner (read when the box shows,
// as the windows may not exist yet) disabled while it shows and the other windows
// not; then `id` is pressed, or Escape for kEscape.
constexpr int kEscape = IDCANCEL + 1000;
Step expect_question(const std::string& fileName, HWND* ownerHandle, int id) {
    return [fileName, ownerHandle, id] {
        HWND owner = *ownerHandle;
        // The box is looked up when the step runs; with no popup the ASSERT ends this step before
        // anything is pressed.
        HWND box = active_popup();
        ASSERT_NE(nullptr, box);
        const BoxText text = message_box_text(box);
        EXPECT_EQ("qkFont Editor", text.caption);
        EXPECT_EQ("Save changes to " + fileName + "?", text.message);
        // All three answers must be offered, whichever one the step goes on to press.
        for (int button : {IDYES, IDNO, IDCANCEL}) {
            EXPECT_NE(nullptr, GetDlgItem(box, button)) << "button " << button;
        }
        EXPECT_FALSE(IsWindowEnabled(owner)) << "the box is owned by the window that asked";
        // Only these two windows are checked: whichever of them does not own the box must stay
        // enabled, so the question blocks its owner alone.
        for (HWND other : {mainWindow, newFontWindow}) {
            if (other != owner) {
                EXPECT_TRUE(IsWindowEnabled(other));
            }
        }
        if (id == kEscape) {
            wt::press_key(VK_ESCAPE);
        } else {
            press_button(box, id);
        }
    };
}

// True when the file at `path` holds exactly the document's font.
bool file_holds_document(const std::string& path) {
    // Zeroed before reading so that glyphs[0] starts null; a non-null glyphs[0] is then taken
    // below as the file having loaded glyphs.
    qkFont saved;
    zero(&saved);
    read_font(&saved, path.c_str());
    const qkFont& font = editorState.font;
    bool same = saved.width == font.width && saved.height == font.height &&
                saved.transparent == font.transparent && saved.glyphs[0] != nullptr;
    // Compares codes 0 through 126, every pixel of the document's size; each loop condition also
    // tests `same`, so the scan stops at the first difference.
    for (int c = 0; same && c <= 126; ++c) {
        for (int x = 0; same && x < font.width; ++x) {
            for (int y = 0; same && y < font.height; ++y) {
                same = saved.glyphs[c][x][y] == font.glyphs[c][x][y];
            }
        }
    }
    free_font(&saved);
    return same;
}

// --- The four commands under every answer ----------------------------------------------

enum class Command { Exit, Close, Open, Create };
// The order matters: the question steps index kIds by this enum, so Yes maps to IDYES, No to IDNO,
// Cancel to IDCANCEL and Escape to kEscape.
enum class Answer { Unchanged, Yes, No, Cancel, Escape };

// Gives the first half of each generated test name, joined with answer_name into names such as
// "OpenEscape".
const char* command_name(Command command) {
    switch (command) {
        case Command::Exit:
            return "Exit";
        case Command::Close:
            return "Close";
        case Command::Open:
            return "Open";
        case Command::Create:
            return "Create";
    }
    return "?";
}

const char* answer_name(Answer answer) {
    switch (answer) {
        case Answer::Unchanged:
            return "Unchanged";
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
        case Answer::Cancel:
            return "Cancel";
        case Answer::Escape:
            return "Escape";
    }
    return "?";
}

// Parameterised by command and answer; the Combine below yields all 4 by 5 = 20 pairs.
class DiscardQuestionTest : public EditorTest,
                            public ::testing::WithParamInterface<std::tuple<Command, Answer>> {};

TEST_P(DiscardQuestionTest, AsksOnlyForAChangedDocumentAndFollowsTheAnswer) {
    const Command command = std::get<0>(GetParam());
    const Answer answer = std::get<1>(GetParam());
    const std::string document = temp_path("doc.qkf");
    const std::string other = temp_path("other.qkf");
    // The document is 20 wide and the other font 30 wide, so after Open a width of 30 proves the
    // other font was loaded.
    write_test_font(document, 20, 25);
    write_test_font(other, 30, 40);
    // Kept so that every answer but Yes can be shown to leave the file byte for byte as it was.
    const std::vector<unsigned char> original = file_bytes(document);
    start(document.c_str());
    const std::string title = window_text(mainWindow);
    // Create is pressed in the New-font window, so that window is opened first through File New
    // and its own confirmation box, answered Yes.
    if (command == Command::Create) {
        run_with_steps([this] { menu_command(ID_FILE_NEW); },
                       {expect_box_and_press(
                           "New Font", "Are you sure you wish to create a new Font?", IDYES)});
        ASSERT_TRUE(IsWindowVisible(newFontWindow));
    }
    // Unchanged paints nothing, so no question is expected and the command must act at once.
    const bool changed = answer != Answer::Unchanged;
    if (changed) {
        // The New-font window may lie over the grid: the main window comes forward.
        SetForegroundWindow(mainWindow);
        wt::run_until_idle();
        click(15, 25);  // cell (0, 0) of glyph 97 turns red
        ASSERT_TRUE(editorState.changed);
    }
    // The title stays the same after a change; the mark lives only in editorState.changed.
    EXPECT_EQ(title, window_text(mainWindow)) << "a change does not mark the title";
    const bool goesOn = answer != Answer::Cancel && answer != Answer::Escape;

    std::vector<Step> steps;
    if (changed) {
        // Index 0 belongs to Unchanged and is never read, because no question step is added when
        // nothing changed.
        static const int kIds[] = {0, IDYES, IDNO, IDCANCEL, kEscape};
        // The question comes from the window whose action asked: the New-font window for Create,
        // the main window otherwise. A pointer is passed so the handle is read when the box shows.
        HWND* owner = command == Command::Create ? &newFontWindow : &mainWindow;
        steps.push_back(expect_question("doc.qkf", owner, kIds[static_cast<int>(answer)]));
    }
    // Open's own file dialog appears only after No or Yes, or at once when nothing changed; Cancel
    // and Escape stop before it.
    if (command == Command::Open && goesOn) {
        steps.push_back([other] {
            EXPECT_EQ("Open Qk Font", window_text(active_popup()));
            answer_file_dialog(other);
        });
    }
    run_with_steps(
        [this, command] {
            switch (command) {
                case Command::Exit:
                    menu_command(ID_FILE_EXIT);
                    break;
                case Command::Close:
                    // Closing the window goes through the caption's close box; run_until_idle lets
                    // the close and any question be handled before the action returns.
                    wt::close_box(mainWindow);
                    wt::run_until_idle();
                    break;
                case Command::Open:
                    menu_command(ID_FILE_OPEN);
                    break;
                case Command::Create:
                    // The user brings the New-font window forward to click into it.
                    SetForegroundWindow(newFontWindow);
                    wt::run_until_idle();
                    click_control(GetDlgItem(newFontWindow, kCreateButtonId));
                    break;
            }
        },
        steps);

    // The file: written only by Yes, with the painted pixel.
    if (answer == Answer::Yes) {
        // The saved file must hold the painted cell, while its neighbour (1, 0) still holds the
        // test glyph's value, so nothing else was altered.
        qkFont saved;
        zero(&saved);
        read_font(&saved, document.c_str());
        ASSERT_NE(nullptr, saved.glyphs[0]);
        EXPECT_EQ(kRed, saved.glyphs[97][0][0]);
        EXPECT_EQ(kTestGlyph97, saved.glyphs[97][1][0]);
        free_font(&saved);
    } else {
        EXPECT_EQ(original, file_bytes(document));
    }

    // The program.
    int code = -1;
    // Only Exit and Close that go on end the program, and they end it with exit code 0.
    const bool ends = goesOn && (command == Command::Exit || command == Command::Close);
    EXPECT_EQ(ends, wt::quit_requested(&code));
    if (ends) {
        EXPECT_EQ(0, code);
    }
    // The main window is destroyed only by a Close that goes on; after Exit the quit is requested
    // but the window still exists here.
    EXPECT_EQ(command != Command::Close || !goesOn, IsWindow(mainWindow) != FALSE);

    // The document.
    if (!goesOn) {
        // A stopped command leaves everything as it was: the mark, the file name, the title, the
        // painted cell, and the New-font window still open for Create.
        EXPECT_TRUE(editorState.changed);
        EXPECT_EQ(document, editorState.fileName);
        EXPECT_EQ(title, window_text(mainWindow));
        EXPECT_EQ(kRed, glyph97_corner());
        EXPECT_EQ(command == Command::Create, IsWindowVisible(newFontWindow) != FALSE);
        return;
    }
    switch (command) {
        case Command::Exit:
        case Command::Close:
            // Nothing is thrown away until the process ends; only Yes saved it.
            EXPECT_EQ(answer == Answer::No, editorState.changed);
            EXPECT_EQ(document, editorState.fileName);
            break;
        case Command::Open:
            EXPECT_FALSE(editorState.changed);
            EXPECT_EQ(other, editorState.fileName);
            EXPECT_EQ(30, editorState.font.width);
            EXPECT_EQ("qkFont Editor - " + other, window_text(mainWindow));
            break;
        case Command::Create:
            EXPECT_FALSE(editorState.changed);
            // The new font is untitled and blank, so the painted corner reads 0 and the New-font
            // window has closed.
            EXPECT_STREQ("Untitled.qkf", editorState.fileName);
            EXPECT_EQ(0, glyph97_corner());
            EXPECT_FALSE(IsWindowVisible(newFontWindow));
            break;
    }
}

// The name generator joins the two enum names, for example "CreateNo", so every combination can be
// run on its own by name.
INSTANTIATE_TEST_SUITE_P(CommandsAndAnswers, DiscardQuestionTest,
                         ::testing::Combine(::testing::Values(Command::Exit, Command::Close,
                                                              Command::Open, Command::Create),
                                            ::testing::Values(Answer::Unchanged, Answer::Yes,
                                                              Answer::No, Answer::Cancel,
                                                              Answer::Escape)),
                         [](const ::testing::TestParamInfo<std::tuple<Command, Answer>>& param) {
                             return std::string(command_name(std::get<0>(param.param))) +
                                    answer_name(std::get<1>(param.param));
                         });

// --- Yes on an untitled font, a failed save, the whole program -------------------------

using UnsavedChangesTest = EditorTest;

TEST_F(UnsavedChangesTest, YesOnAnUntitledFontGoesThroughSaveAsAndACancelledDialogStops) {
    start();
    // Paints cell (0, 0) of glyph 97 in the untitled font, marking it changed.
    click(15, 25);
    const std::string saved = temp_path("saved.qkf");
    const std::string other = temp_path("other.qkf");
    write_test_font(other, 20, 25);

    // The Save dialog cancelled: Open stops before its own dialog.
    run_with_steps([this] { menu_command(ID_FILE_OPEN); },
                   {[] { save_screenshot(wt::window_pixels(active_popup()), "save_changes_box"); },
                    expect_question("Untitled.qkf", &mainWindow, IDYES),
                    [] {
                        // For an untitled font Yes opens the Save As dialog instead of writing;
                        // cancelling it counts as a failed save, so Open never shows its dialog.
                        EXPECT_EQ("Save Qk Font", window_text(active_popup()));
                        cancel_dialog();
                    }});
    EXPECT_TRUE(editorState.changed);
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);
    EXPECT_EQ(kRed, glyph97_corner());

    // The Save dialog answered: the font is written there, then Open goes on.
    run_with_steps([this] { menu_command(ID_FILE_OPEN); },
                   {expect_question("Untitled.qkf", &mainWindow, IDYES),
                    [saved] { answer_file_dialog(saved); },
                    [other] {
                        EXPECT_EQ("Open Qk Font", window_text(active_popup()));
                        answer_file_dialog(other);
                    }});
    EXPECT_EQ(other, editorState.fileName);
    EXPECT_FALSE(editorState.changed);
    qkFont written;
    zero(&written);
    read_font(&written, saved.c_str());
    ASSERT_NE(nullptr, written.glyphs[0]);
    EXPECT_EQ(kRed, written.glyphs[97][0][0]);
    // The untitled font starts blank, so the cell beside the painted one reads 0.
    EXPECT_EQ(0, written.glyphs[97][1][0]);
    free_font(&written);
}

TEST_F(UnsavedChangesTest, AFailedSaveKeepsTheProgramOpenAndTheDocumentChanged) {
    // Builds the error box text for a failed save of `path`; `reason` is the system's error text,
    // such as "Not a directory".
    const auto failure = [](const std::string& path, const std::string& reason) {
        return "The font could not be saved to \"" + path + "\": " + reason +
               ". Any file that was there before is unchanged.";
    };
    // Untitled: Exit, Yes, and Save As into /proc, which takes no new files, not
    // even from root.
    const std::string readOnly = "/proc/qkfont_unsaved_test.qkf";
    // The document is untitled, so Yes goes through Save As, where the path inside /proc is typed.
    start();
    click(15, 25);
    run_with_steps([this] { menu_command(ID_FILE_EXIT); },
                   {expect_question("Untitled.qkf", &mainWindow, IDYES),
                    [readOnly] { answer_file_dialog(readOnly); },
                    expect_box_and_press("Save Qk Font",
                                         failure(readOnly, "No such file or directory"), IDOK)});
    int code = 0;
    // The failed save stops Exit: no quit is requested and the mark remains.
    EXPECT_FALSE(wt::quit_requested(&code));
    EXPECT_TRUE(editorState.changed);
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);

    // Titled with a path under a regular file: closing the main window, Yes, and
    // Save fails.
    write_bytes(temp_path("plain.txt"), {'x'});
    // The parent of this path is a regular file, so creating the font there fails with "Not a
    // directory", while the file's name stays "font.qkf" for the question.
    const std::string blocked = temp_path("plain.txt/font.qkf");
    prepare_document(blocked.c_str());
    ASSERT_FALSE(editorState.changed);
    // Changing the transparent colour is used here as the change; the box reports the new colour
    // as the hex digits 102030.
    editorState.currentColour = 0x00102030;
    run_with_steps([this] { menu_command(ID_EDIT_SET_TRANSPARENT); },
                   {expect_box_and_press("Set Color", "Transparent color set to 102030", IDOK)});
    ASSERT_TRUE(editorState.changed);
    run_with_steps(
        [] {
            wt::close_box(mainWindow);
            wt::run_until_idle();
        },
        {expect_question("font.qkf", &mainWindow, IDYES),
         expect_box_and_press("Save Qk Font", failure(blocked, "Not a directory"), IDOK)});
    EXPECT_FALSE(wt::quit_requested(&code));
    EXPECT_TRUE(IsWindow(mainWindow));
    EXPECT_TRUE(editorState.changed);
    // The blocking file keeps its single byte, so the failed save left it alone.
    EXPECT_EQ(std::vector<unsigned char>{'x'}, file_bytes(temp_path("plain.txt")));
}

// Runs the whole program through WinMain, so `code` is the process's exit value rather than a
// fixture's result.
TEST_F(UnsavedChangesTest, TheProgramAsksBeforeAltF4AndEndsWithZeroAfterNo) {
    int code = -1;
    std::size_t windows = 0;
    run_with_steps(
        [&] {
            // An empty command line starts the program with an untitled font.
            char tail[] = "";
            code = WinMain(GetModuleHandleA(nullptr), nullptr, tail, SW_SHOWNORMAL);
        },
        {[] {
             // Paints cell (0, 0) of glyph 97 so that Alt+F4 has a changed document to ask about.
             wt::mouse_move(mainWindow, 15, 25);
             wt::mouse_down(mainWindow, 15, 25);
             wt::mouse_up(mainWindow, 15, 25);
         },
         [] {
             wt::key_down(VK_MENU);
             wt::press_key(VK_F4);
             wt::key_up(VK_MENU);
         },
         // The main window is disabled under the question: its close box does
         // nothing, and no second question comes.
         [&windows] {
             // The window count is taken before the close box is pressed; an equal count in the
             // next step shows no second question opened.
             windows = wt::live_window_count();
             wt::close_box(mainWindow);
         },
         [&windows] {
             EXPECT_EQ(windows, wt::live_window_count());
             // Cancel leaves the program running; the following Alt+F4 asks again, and No then
             // ends WinMain with 0 and destroys the main window.
             expect_question("Untitled.qkf", &mainWindow, IDCANCEL)();
         },
         [] {
             EXPECT_TRUE(IsWindowVisible(mainWindow));
             wt::key_down(VK_MENU);
             wt::press_key(VK_F4);
             wt::key_up(VK_MENU);
         },
         expect_question("Untitled.qkf", &mainWindow, IDNO)});
    EXPECT_EQ(0, code);
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(UnsavedChangesTest, ASignalUnderTheQuestionEndsTheProgramWithZeroAndSavesNothing) {
    const std::string document = temp_path("doc.qkf");
    write_test_font(document, 20, 25);
    const std::vector<unsigned char> original = file_bytes(document);
    // A writable copy, since WinMain takes its command line as a non-const char pointer.
    std::string tail = document;
    int code = -1;
    run_with_steps(
        [&] { code = WinMain(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL); },
        {[] {
             wt::mouse_move(mainWindow, 15, 25);
             wt::mouse_down(mainWindow, 15, 25);
             wt::mouse_up(mainWindow, 15, 25);
         },
         [] { PostMessageA(mainWindow, WM_COMMAND, ID_FILE_EXIT, 0); },
         [] {
             // The quit message posted below ends the loop while the question is open, so no
             // answer is given and nothing is written.
             ASSERT_EQ("Save changes to doc.qkf?", message_box_text(active_popup()).message);
             // What the display does on SIGINT and SIGTERM.
             PostQuitMessage(0);
         }});
    EXPECT_EQ(0, code);
    EXPECT_TRUE(editorState.changed);
    // The file keeps its original bytes and the document stays marked, showing the quit saved
    // nothing.
    EXPECT_EQ(original, file_bytes(document));
}

// --- What marks the document changed and what clears the mark ----------------------

void choose_tool(Tool tool) {
    // Clicks the middle of the button for `tool`; a button spanning (10, 20) to (30, 40) is
    // clicked at (20, 30). The ASSERT fails if no button has that tool.
    for (const ToolButton& button : kToolButtons) {
        if (button.tool == tool) {
            const RECT area = tool_button_rect(editorState, button);
            const int x = (area.left + area.right) / 2;
            const int y = (area.top + area.bottom) / 2;
            wt::mouse_move(mainWindow, x, y);
            wt::click(mainWindow, x, y);
        }
    }
    ASSERT_EQ(tool, editorState.tool);
}

TEST_F(UnsavedChangesTest, EveryKindOfChangeMarksTheDocumentAndSavingClearsIt) {
    const std::string document = temp_path("doc.qkf");
    write_test_font(document, 20, 25);
    const std::string picture = temp_path("glyph.bmp");
    // The picture is 20 by 25, the same size as the document's glyphs.
    write_bytes(picture, bmp_24bit(20, 25, [](int x, int y) { return RGB(x * 10, y * 10, 7); }));
    start(document.c_str());
    ASSERT_FALSE(editorState.changed);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool marks;
    };
    // Sets the colour, then runs Set Transparent Color and answers its box with OK.
    const auto setTransparent = [this](int colour) {
        editorState.currentColour = colour;
        run_with_steps([this] { menu_command(ID_EDIT_SET_TRANSPARENT); },
                       {[] { press_button(active_popup(), IDOK); }});
    };
    // The cases run in order and build on one another: each case that does not mark repeats the
    // tool and colour left by the case before it, so that nothing in the font changes.
    const Case cases[] = {
        {"pencil stroke",
         [this] {
             press(15, 25);
             drag_to(25, 25);
             drag_to(35, 25);
             release(35, 25);
         },
         true},
        {"pencil on a cell of its colour", [this] { click(15, 25); }, false},
        {"fill",
         [this] {
             choose_tool(Tool::Fill);
             // Blue, chosen after the fill tool, differs from the pencil's colour so that the fill
             // alters cells.
             editorState.currentColour = 0x00FF0000;
             click(105, 105);
         },
         true},
        {"fill on a cell of its colour", [this] { click(105, 105); }, false},
        {"eraser",
         [this] {
             choose_tool(Tool::Eraser);
             click(15, 25);
         },
         true},
        {"eraser on a transparent cell", [this] { click(15, 25); }, false},
        {"Set Transparent Color", [&] { setTransparent(0x00010203); }, true},
        {"Set Transparent Color with the same colour", [&] { setTransparent(0x00010203); }, false},
        {"font conversion",
         [this] {
             run_with_steps([this] { menu_command(ID_EDIT_CONVERT_FONT); },
                            {[] { wt::type_text("DejaVu Sans"); },
                             [] { press_button(active_popup(), IDOK); }});
             ASSERT_TRUE(IsWindowVisible(convertWindow));
             SetForegroundWindow(convertWindow);
             wt::run_until_idle();
             click_control(GetDlgItem(convertWindow, kConvertCreateButtonId));
             ASSERT_FALSE(IsWindowVisible(convertWindow));
         },
         true},
        {"bitmap import",
         [this, picture] {
             run_with_steps([this] { menu_command(ID_EDIT_INSERT_BITMAP); },
                            {[picture] { answer_file_dialog(picture); }});
         },
         true},
    };
    // Each case is followed by Save, so the next case starts unmarked and the file can be checked
    // against the document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(c.marks, editorState.changed);
        // No change, marking or not, alters the title.
        EXPECT_EQ("qkFont Editor - " + document, window_text(mainWindow));
        menu_command(ID_FILE_SAVE);  // a dialog here would find no step and fail
        EXPECT_FALSE(editorState.changed);
        EXPECT_TRUE(file_holds_document(document));
    }

    // Save As clears the mark, and Open of another font too.
    click(15, 25);
    // The pencil was chosen last by none of the cases after the eraser, yet the click here must
    // still mark the document; the ASSERT checks that it did.
    ASSERT_TRUE(editorState.changed);
    const std::string copy = temp_path("copy.qkf");
    run_with_steps([this] { menu_command(ID_FILE_SAVE_AS); },
                   {[copy] { answer_file_dialog(copy); }});
    EXPECT_FALSE(editorState.changed);
    EXPECT_TRUE(file_holds_document(copy));

    // Another cell is painted so that the copy, now the document, is marked before Open.
    click(25, 25);
    ASSERT_TRUE(editorState.changed);
    // After Save As the document is copy.qkf, so the question names the copy; No discards the
    // change and the original file opens unmarked.
    run_with_steps([this] { menu_command(ID_FILE_OPEN); },
                   {expect_question("copy.qkf", &mainWindow, IDNO),
                    [document] { answer_file_dialog(document); }});
    EXPECT_EQ(document, editorState.fileName);
    EXPECT_FALSE(editorState.changed);
}

}  // namespace
}  // namespace editor_testing
