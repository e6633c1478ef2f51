// The Open and Save As dialogs end to end on the headless display: real windows, real
// input, the caller's OPENFILENAMEA read and answered.
#include "windows.h"
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commdlg.h"
#include "dialog_driver.h"
#include "dialogs/file_paths.h"
#include "temp_folder.h"

namespace {

using dialogtest::Script;
namespace wt = winapi_testing;

constexpr DWORD kMustExist = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

class FileDialogTest : public dialogtest::FileDialogFixture {
  protected:
    FileDialogTest() {
        temp.folder("sub");
        temp.folder("sub/deeper");
        temp.file("sub/inner.qkf");
        temp.file("a.qkf");
        temp.file("b.qkf");
        temp.file("c.txt");
        record.lpstrTitle = "Open Qk Font";
    }
};

// The script's steps run one after another while GetOpenFileNameA holds the modal dialog, so each
// step sees the result of the previous step's input; script.finished() afterwards proves every
// step was reached before the call returned.
TEST_F(FileDialogTest, ADoubleClickChoosesAFileWhileTheOwnerIsDisabled) {
    Script script;
    script.then([&] {
        const HWND dialog = GetActiveWindow();
        EXPECT_EQ("Open Qk Font", dialogtest::text_of(dialog));
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(temp.path(), dialogtest::look_in(dialog));
        EXPECT_EQ("*.qkf", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
        // Folders come first, in brackets, and are not filtered; c.txt is left out because the
        // first file type only matches the start pattern's extension.
        EXPECT_EQ((std::vector<std::string>{"[sub]", "a.qkf", "b.qkf"}),
                  dialogtest::list_names(dialog));
        // The true argument makes this a double click, which chooses the file outright and ends
        // the modal loop.
        dialogtest::click_entry(dialog, "b.qkf", true);
    });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(temp / "b.qkf", std::string(file));
    // nFileOffset indexes the name inside the returned path, past the separator: for a temp path
    // of 6 characters, "/tmp/x/b.qkf" gives offset 7, the 'b'.
    EXPECT_EQ(temp.path().size() + 1, record.nFileOffset);
    // nFileExtension indexes the first character after the dot, so for "qkf" it is the full length
    // minus 3.
    EXPECT_EQ(std::string(file).size() - 3, record.nFileExtension);
    // nFilterIndex counts from 1, so 1 means the first file type was in use.
    EXPECT_EQ(1u, record.nFilterIndex);
    EXPECT_EQ(0u, CommDlgExtendedError());
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(owner, GetActiveWindow());
    EXPECT_TRUE(script.finished());
}

TEST_F(FileDialogTest, ATypedNameAndEnterChooseAFileAndAClickFillsTheNameField) {
    Script script;
    // A single click (false) only copies the entry's name into the name field and leaves the
    // dialog open for the next step.
    script.then([&] { dialogtest::click_entry(GetActiveWindow(), "a.qkf", false); }).then([&] {
        const HWND dialog = GetActiveWindow();
        EXPECT_EQ("a.qkf", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
        // Focus back to the name field; a typed name replaces the click's.
        const RECT field = winapi::kFileNamePlace;
        // The click focuses the name field; End then five Backspaces erase exactly the five
        // characters of "a.qkf".
        dialogtest::queue_click(dialog, dialogtest::centre_of(field));
        wt::press_key(VK_END);
        for (int i = 0; i < 5; ++i) {
            wt::press_key(VK_BACK);
        }
        // The relative path is resolved against the folder being shown, so a name inside a
        // subfolder can be chosen without first entering it.
        dialogtest::type_and_enter("sub/inner.qkf");
    });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(temp / "sub/inner.qkf", std::string(file));
}

TEST_F(FileDialogTest, FoldersAreEnteredByDoubleClickByTypedPathsAndByTheUpButton) {
    Script script;
    script.then([&] { dialogtest::click_entry(GetActiveWindow(), "sub", true); })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ(temp / "sub", dialogtest::look_in(dialog));
            EXPECT_EQ((std::vector<std::string>{"[deeper]", "inner.qkf"}),
                      dialogtest::list_names(dialog));
            // A typed path that ends in a slash names a folder, so Enter enters it instead of
            // choosing a file.
            dialogtest::retype_name(dialog, temp / "sub/deeper/");
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ(temp / "sub/deeper", dialogtest::look_in(dialog));
            EXPECT_TRUE(dialogtest::list_names(dialog).empty());
            // The typed path leaves the name field: the start pattern only filled it,
            // and no pattern was typed since.
            EXPECT_EQ("", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
            // The Up button goes to the parent, as the typed ".." in the next step does too.
            dialogtest::queue_click(dialog, dialogtest::centre_of(winapi::kUpButtonPlace));
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ(temp / "sub", dialogtest::look_in(dialog));
            dialogtest::retype_name(dialog, "..");
        })
        .then([&] {
            EXPECT_EQ(temp.path(), dialogtest::look_in(GetActiveWindow()));
            wt::press_key(VK_ESCAPE);
        });
    // Entering folders never writes the caller's buffer, so after Escape it still holds the start
    // pattern.
    EXPECT_FALSE(GetOpenFileNameA(&record));
    EXPECT_STREQ("*.qkf", file);
    EXPECT_TRUE(script.finished());
}

TEST_F(FileDialogTest, APatternTypedIntoTheNameFieldFiltersTheList) {
    Script script;
    // Enter on a name with a wildcard filters the list instead of choosing; the match ignores
    // case, so "*.TXT" finds c.txt.
    script.then([&] { dialogtest::type_and_enter("*.TXT"); }).then([&] {
        const HWND dialog = GetActiveWindow();
        EXPECT_EQ((std::vector<std::string>{"[sub]", "c.txt"}), dialogtest::list_names(dialog));
        EXPECT_EQ("*.TXT", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
        dialogtest::click_entry(dialog, "c.txt", true);
    });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(temp / "c.txt", std::string(file));
}

TEST_F(FileDialogTest, TheFileTypeChoiceFiltersTheListKeepsTheNameFieldAndIsReturned) {
    // nFilterIndex is set before the call to choose the second file type at start.
    record.nFilterIndex = 2;  // "ALL", as the bitmap import asks
    // A pattern as the start name, as the bitmap import gives "*.bmp", only fills the
    // name field: "ALL" still lists every file.
    std::strcpy(file, "*.qkf");
    Script script;
    script
        .then([&] {
            const HWND dialog = GetActiveWindow();
            // With "ALL" in use, c.txt is listed although the name field still holds "*.qkf".
            EXPECT_EQ((std::vector<std::string>{"[sub]", "a.qkf", "b.qkf", "c.txt"}),
                      dialogtest::list_names(dialog));
            EXPECT_EQ("*.qkf", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
            const HWND types = GetDlgItem(dialog, winapi::kFileTypeId);
            // CB_GETCURSEL counts from 0, so the second file type shows as selection 1.
            EXPECT_EQ(1, SendMessageA(types, CB_GETCURSEL, 0, 0));
            SetFocus(types);
            // Up moves the selection from the second type to the first; the list is filtered again
            // and the call returns nFilterIndex 1.
            wt::press_key(VK_UP);  // a keyboard choice, as the user makes it
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ((std::vector<std::string>{"[sub]", "a.qkf", "b.qkf"}),
                      dialogtest::list_names(dialog));
            EXPECT_EQ("*.qkf", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
            dialogtest::click_entry(dialog, "a.qkf", true);
        });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(1u, record.nFilterIndex);
}

TEST_F(FileDialogTest, AMissingFileIsRefusedWithAMessageAndTheDialogStays) {
    Script script;
    // With OFN_FILEMUSTEXIST in effect, a name that does not exist raises a message box instead of
    // returning.
    script.then([&] { dialogtest::type_and_enter("missing.qkf"); })
        .then([&] {
            // The message box is now the active window and carries the dialog's own title.
            const HWND box = GetActiveWindow();
            EXPECT_EQ("Open Qk Font", dialogtest::text_of(box));
            EXPECT_EQ(temp / "missing.qkf" +
                          "\nThis file cannot be found.\nCheck the file name and try again.",
                      dialogtest::text_of(GetDlgItem(box, 0)));
            // Enter presses the box's default button, closing it and returning to the dialog,
            // which still has its file list.
            wt::press_key(VK_RETURN);
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ("Open Qk Font", dialogtest::text_of(dialog));
            EXPECT_NE(nullptr, dialogtest::file_list(dialog));
            dialogtest::type_and_enter("nowhere/x.qkf");
        })
        .then([&] {
            // A missing folder gets its own text, distinct from a missing file in an existing
            // folder.
            EXPECT_EQ(
                temp / "nowhere/x.qkf" +
                    "\nThe folder of this file cannot be found.\nCheck the path and try again.",
                dialogtest::text_of(GetDlgItem(GetActiveWindow(), 0)));
            wt::press_key(VK_RETURN);
        })
        .then([&] { wt::press_key(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileNameA(&record));
    // A cancel after refused names is not an error: CommDlgExtendedError stays 0.
    EXPECT_EQ(0u, CommDlgExtendedError());
    EXPECT_STREQ("*.qkf", file);
    EXPECT_TRUE(script.finished());
}

TEST_F(FileDialogTest, CancelEscapeAndTheCloseBoxReturnZeroAndLeaveTheBuffer) {
    // Cancel button, Escape and the close box are tried in turn on the same record, each in a
    // fresh dialog.
    const std::vector<std::function<void(HWND)>> ways = {
        [](HWND dialog) {
            dialogtest::queue_click(dialog, dialogtest::centre_of(winapi::kCancelButtonPlace));
        },
        [](HWND) { wt::press_key(VK_ESCAPE); },
        [](HWND dialog) { wt::close_box(dialog); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        Script script;
        // The step captures i by reference; that is valid because the step runs inside the
        // GetOpenFileNameA call of the same iteration.
        script.then([&] {
            wt::type_text("a.qk");  // half-typed, then given up
            ways[i](GetActiveWindow());
        });
        EXPECT_FALSE(GetOpenFileNameA(&record)) << i;
        EXPECT_EQ(0u, CommDlgExtendedError()) << i;
        EXPECT_STREQ("*.qkf", file) << i;
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

// With no start folder given, a dialog starts where the program's last dialog
// returned a file (kept in the registry, so also in the next run), while that folder
// exists; a start folder given wins.
TEST_F(FileDialogTest, WithNoStartFolderADialogStartsWhereTheLastOneChoseAFile) {
    // A null lpstrInitialDir lets the remembered folder decide where the dialog starts.
    record.lpstrInitialDir = nullptr;
    const std::string working = winapi::working_folder();
    // openIn runs one dialog that checks the start folder, then either cancels (empty entry) or
    // types the entry and presses Enter; the buffer is reset each time because a choice overwrites
    // it.
    const auto openIn = [&](const std::string& expectedStart, const std::string& entry) {
        std::strcpy(file, "*.qkf");
        Script script;
        script.then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ(expectedStart, dialogtest::look_in(dialog));
            if (entry.empty()) {
                wt::press_key(VK_ESCAPE);
            } else {
                dialogtest::retype_name(dialog, entry);
            }
        });
        const BOOL chosen = GetOpenFileNameA(&record);
        EXPECT_TRUE(script.finished());
        return chosen;
    };
    // The first dialog starts in the working folder; this assert makes sure that is
    // distinguishable from sub, or the later checks would prove nothing.
    ASSERT_NE(working, temp / "sub");
    ASSERT_TRUE(openIn(working, temp / "sub/inner.qkf"));
    // The second dialog, as the next run's first would, starts in that file's folder;
    // a cancel changes nothing.
    EXPECT_FALSE(openIn(temp / "sub", ""));
    ASSERT_TRUE(openIn(temp / "sub", temp / "a.qkf"));
    EXPECT_FALSE(openIn(temp.path(), ""));
    // A start folder given wins over the remembered one, which it then replaces.
    const std::string given = temp / "sub";
    record.lpstrInitialDir = given.c_str();
    EXPECT_FALSE(openIn(temp / "sub", ""));
    // The given folder still wins; the chosen path runs through "deeper/.." and resolves to a file
    // in sub, so sub is what is now remembered.
    ASSERT_TRUE(openIn(temp / "sub", temp / "sub/deeper/../inner.qkf"));
    // A remembered folder that is gone: the working folder again.
    record.lpstrInitialDir = nullptr;
    // The folder is emptied first, file and then deeper, because rmdir only removes an empty
    // folder; only the last rmdir is asserted.
    std::remove((temp / "sub/inner.qkf").c_str());
    rmdir((temp / "sub/deeper").c_str());
    ASSERT_EQ(0, rmdir((temp / "sub").c_str()));
    // The remembered folder sub is gone, so the dialog falls back to the working folder.
    EXPECT_FALSE(openIn(working, ""));
}

TEST_F(FileDialogTest, ABufferTooSmallFailsWithoutWritingPastIt) {
    constexpr std::size_t kGuard = 8;
    // A 10-byte buffer sits between two 8-byte guard bands filled with one marker byte, so any
    // write outside the buffer shows up as a changed guard byte.
    std::vector<char> guarded(kGuard + 10 + kGuard, '\x5A');
    // Six bytes copy the five characters of the start pattern and its terminator.
    std::memcpy(guarded.data() + kGuard, "*.qkf", 6);
    record.lpstrFile = guarded.data() + kGuard;
    record.nMaxFile = 10;
    Script script;
    // The chosen path, temp path plus "/a.qkf", cannot fit in 10 bytes.
    script.then([&] { dialogtest::click_entry(GetActiveWindow(), "a.qkf", true); });
    EXPECT_FALSE(GetOpenFileNameA(&record));
    EXPECT_EQ(static_cast<DWORD>(FNERR_BUFFERTOOSMALL), CommDlgExtendedError());
    WORD needed = 0;
    // On FNERR_BUFFERTOOSMALL the first two bytes of lpstrFile hold the size needed; memcpy reads
    // them without assuming the char buffer is aligned for a WORD.
    std::memcpy(&needed, record.lpstrFile, sizeof(needed));
    // The size needed counts the terminator: path length plus 1.
    EXPECT_EQ((temp / "a.qkf").size() + 1, needed);
    for (std::size_t i = 0; i < kGuard; ++i) {
        EXPECT_EQ('\x5A', guarded[i]);
        EXPECT_EQ('\x5A', guarded[guarded.size() - 1 - i]);
    }
}

TEST_F(FileDialogTest, ANameThatIsNotUtf8IsListedAndChosenByteForByte) {
    // The name's bytes are not valid UTF-8; it has to be listed, clicked and returned unchanged.
    const std::string odd = "f\xFF\xC3(.qkf";
    temp.file(odd);
    Script script;
    script.then([&] {
        const HWND dialog = GetActiveWindow();
        // The odd name sorts after b.qkf here.
        EXPECT_EQ((std::vector<std::string>{"[sub]", "a.qkf", "b.qkf", odd}),
                  dialogtest::list_names(dialog));
        dialogtest::click_entry(dialog, odd, true);
    });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(temp / odd, std::string(file));
}

TEST_F(FileDialogTest, AFolderThatCannotBeReadShowsAnEmptyListAndAMessage) {
    // As root every folder can be read, so the folder vanishes before it is entered.
    const bool root = dialogtest::running_as_root();
    // The expected reason is the system error text for each case: a folder with mode 0 refuses a
    // normal user, and a folder deleted before entry is not found.
    const std::string reason = root ? "No such file or directory" : "Permission denied";
    Script script;
    script
        .then([&] {
            if (root) {
                // Contents go first and sub last, since rmdir fails on a folder that is not empty.
                rmdir((temp / "sub/deeper").c_str());
                unlink((temp / "sub/inner.qkf").c_str());
                rmdir((temp / "sub").c_str());
            } else {
                chmod((temp / "sub").c_str(), 0);
            }
            dialogtest::click_entry(GetActiveWindow(), "sub", true);
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_TRUE(dialogtest::list_names(dialog).empty());
            // With no entries, the reason appears as the file list's window text.
            EXPECT_EQ("This folder cannot be read: " + reason + ".",
                      dialogtest::text_of(dialogtest::file_list(dialog)));
            dialogtest::queue_click(dialog, dialogtest::centre_of(winapi::kUpButtonPlace));
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            // Leaving the unreadable folder clears that text again.
            EXPECT_EQ("", dialogtest::text_of(dialogtest::file_list(dialog)));
            dialogtest::click_entry(dialog, "a.qkf", true);
        });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(temp / "a.qkf", std::string(file));
    if (!root) {
        // Full permissions are restored so the temporary folder can be removed afterwards.
        chmod((temp / "sub").c_str(), 0755);
    }
}

TEST_F(FileDialogTest, TheSaveDialogAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    // With no title given, the Save dialog uses its default title, which the first step checks.
    record.lpstrTitle = nullptr;
    record.lpstrDefExt = "qkf";
    record.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    Script script;
    script
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ("Save As", dialogtest::text_of(dialog));
            EXPECT_EQ("&Save", dialogtest::text_of(GetDlgItem(dialog, IDOK)));
            // The default extension is appended to a name without one, so "a" becomes a.qkf, which
            // exists and so raises the replace prompt.
            dialogtest::type_and_enter("a");  // a.qkf exists
        })
        .then([&] {
            const HWND box = GetActiveWindow();
            EXPECT_EQ(temp / "a.qkf" + " already exists.\nDo you want to replace it?",
                      dialogtest::text_of(GetDlgItem(box, 0)));
            // The point is relative to the No button's own client area, so (5,5) lands just inside
            // it.
            dialogtest::queue_click(GetDlgItem(box, IDNO), POINT{5, 5});
        })
        .then([&] {
            // The refused name is selected: typing replaces it.
            dialogtest::type_and_enter("newfont");
        });
    ASSERT_TRUE(GetSaveFileNameA(&record));
    EXPECT_EQ(temp / "newfont.qkf", std::string(file));
    EXPECT_STREQ("qkf", file + record.nFileExtension);
    EXPECT_STREQ("newfont.qkf", file + record.nFileOffset);
}

TEST_F(FileDialogTest, TheListFollowsKeysTheWheelAndItsScrollBar) {
    // Thirty files f00.qkf to f29.qkf make the list longer than it can show, so it must scroll;
    // f29.qkf sorts last.
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "f%02d.qkf", i);
        temp.file(name);
    }
    HWND list = nullptr;
    Script script;
    script
        .then([&] {
            const HWND dialog = GetActiveWindow();
            list = dialogtest::file_list(dialog);
            dialogtest::click_entry(dialog, "a.qkf", false);
            // Down then End moves the selection from a.qkf to the last entry, which fills the name
            // field with its name.
            wt::press_key(VK_DOWN);
            wt::press_key(VK_END);
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ(winapi::file_list_count(list) - 1, winapi::file_list_selected(list));
            EXPECT_EQ("f29.qkf", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
            const int bottom = winapi::file_list_first_visible(list);
            // Showing the last entry scrolled the list, so its first visible row is past 0.
            EXPECT_GT(bottom, 0);
            // One notch up, then Home, which both selects row 0 and scrolls it into view; row 0 is
            // the folder sub because folders are listed first.
            wt::mouse_wheel(list, 20, 20, WHEEL_DELTA);
            wt::press_key(VK_HOME);  // selects "sub", which leaves the name field alone
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ(0, winapi::file_list_first_visible(list));
            EXPECT_EQ(0, winapi::file_list_selected(list));
            // Selecting a folder does not write the name field, so the last file's name stays.
            EXPECT_EQ("f29.qkf", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
            // Enter on a folder in the list opens it; Backspace goes back up.
            wt::press_key(VK_RETURN);
        })
        .then([&] {
            EXPECT_EQ(temp / "sub", dialogtest::look_in(GetActiveWindow()));
            wt::press_key(VK_BACK);
        })
        .then([&] {
            EXPECT_EQ(temp.path(), dialogtest::look_in(GetActiveWindow()));
            // A press low on the scroll bar's track pages down.
            RECT client{};
            GetClientRect(list, &client);
            // The point lies right of the list's client area, on its scroll bar, and near the
            // bottom; it is converted to screen coordinates because it is outside the client area.
            POINT track{client.right + 8, client.bottom - 24};
            ClientToScreen(list, &track);
            wt::mouse_down_screen(track);
            wt::mouse_up_screen(track);
        })
        .then([&] {
            // After the press on the track the list starts past row 0 again.
            EXPECT_GT(winapi::file_list_first_visible(list), 0);
            wt::press_key(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&record));
    EXPECT_TRUE(script.finished());
}

TEST_F(FileDialogTest, TheOpenDialogsReadOnlyBoxShowsUnlessHiddenAndItsStateComesBackInTheFlags) {
    // Each case gives the flags, the action on the read-only box, and what should follow: whether
    // the box shows, its start state, whether a file is chosen, and OFN_READONLY on return.
    enum class Act { kNothing, kClickBox, kSpaceOnBox, kCancel };
    struct Case {
        const char* name;
        bool saving;
        DWORD flags;
        Act act;
        bool shown;
        bool checkedAtStart;
        bool chosen;
        bool readOnlyAfter;
    };
    const Case cases[] = {
        {"shown, unchecked, kept", false, kMustExist, Act::kNothing, true, false, true, false},
        {"checked by a click", false, kMustExist, Act::kClickBox, true, false, true, true},
        {"checked by Space", false, kMustExist, Act::kSpaceOnBox, true, false, true, true},
        {"OFN_READONLY starts it checked", false, kMustExist | OFN_READONLY, Act::kNothing, true,
         true, true, true},
        {"unchecked by a click", false, kMustExist | OFN_READONLY, Act::kClickBox, true, true, true,
         false},
        {"the Save dialog has none", true, 0, Act::kNothing, false, false, true, false},
        {"a cancel leaves the flags", false, kMustExist, Act::kCancel, true, false, false, false},
        {"hidden", false, kMustExist | OFN_HIDEREADONLY, Act::kNothing, false, false, true, false},
        {"hidden keeps OFN_READONLY", false, kMustExist | OFN_HIDEREADONLY | OFN_READONLY,
         Act::kNothing, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A chosen case overwrites the buffer, so each case starts again from the pattern.
        std::strcpy(file, "*.qkf");
        record.Flags = c.flags;
        Script script;
        script
            .then([&] {
                const HWND dialog = GetActiveWindow();
                const HWND box = GetDlgItem(dialog, winapi::kReadOnlyId);
                RECT client{};
                GetClientRect(dialog, &client);
                // The dialog is taller only when the box is shown; its client height is checked
                // against the two known heights.
                EXPECT_EQ(
                    c.shown ? winapi::kFileDialogHeightWithReadOnly : winapi::kFileDialogHeight,
                    client.bottom);
                // An ASSERT in the step only leaves this step; the next step still runs, so the
                // hidden cases still choose a file.
                ASSERT_EQ(c.shown, box != nullptr);
                if (box == nullptr) {
                    return;
                }
                EXPECT_EQ("Open as &read-only", dialogtest::text_of(box));
                EXPECT_EQ(c.checkedAtStart, SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
                if (c.act == Act::kClickBox) {
                    dialogtest::queue_click(dialog, dialogtest::centre_of(winapi::kReadOnlyPlace));
                } else if (c.act == Act::kSpaceOnBox) {
                    // From the name field the box is two Tab stops on, after the types.
                    wt::press_key(VK_TAB);
                    wt::press_key(VK_TAB);
                    wt::press_key(VK_SPACE);
                }
            })
            .then([&] {
                if (c.act == Act::kCancel) {
                    wt::press_key(VK_ESCAPE);
                } else {
                    // a.qkf exists, so the existence flags let Enter choose it and end the dialog.
                    dialogtest::retype_name(GetActiveWindow(), "a.qkf");
                }
            });
        const BOOL chosen = c.saving ? GetSaveFileNameA(&record) : GetOpenFileNameA(&record);
        EXPECT_EQ(c.chosen, chosen != FALSE);
        // OFN_READONLY on return is the box's state; when the box is hidden, or for Save, the
        // caller's value is kept, and a cancel leaves it too.
        EXPECT_EQ(c.readOnlyAfter, (record.Flags & OFN_READONLY) != 0);
        // Masking out OFN_READONLY on both sides shows that no other flag was changed by the call.
        EXPECT_EQ(c.flags & ~static_cast<DWORD>(OFN_READONLY),
                  record.Flags & ~static_cast<DWORD>(OFN_READONLY))
            << "no other flag changes";
        EXPECT_TRUE(script.finished());
    }
}

TEST_F(FileDialogTest, BadRecordsFailWithTheirReason) {
    // A struct size the call does not accept is refused with CDERR_STRUCTSIZE, before any dialog
    // is made.
    record.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&record));
    EXPECT_EQ(static_cast<DWORD>(CDERR_STRUCTSIZE), CommDlgExtendedError());
    record.lStructSize = sizeof(OPENFILENAMEA);
    // With a correct size but no file buffer, the Save call fails with CDERR_INITIALIZATION.
    record.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameA(&record));
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), CommDlgExtendedError());
    EXPECT_FALSE(GetOpenFileNameA(nullptr));
    // None of the failed calls leaves a dialog window behind; only the fixture's owner remains.
    EXPECT_EQ(1u, wt::live_window_count());  // the owner only
}

}  // namespace
