// The dialogs' keyboard on the headless display: the Tab order of the Open, Save and
// colour dialogs, Alt+letter and plain-letter mnemonics, arrows within a group,
// Space and Enter on the focused button, and IsDialogMessageA with its Tab and group
// helpers in a window of the program's own.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"
// "windows.h" before any other platform header, as the platform requires.
#include "commdlg.h"
#include "dialog_driver.h"
#include "dialogs/colour_dialog_internal.h"
#include "temp_folder.h"

namespace {

using dialogtest::Script;
namespace wt = winapi_testing;

constexpr LPARAM kAltHeld = 1 << 29;  // the context bit of a key pressed with Alt

int focused_id() {
    return GetDlgCtrlID(GetFocus());
}

// Alt+letter as the queue delivers it: a WM_SYSCHAR to the focus.
void alt_letter(char letter) {
    // Posted rather than sent, so the dialog's own loop handles it after the script step returns,
    // as it would a real key.
    PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<unsigned char>(letter), kAltHeld);
}

void shift_tab() {
    // Shift is held around the Tab press so the dialog sees Shift+Tab and moves backwards.
    wt::key_down(VK_SHIFT);
    wt::press_key(VK_TAB);
    wt::key_up(VK_SHIFT);
}

std::string selected_text(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    // EM_GETSEL writes the selection's start and end offsets; the text between them is returned,
    // which is empty when nothing is selected.
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return dialogtest::text_of(edit).substr(start, end - start);
}

// Runs `open` (which shows a dialog) and presses `key` `presses` times, writing down
// the focused control's id before the first press and after each one.
std::vector<int> focus_walk(const std::function<void()>& open, int presses, bool backwards) {
    // For N presses, N steps each record the focus and then press, and a last step records it and
    // presses Escape, so the result holds N+1 ids.
    std::vector<int> ids;
    Script script;
    for (int i = 0; i < presses; ++i) {
        script.then([&] {
            ids.push_back(focused_id());
            if (backwards) {
                shift_tab();
            } else {
                wt::press_key(VK_TAB);
            }
        });
    }
    script.then([&] {
        ids.push_back(focused_id());
        wt::press_key(VK_ESCAPE);
    });
    // The whole script runs inside open, which returns once Escape has closed the dialog;
    // finished() is false if the dialog closed before every step ran.
    open();
    EXPECT_TRUE(script.finished());
    return ids;
}

class DialogKeysTest : public dialogtest::FileDialogFixture {
  protected:
    // Two font files give the list entries to click and a name that Open accepts; the colour
    // record shares the owner and gets its own custom slots.
    DialogKeysTest() {
        temp.file("a.qkf");
        temp.file("b.qkf");
        colour.lStructSize = sizeof(colour);
        colour.hwndOwner = owner;
        colour.lpCustColors = custom;
        colour.Flags = CC_FULLOPEN | CC_RGBINIT;
    }

    COLORREF custom[winapi::kCustomColourCount] = {};
    CHOOSECOLORA colour{};
};

TEST_F(DialogKeysTest, TabAndShiftTabFollowTheCreationOrderOfTheTabStops) {
    using namespace winapi;
    const auto open = [&] { GetOpenFileNameA(&record); };
    const auto save = [&] { GetSaveFileNameA(&record); };
    const auto colours = [&] { ChooseColorA(&colour); };
    struct Case {
        const char* name;
        DWORD fileFlags;
        DWORD colourFlags;
        std::function<void()> open;
        bool backwards;
        std::vector<int> expected;  // the first is where the focus starts
    };
    const DWORD must = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // Each walk presses size minus one times, and each expected list ends on its first id, so
    // every case also checks that the order wraps round; the Save case drops the read-only box
    // with OFN_HIDEREADONLY.
    const Case cases[] = {
        {"Open, forwards",
         must,
         0,
         open,
         false,
         {kFileNameId, kFileTypeId, kReadOnlyId, IDOK, IDCANCEL, kLookInId, kFileListId,
          kFileNameId}},
        {"Open, backwards",
         must,
         0,
         open,
         true,
         {kFileNameId, kFileListId, kLookInId, IDCANCEL, IDOK, kReadOnlyId, kFileTypeId,
          kFileNameId}},
        {"Save without the read-only box",
         must | OFN_HIDEREADONLY,
         0,
         save,
         false,
         {kFileNameId, kFileTypeId, IDOK, IDCANCEL, kLookInId, kFileListId, kFileNameId}},
        // Full: "Define Custom Colors" is greyed, so the first stop is OK.
        {"colour, full",
         0,
         CC_FULLOPEN,
         colours,
         false,
         {IDOK, IDCANCEL, kRedFieldId, kGreenFieldId, kBlueFieldId, kAddCustomId, IDOK}},
        // Short: the hidden right half is out of the order.
        {"colour, short", 0, 0, colours, false, {kDefineCustomId, IDOK, IDCANCEL, kDefineCustomId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records' flags are set on each pass; the record the case does not open goes unused.
        record.Flags = c.fileFlags;
        colour.Flags = c.colourFlags;
        EXPECT_EQ(c.expected,
                  focus_walk(c.open, static_cast<int>(c.expected.size()) - 1, c.backwards));
    }
}

TEST_F(DialogKeysTest, MnemonicsWithAltMoveTheFocusOrPress) {
    using namespace winapi;
    struct Case {
        char letter;
        int focusAfter;
        const char* selected;  // of the name field when it takes the focus
    };
    // Each press starts from the list, so a label's letter moves the focus away from it.
    const Case cases[] = {
        {'n', kFileNameId, "b.qkf"},
        {'T', kFileTypeId, nullptr},
        {'i', kLookInId, nullptr},
        {'r', kReadOnlyId, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        Script script;
        // Clicking b.qkf focuses the list and puts b.qkf in the name field, which the 'n' case
        // then finds wholly selected.
        script.then([&] { dialogtest::click_entry(GetActiveWindow(), "b.qkf", false); })
            .then([&] { alt_letter(c.letter); })
            .then([&] {
                const HWND dialog = GetActiveWindow();
                EXPECT_EQ(c.focusAfter, focused_id());
                if (c.selected != nullptr) {
                    EXPECT_EQ(c.selected, selected_text(GetFocus()));
                }
                // The box's letter also ticks it, as a click would.
                EXPECT_EQ(c.focusAfter == kReadOnlyId,
                          SendMessageA(GetDlgItem(dialog, kReadOnlyId), BM_GETCHECK, 0, 0) ==
                              BST_CHECKED);
                // Escape cancels, so each case's GetOpenFileNameA returns FALSE.
                wt::press_key(VK_ESCAPE);
            });
        EXPECT_FALSE(GetOpenFileNameA(&record));
        EXPECT_TRUE(script.finished());
    }
    // Alt+O presses Open wherever the focus is, even in the name field.
    Script script;
    // The name is typed into the name field, which holds the focus when the dialog opens.
    script.then([&] { wt::type_text("b.qkf"); }).then([&] {
        EXPECT_EQ(kFileNameId, focused_id());
        alt_letter('o');
    });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    // On success the buffer holds the full path, the temp folder joined with the name.
    EXPECT_EQ(temp / "b.qkf", std::string(file));
    EXPECT_TRUE(script.finished());
}

TEST_F(DialogKeysTest, APlainLetterIsTypedInAFieldButPressesAButtonFromAButton) {
    Script script;
    script.then([&] { wt::type_text("b.qkf"); }).then([&] {
        const HWND dialog = GetActiveWindow();
        EXPECT_EQ("b.qkf", dialogtest::text_of(GetDlgItem(dialog, winapi::kFileNameId)));
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        // "o" typed from the Cancel button presses Open, the button with that letter, so the
        // dialog returns TRUE with the typed name.
        wt::type_text("o");
    });
    ASSERT_TRUE(GetOpenFileNameA(&record));
    EXPECT_EQ(temp / "b.qkf", std::string(file));
    EXPECT_TRUE(script.finished());
}

TEST_F(DialogKeysTest, ArrowsMoveBetweenTheButtonsAndEnterOrSpacePressesTheFocusedOne) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        bool chosen;
    };
    const Case cases[] = {
        // Open and Cancel are one group: Down goes to Cancel, Enter presses it.
        {"Down then Enter", {VK_DOWN, VK_RETURN}, false},
        {"Down, Up, Enter", {VK_DOWN, VK_UP, VK_RETURN}, true},
        {"Down wraps round the group", {VK_DOWN, VK_DOWN, VK_RETURN}, true},
        {"Space on Cancel", {VK_DOWN, VK_SPACE}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on each pass because a successful Open writes the full path back into file; a.qkf
        // exists, so pressing Open accepts it.
        std::strcpy(file, "a.qkf");
        Script script;
        script.then([&] {
            // All keys are queued in one step from OK, and only whichever of Open and Cancel gets
            // pressed decides the result; Down twice wraps back to Open.
            SetFocus(GetDlgItem(GetActiveWindow(), IDOK));
            for (UINT key : c.keys) {
                wt::press_key(key);
            }
        });
        EXPECT_EQ(c.chosen, GetOpenFileNameA(&record) != FALSE);
        EXPECT_TRUE(script.finished());
    }
}

TEST_F(DialogKeysTest, AColourFieldIsReachedByItsLetterAndTypedInto) {
    // Alt+G reaches the green field with its whole text "20" selected, so typing 200 replaces it
    // and OK returns RGB(10, 200, 30).
    colour.rgbResult = RGB(10, 20, 30);
    Script script;
    script.then([&] { alt_letter('g'); }).then([&] {
        EXPECT_EQ(winapi::kGreenFieldId, focused_id());
        EXPECT_EQ("20", selected_text(GetFocus()));
        wt::type_text("200");
        wt::press_key(VK_RETURN);
    });
    ASSERT_TRUE(ChooseColorA(&colour));
    EXPECT_EQ(RGB(10, 200, 30), colour.rgbResult);
    EXPECT_TRUE(script.finished());
}

TEST_F(DialogKeysTest, AfterADialogClosesTypingGoesOnInTheOwnersFocusedField) {
    // An edit field in the owner that should get the focus back after each dialog closes.
    const HWND field = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                                       10, 120, 22, owner, nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* typed;
    };
    const Case cases[] = {
        {"colour dialog", [&] { ChooseColorA(&colour); }, "12"},
        {"open dialog", [&] { GetOpenFileNameA(&record); }, "34"},
        {"message box", [&] { MessageBoxA(owner, "Saved.", "qkFont", MB_OK); }, "56"},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(field);
        Script script;
        // Escape closes each of the three, including the MB_OK message box.
        script.then([] { wt::press_key(VK_ESCAPE); });
        c.run();
        // The typed digits add to what earlier cases typed, giving "12", then "1234", then
        // "123456".
        EXPECT_EQ(field, GetFocus());
        wt::type_text(c.typed);
        wt::run_until_idle();
        expected += c.typed;
        EXPECT_EQ(expected, dialogtest::text_of(field));
    }
}

// --- IsDialogMessageA in a window of the program's own -----------------------------------

std::vector<int>& commands() {
    // A function-local static because form_proc is a plain window procedure with no test object;
    // SetUp clears it once the form is built.
    static std::vector<int> log;
    return log;
}

LRESULT CALLBACK form_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each BN_CLICKED is logged by control id, so a test can see which buttons its keys pressed
    // and in what order.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        commands().push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class OwnDialogTest : public ::testing::Test {
  protected:
    // The Italic box is created greyed and the Hidden button is hidden after creation; both are
    // tab stops that navigation must pass over.
    enum : int { kNameId = 11, kBoldId = 12, kItalicId = 13, kHiddenId = 14 };

    void SetUp() override {
        wt::use_headless_display();
        WNDCLASSEXA formClass{};
        formClass.cbSize = sizeof(formClass);
        formClass.lpfnWndProc = form_proc;
        formClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        formClass.lpszClassName = "qkNavigationTestForm";
        // The result is not checked, so a class already registered by an earlier test of this
        // fixture is used as it is.
        RegisterClassExA(&formClass);
        form = CreateWindowExA(0, "qkNavigationTestForm", "Form", WS_CAPTION | WS_SYSMENU, 50, 50,
                               320, 200, nullptr, nullptr, nullptr, nullptr);
        // Creation order is navigation order: the label stands just before its field, so the
        // label's letter moves the focus to the field, and WS_GROUP on Bold and on OK makes OK and
        // Cancel one group.
        add("Static", "&Name:", WS_GROUP, 0);
        name = add("Edit", "qk font", WS_TABSTOP, kNameId);
        bold = add("Button", "&Bold", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, kBoldId);
        italic = add("Button", "&Italic", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, kItalicId);
        add("Button", "&Hidden", BS_PUSHBUTTON | WS_TABSTOP, kHiddenId);
        ShowWindow(GetDlgItem(form, kHiddenId), SW_HIDE);
        ok = add("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK);
        cancel = add("Button", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
        ShowWindow(form, SW_SHOW);
        wt::run_until_idle();
        // Cleared after the controls are made, so a test sees only the commands its own keys
        // cause.
        commands().clear();
    }
    void TearDown() override {
        DestroyWindow(form);
        wt::run_until_idle();
    }

    HWND add(const char* className, const char* text, DWORD style, int id) {
        // Controls stack down the form 22 pixels apart, the first at top 8, the second at 30, and
        // so on.
        const int top = 8 + 22 * count_++;
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 8, top, 200, 20,
                               form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    }

    // Hands one message to IsDialogMessageA as a program's loop would.
    BOOL feed(UINT message, WPARAM wParam, HWND target = nullptr) {
        MSG msg{};
        // With no target the message goes to the focused control, as a typed key would.
        msg.hwnd = target != nullptr ? target : GetFocus();
        msg.message = message;
        msg.wParam = wParam;
        // Bit 29 marks Alt on a WM_SYSCHAR; the other messages carry a repeat count of 1.
        msg.lParam = message == WM_SYSCHAR ? kAltHeld : 1;
        const BOOL used = IsDialogMessageA(form, &msg);
        // Runs the loop so that messages the call posted are handled before the test checks the
        // focus or the log.
        wt::run_until_idle();
        return used;
    }

    HWND form = nullptr;
    HWND name = nullptr;
    HWND bold = nullptr;
    HWND italic = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;

  private:
    int count_ = 0;
};

TEST_F(OwnDialogTest, TabItemsSkipGreyedAndHiddenControlsAndWrap) {
    struct Case {
        const char* name;
        HWND from;
        BOOL previous;
        HWND expected;
    };
    const Case cases[] = {
        {"from the field", name, FALSE, bold},
        {"past the greyed and the hidden", bold, FALSE, ok},
        {"wraps to the start", cancel, FALSE, name},
        {"backwards wraps to the end", name, TRUE, cancel},
        {"from nothing, the first", nullptr, FALSE, name},
        {"from nothing backwards, the last", nullptr, TRUE, cancel},
    };
    // From Bold, the greyed Italic and the hidden button are skipped to reach OK; a null start
    // gives the first tab stop, or the last one going backwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, GetNextDlgTabItem(form, c.from, c.previous));
    }
    // OK and Cancel form one group that wraps; apart from Bold, Bold's group holds only greyed or
    // hidden controls, so Bold is returned for itself.
    EXPECT_EQ(cancel, GetNextDlgGroupItem(form, ok, FALSE));
    EXPECT_EQ(ok, GetNextDlgGroupItem(form, cancel, FALSE)) << "a group wraps";
    EXPECT_EQ(bold, GetNextDlgGroupItem(form, bold, FALSE)) << "alone in its group";
    // A null dialog gives null.
    EXPECT_EQ(nullptr, GetNextDlgTabItem(nullptr, name, FALSE));
}

TEST_F(OwnDialogTest, IsDialogMessageMovesTypesPressesAndLeavesOtherWindowsAlone) {
    SetFocus(bold);
    // Tab from Bold reaches OK, and Right then moves within the OK and Cancel group.
    EXPECT_TRUE(feed(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(ok, GetFocus());
    EXPECT_TRUE(feed(WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(cancel, GetFocus());

    // Alt+N: the label hands the focus to its field, all of its text selected.
    EXPECT_TRUE(feed(WM_SYSCHAR, 'N'));
    EXPECT_EQ(name, GetFocus());
    EXPECT_EQ("qk font", selected_text(name));
    // A plain letter in the field is typing, not a mnemonic.
    EXPECT_TRUE(feed(WM_CHAR, 'c'));
    // The selected "qk font" is replaced by the one letter.
    EXPECT_EQ("c", dialogtest::text_of(name));
    EXPECT_TRUE(commands().empty());
    // Arrows stay in the field.
    EXPECT_TRUE(feed(WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(name, GetFocus());

    // From the check box the same letter presses Cancel; B ticks the box.
    SetFocus(bold);
    EXPECT_TRUE(feed(WM_CHAR, 'b'));
    EXPECT_EQ(BST_CHECKED, SendMessageA(bold, BM_GETCHECK, 0, 0));
    EXPECT_TRUE(feed(WM_CHAR, 'c'));
    EXPECT_TRUE(feed(WM_SYSCHAR, 'i')) << "a greyed control's letter does nothing";
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(italic, BM_GETCHECK, 0, 0));

    // Enter presses the default button from a check box, the focused one from a button.
    EXPECT_TRUE(feed(WM_KEYDOWN, VK_RETURN));
    SetFocus(cancel);
    EXPECT_TRUE(feed(WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(feed(WM_KEYDOWN, VK_ESCAPE));
    // The log in order: Bold ticked by its letter, Cancel by its letter, OK as the default from
    // the check box, Cancel by Enter, and Cancel again by Escape.
    EXPECT_EQ((std::vector<int>{kBoldId, IDCANCEL, IDOK, IDCANCEL, IDCANCEL}), commands());

    HWND other = CreateWindowExA(0, "qkNavigationTestForm", "Other", WS_CAPTION, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    // A message for a window outside the form is not handled and leaves the focus on Cancel.
    EXPECT_FALSE(feed(WM_KEYDOWN, VK_TAB, other));
    EXPECT_EQ(cancel, GetFocus());
    DestroyWindow(other);
}

TEST_F(OwnDialogTest, ARadioGroupIsOneTabStopAndTheArrowsMoveItsCheck) {
    // A second form: three sizes in one group, then a button.
    HWND sizes = CreateWindowExA(0, "qkNavigationTestForm", "Sizes", WS_CAPTION, 60, 60, 200, 150,
                                 nullptr, nullptr, nullptr, nullptr);
    const auto addTo = [&](const char* text, DWORD style, int id, int top) {
        return CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | style, 8, top, 150, 20,
                               sizes, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    };
    // Only Small carries WS_GROUP and WS_TABSTOP; Medium and Large join its group, and OK starts
    // the next group.
    HWND small = addTo("&Small", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 21, 8);
    HWND medium = addTo("&Medium", BS_AUTORADIOBUTTON, 22, 30);
    HWND large = addTo("&Large", BS_AUTORADIOBUTTON, 23, 52);
    HWND done = addTo("OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK, 80);
    ShowWindow(sizes, SW_SHOW);
    // Medium is checked before any key, so Tab must land on it rather than on Small, the first
    // button of the group.
    SendMessageA(medium, BM_SETCHECK, BST_CHECKED, 0);
    const auto checked = [&] {
        for (HWND radio : {small, medium, large}) {
            if (SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                return radio;
            }
        }
        return static_cast<HWND>(nullptr);
    };
    // Works like feed, but on the sizes form, and every key must be handled.
    const auto press = [&](UINT message, WPARAM wParam) {
        MSG msg{};
        msg.hwnd = GetFocus();
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = message == WM_SYSCHAR ? kAltHeld : 1;
        EXPECT_TRUE(IsDialogMessageA(sizes, &msg));
        wt::run_until_idle();
    };
    SetFocus(done);
    press(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(medium, GetFocus()) << "Tab lands on the checked button of the group";
    // Down moves the focus to Large and checks it; another Down wraps the check to Small, and Left
    // takes it back to Large.
    press(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(large, GetFocus());
    EXPECT_EQ(large, checked());
    press(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(small, checked()) << "the arrows go round the group";
    press(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(large, checked());
    press(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(done, GetFocus()) << "the group is one stop";
    // Alt+M both focuses and checks Medium.
    press(WM_SYSCHAR, 'm');
    EXPECT_EQ(medium, GetFocus());
    EXPECT_EQ(medium, checked());
    // Destroyed here because TearDown destroys only the first form.
    DestroyWindow(sizes);
}

}  // namespace
