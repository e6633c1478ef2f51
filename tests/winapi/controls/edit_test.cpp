// The single-line edit end to end: typing and editing keys on UTF-8 text, selection
// by keys, mouse and double click, the clipboard, read-only fields, limits,
// EN_CHANGE, and reading the text back under the platform's buffer rules.
#include <cstring>

#include "controls/clipboard.h"
#include "controls_fixture.h"

namespace controls_test {
namespace {

// Every field it makes has control id 7, which the change-notification test checks in each
// WM_COMMAND.
class EditTest : public ControlsTest {
  protected:
    HWND edit(const char* text, DWORD style = ES_AUTOHSCROLL, int width = 200) {
        HWND field = create("Edit", text, style, 10, 10, width, 25, 7, WS_EX_CLIENTEDGE);
        // Focus is set so that the keys and text the fixture drives go to this field.
        SetFocus(field);
        wt::run_until_idle();
        return field;
    }
    // EM_GETSEL writes the start and end of the selection as byte offsets through the two
    // pointers. Start never exceeds end, as the reversed-range test shows.
    static std::pair<DWORD, DWORD> selection(HWND field) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // The start goes in wParam and the end in lParam. An end of -1 selects to the end of the text,
    // and a start of -1 removes the selection.
    static void select(HWND field, int start, int end) {
        SendMessageA(field, EM_SETSEL, static_cast<WPARAM>(start), end);
    }
};

// One step of a typing script: text typed, or a key pressed (with Shift when asked).
struct Step {
    // kType uses only text, and the other kinds use only key: a virtual-key code, or for kCtrl the
    // letter pressed with Control.
    enum Kind { kType, kKey, kShiftKey, kCtrl } kind;
    std::string text;
    UINT key;
};
// Small builders so the case table below reads as a script, for example {shifted(VK_LEFT),
// typed("Z")}.
Step typed(const std::string& text) {
    return Step{Step::kType, text, 0};
}
Step pressed(UINT key) {
    return Step{Step::kKey, "", key};
}
Step shifted(UINT key) {
    return Step{Step::kShiftKey, "", key};
}
Step ctrl(UINT letter) {
    return Step{Step::kCtrl, "", letter};
}

// The starting selection and the expected selection are both byte offsets into the UTF-8 text, not
// character counts.
struct EditingCase {
    const char* name;
    const char* initial;
    int selStart;
    int selEnd;
    std::vector<Step> steps;
    const char* expected;
    DWORD expectedStart;
    DWORD expectedEnd;
};

TEST_F(EditTest, EditingScriptsGiveTheExpectedTextAndSelection) {
    // Worked example for "backspace takes a whole two-byte character": the text is 'a' followed by
    // one two-byte character (3 bytes). The caret is at byte 3, and one Backspace removes both
    // bytes, leaving "a" with the caret at 1.
    const EditingCase cases[] = {
        {"insert at the caret", "acd", 1, 1, {typed("b")}, "abcd", 2, 2},
        {"typing replaces the selection", "hello world", 0, 5, {typed("bye")}, "bye world", 3, 3},
        {"backspace at the start", "abc", 0, 0, {pressed(VK_BACK)}, "abc", 0, 0},
        {"delete at the end", "abc", 3, 3, {pressed(VK_DELETE)}, "abc", 3, 3},
        {"backspace removes the selection", "abcdef", 1, 4, {pressed(VK_BACK)}, "aef", 1, 1},
        {"delete removes the next character", "abc", 1, 1, {pressed(VK_DELETE)}, "ac", 1, 1},
        {"backspace takes a whole two-byte character",
         "a\xC3\xA9",
         3,
         3,
         {pressed(VK_BACK)},
         "a",
         1,
         1},
        {"delete takes a whole three-byte character",
         "\xE2\x82\xAC!",
         0,
         0,
         {pressed(VK_DELETE)},
         "!",
         0,
         0},
        {"an invalid byte is one character",
         "a\xFF"
         "b",
         1,
         1,
         {pressed(VK_DELETE)},
         "ab",
         1,
         1},
        {"right steps over whole characters",
         "\xC3\xA9\xE2\x82\xAC",
         0,
         0,
         {pressed(VK_RIGHT), pressed(VK_RIGHT)},
         "\xC3\xA9\xE2\x82\xAC",
         5,
         5},
        {"left steps back over a four-byte character",
         "x\xF0\x9F\x98\x80",
         5,
         5,
         {pressed(VK_LEFT)},
         "x\xF0\x9F\x98\x80",
         1,
         1},
        {"home and end", "abc", 1, 1, {pressed(VK_END)}, "abc", 3, 3},
        {"home", "abc", 2, 2, {pressed(VK_HOME)}, "abc", 0, 0},
        {"shift+left selects, typing replaces",
         "abc",
         3,
         3,
         {shifted(VK_LEFT), shifted(VK_LEFT), typed("Z")},
         "aZ",
         2,
         2},
        {"shift+home selects to the start", "abcd", 2, 2, {shifted(VK_HOME)}, "abcd", 0, 2},
        {"shift+end selects to the end", "abcd", 1, 1, {shifted(VK_END)}, "abcd", 1, 4},
        {"left collapses a selection to its start", "abcd", 1, 3, {pressed(VK_LEFT)}, "abcd", 1, 1},
        {"typed UTF-8 bytes arrive whole",
         "",
         0,
         0,
         {typed("\xC3\xBC\xE2\x82\xAC")},
         "\xC3\xBC\xE2\x82\xAC",
         5,
         5},
        {"typed invalid bytes are kept",
         "ab",
         1,
         1,
         {typed("\xFF\x80")},
         "a\xFF\x80"
         "b",
         3,
         3},
        {"control characters insert nothing",
         "ab",
         1,
         1,
         {pressed(VK_RETURN), pressed(VK_TAB), pressed(VK_ESCAPE)},
         "ab",
         1,
         1},
        {"ctrl+a selects everything", "abc", 1, 1, {ctrl('A'), typed("x")}, "x", 1, 1},
    };
    // Each case gets a fresh field and destroys it at the end, so no state carries over between
    // cases and the fixture's window count still balances. SCOPED_TRACE names the failing case.
    for (const EditingCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND field = edit(c.initial);
        select(field, c.selStart, c.selEnd);
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::kType:
                    type(step.text);
                    break;
                case Step::kKey:
                    key(step.key);
                    break;
                case Step::kShiftKey:
                    shift_key(step.key);
                    break;
                case Step::kCtrl:
                    ctrl_key(step.key);
                    break;
            }
        }
        EXPECT_EQ(std::string(c.expected), text_of(field));
        EXPECT_EQ(std::make_pair(c.expectedStart, c.expectedEnd), selection(field));
        DestroyWindow(field);
    }
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
    HWND field = edit("hello");
    // The clipboard is emptied first so that the check after Ctrl+C cannot pass on text left over
    // from before.
    winapi::clipboard_set_text("");
    ctrl_key('A');
    ctrl_key('C');
    EXPECT_EQ("hello", winapi::clipboard_text());
    key(VK_END);
    ctrl_key('V');
    EXPECT_EQ("hellohello", text_of(field));
    // Cutting bytes 0 to 5 removes the first copy of "hello" and puts it on the clipboard, so the
    // next paste at the end rebuilds "hellohello".
    select(field, 0, 5);
    ctrl_key('X');
    EXPECT_EQ("hello", text_of(field));
    EXPECT_EQ("hello", winapi::clipboard_text());
    key(VK_END);
    ctrl_key('V');
    EXPECT_EQ("hellohello", text_of(field));
    // Copying without a selection leaves the clipboard alone.
    select(field, 2, 2);
    // The clipboard is preset so the check below shows that Ctrl+C with an empty selection does
    // not overwrite it.
    winapi::clipboard_set_text("kept");
    ctrl_key('C');
    EXPECT_EQ("kept", winapi::clipboard_text());
}

TEST_F(EditTest, ReadOnlyRefusesEditsButSelectsAndCopies) {
    HWND field = edit("fixed", ES_AUTOHSCROLL | ES_READONLY);
    winapi::clipboard_set_text("pasted");
    // Trace: with the caret at the end, typing and Backspace are refused. Home moves the caret to
    // 0, and Delete and paste are refused. Ctrl+A selects 0 to 5, and Ctrl+X only copies, so the
    // text stays, the selection stays 0 to 5, and the clipboard holds "fixed" instead of "pasted".
    select(field, 5, 5);
    type("x");
    key(VK_BACK);
    key(VK_HOME);
    key(VK_DELETE);
    ctrl_key('V');
    ctrl_key('A');
    ctrl_key('X');
    EXPECT_EQ("fixed", text_of(field));
    EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{5}), selection(field));
    EXPECT_EQ("fixed", winapi::clipboard_text()) << "cut in a read-only field copies";
    EXPECT_TRUE(notifications_with(EN_CHANGE).empty());
}

TEST_F(EditTest, EachUserEditSendsOneChangeNotification) {
    HWND field = edit("");
    // Notifications from creating the field and focusing it are dropped, so only the edits below
    // are counted.
    notifications().clear();
    type("ab\xC3\xA9");  // three characters, one of them two bytes
    key(VK_LEFT);
    shift_key(VK_HOME);
    key(VK_BACK);
    key(VK_BACK);  // nothing left before the caret: no change
    const auto changes = notifications_with(EN_CHANGE);
    // Count: three typed characters give three changes, the two-byte one arriving as a single
    // character. Left and Shift+Home only move or select. The first Backspace deletes the
    // selection for the fourth change, and the second finds nothing before the caret.
    ASSERT_EQ(4u, changes.size());
    for (const Notification& n : changes) {
        EXPECT_EQ(7, n.id);
        EXPECT_EQ(field, n.control);
    }
}

TEST_F(EditTest, GetTextFollowsThePlatformBufferRules) {
    HWND field = edit("hello");
    struct Case {
        WPARAM size;
        LRESULT copied;
        const char* text;
    };
    // The size includes the terminator, so at most size - 1 bytes are copied and the return value
    // leaves out the zero. For example, size 5 gives "hell" and 4. The byte at buffer[size] must
    // still be the '#' fill afterwards.
    const Case cases[] = {
        {1, 0, ""}, {2, 1, "h"}, {5, 4, "hell"}, {6, 5, "hello"}, {64, 5, "hello"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(c.copied,
                  SendMessageA(field, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)));
        EXPECT_STREQ(c.text, buffer);
        EXPECT_EQ('#', buffer[c.size]) << "written past the buffer";
    }
    char untouched = '#';
    // A size of 0 copies nothing, not even a terminator.
    EXPECT_EQ(0, SendMessageA(field, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&untouched)));
    EXPECT_EQ('#', untouched);
    EXPECT_EQ(5, SendMessageA(field, WM_GETTEXTLENGTH, 0, 0));

    // The editor's fields: 255 characters and the zero at most, into 256 bytes.
    const std::string longText(300, 'x');
    SetWindowTextA(field, longText.c_str());
    char buffer[257];
    buffer[256] = '#';
    // A 256-byte buffer receives 255 characters and the zero, while the length message still
    // reports all 300 bytes.
    EXPECT_EQ(255, SendMessageA(field, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_EQ(std::string(255, 'x'), std::string(buffer));
    EXPECT_EQ('#', buffer[256]);
    EXPECT_EQ(300, GetWindowTextLengthA(field));
}

TEST_F(EditTest, SetSelectionClampsSnapsAndOrders) {
    HWND field = edit("a\xC3\xA9z");  // bytes: a, é (2), z
    select(field, 0, -1);
    EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{4}), selection(field));
    // A reversed range comes back ordered, start first.
    select(field, 3, 1);
    EXPECT_EQ(std::make_pair(DWORD{1}, DWORD{3}), selection(field));
    select(field, 2, 2);  // inside é: back to its start
    EXPECT_EQ(std::make_pair(DWORD{1}, DWORD{1}), selection(field));
    // Both ends past the text clamp to its length, 4 bytes here.
    select(field, 50, 90);
    EXPECT_EQ(std::make_pair(DWORD{4}, DWORD{4}), selection(field));
    select(field, 0, 2);
    select(field, -1, 0);  // deselects, keeping the caret
    const auto after = selection(field);
    EXPECT_EQ(after.first, after.second);
}

TEST_F(EditTest, LimitsCutUserInputAtWholeCharacters) {
    HWND field = edit("");
    // The limit applies to user input only. Typing six letters under a limit of 3 keeps "abc".
    SendMessageA(field, EM_LIMITTEXT, 3, 0);
    type("abcdef");
    EXPECT_EQ("abc", text_of(field));
    SendMessageA(field, EM_LIMITTEXT, 4, 0);
    select(field, 0, -1);
    key(VK_BACK);
    type("a");
    // Three two-byte characters are pasted after the 1-byte "a". One fits (1 + 2 = 3 bytes), but a
    // second would make 5 bytes against the limit of 4. The paste therefore stops at a whole
    // character and never keeps half of one.
    winapi::clipboard_set_text("\xC3\xA9\xC3\xA9\xC3\xA9");
    ctrl_key('V');
    EXPECT_EQ("a\xC3\xA9", text_of(field)) << "a second é would pass the 4-byte limit";
    // WM_SETTEXT is not limited, as on the platform.
    SetWindowTextA(field, "longer than four");
    EXPECT_EQ("longer than four", text_of(field));
}

TEST_F(EditTest, FieldWithoutAutoScrollTakesOnlyWhatItsWidthShows) {
    // With no ES_AUTOHSCROLL, a field 60 pixels wide stops accepting characters once the text
    // fills its width, so only part of the 40 typed letters stays.
    HWND narrow = edit("", 0, 60);
    type(std::string(40, 'W'));
    const std::size_t kept = text_of(narrow).size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 40u);
    HWND scrolling = edit("", ES_AUTOHSCROLL, 60);
    type(std::string(40, 'W') + "end");
    EXPECT_EQ(std::string(40, 'W') + "end", text_of(scrolling));
    // Scrolled so the caret and the last characters show: dark text pixels near the right.
    const wt::Image pixels = wt::client_pixels(scrolling);
    // Counts, in the right half of the client area, pixels whose low byte is below 0x60. In a
    // COLORREF the low byte is red, and a low red value stands in for dark text.
    int darkNearRight = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = pixels.width / 2; x < pixels.width; ++x) {
            darkNearRight += (pixels.at(x, y) & 0xFF) < 0x60 ? 1 : 0;
        }
    }
    EXPECT_GT(darkNearRight, 10);
}

TEST_F(EditTest, MousePlacesTheCaretAndDragSelects) {
    HWND field = edit("abcdefgh");
    RECT client{};
    GetClientRect(field, &client);
    // Drag from the start to beyond the right edge: everything selected.
    wt::mouse_down(field, 1, 10);
    // The drag ends beyond the right edge, so the selection runs to the end of the text. The
    // capture taken for the drag must be released after the button goes up.
    wt::mouse_move(field, client.right + 30, 10);
    wt::mouse_up(field, client.right + 30, 10);
    wt::run_until_idle();
    EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{8}), selection(field));
    EXPECT_EQ(nullptr, GetCapture());
    // Presses far apart, so none of them is the second of a double click.
    wt::click(field, client.right - 3, 10);
    EXPECT_EQ(std::make_pair(DWORD{8}, DWORD{8}), selection(field));
    wt::click(field, 0, 10);
    EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{0}), selection(field));
    // Shift+click extends from the caret.
    wt::key_down(VK_SHIFT);
    wt::click(field, client.right - 3, 10);
    wt::key_up(VK_SHIFT);
    wt::run_until_idle();
    EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{8}), selection(field));
}

TEST_F(EditTest, ADoubleClickSelectsTheWordUnderThePointer) {
    const std::string text = "open  my file.qkf";
    HWND field = edit(text.c_str());
    // The middle of character `index` in client coordinates: the text starts after a
    // 2-pixel margin, in the GUI font.
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // The x of the middle of character index: the 2-pixel margin plus the average of the widths of
    // the first index characters and the first index + 1 characters. For index 0 this is 2 plus
    // half the width of the first character.
    const auto xOfCharacter = [&](std::size_t index) {
        SIZE before{};
        SIZE through{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(index), &before);
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(index + 1), &through);
        return 2 + static_cast<int>(before.cx + through.cx) / 2;
    };
    RECT client{};
    GetClientRect(field, &client);
    struct Case {
        const char* name;
        int x;
        DWORD start;
        DWORD end;
    };
    // In "open  my file.qkf", character 7 falls in "my" (bytes 6 to 8), and character 13 is the
    // dot inside "file.qkf" (9 to 17), so the dot counts as part of the word. Character 4 starts
    // the run of two blanks, which is selected as its own unit (4 to 6). A press past the end
    // takes the last word.
    const Case cases[] = {
        {"a word in the middle", xOfCharacter(7), 6, 8},
        {"a word with a dot", xOfCharacter(13), 9, 17},
        {"the first word", xOfCharacter(0), 0, 4},
        {"the blanks between words", xOfCharacter(4), 4, 6},
        {"past the end: the last word", static_cast<int>(client.right) - 3, 9, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two presses at the same point with nothing between them form a double click.
        wt::click(field, c.x, 10);
        wt::click(field, c.x, 10);
        EXPECT_EQ(std::make_pair(c.start, c.end), selection(field));
        EXPECT_EQ(nullptr, GetCapture());
        // A third press is a single click again: the caret alone.
        wt::click(field, c.x, 10);
        const auto after = selection(field);
        EXPECT_EQ(after.first, after.second);
        wt::click(field, c.x + 40, 10);  // far away, to start the next case afresh
    }
    // Two quick presses apart from each other are two single clicks.
    wt::click(field, xOfCharacter(0), 10);
    // The second press is at a different point, so it is a single click and only moves the caret.
    wt::click(field, xOfCharacter(7), 10);
    EXPECT_EQ(std::make_pair(DWORD{7}, DWORD{7}), selection(field));
    // The platform's double-click message selects the word as well.
    SendMessageA(field, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(xOfCharacter(10), 10));
    EXPECT_EQ(std::make_pair(DWORD{9}, DWORD{17}), selection(field));
    EXPECT_EQ(text, text_of(field)) << "selecting changes no text";
    // The previous font is put back before the DC is deleted, so the stock font is never left
    // selected in a DC being destroyed.
    SelectObject(dc, previous);
    DeleteDC(dc);
}

TEST_F(EditTest, FocusFollowsClicksAndKeysGoToTheFocusedField) {
    // Two fields with ids 1 and 2, and nothing focused yet. Focus comes only from the clicks
    // below.
    HWND first = create("Edit", "", ES_AUTOHSCROLL, 10, 10, 150, 25, 1, WS_EX_CLIENTEDGE);
    HWND second = create("Edit", "", ES_AUTOHSCROLL, 10, 50, 150, 25, 2, WS_EX_CLIENTEDGE);
    wt::click(first, 5, 5);
    EXPECT_EQ(first, GetFocus());
    type("one");
    wt::click(second, 5, 5);
    EXPECT_EQ(second, GetFocus());
    type("two");
    key(VK_TAB);  // no dialog navigation
    EXPECT_EQ(second, GetFocus());
    EXPECT_EQ("one", text_of(first));
    EXPECT_EQ("two", text_of(second));
    // The focused field shows a caret; the other does not.
    const auto hasCaret = [](HWND field) {
        const wt::Image pixels = wt::client_pixels(field);
        for (int x = 0; x < pixels.width; ++x) {
            int dark = 0;
            for (int y = 0; y < pixels.height; ++y) {
                dark += pixels.at(x, y) == RGB(0, 0, 0) ? 1 : 0;
            }
            if (dark >= 10 && x > 20) {
                return true;  // a full-height black column after the text
            }
        }
        return false;
    };
    EXPECT_TRUE(hasCaret(second));
    EXPECT_FALSE(hasCaret(first));
}

TEST_F(EditTest, SetTextAndFontMessages) {
    HWND field = edit("start");
    // Before any WM_SETFONT, the field reports no font.
    EXPECT_EQ(nullptr, reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)));
    LOGFONTA big{};
    big.lfHeight = -20;
    std::strcpy(big.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirectA(&big);
    SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)));
    notifications().clear();
    // SetWindowTextA sends exactly one EN_CHANGE and puts the caret at 0 with no selection.
    EXPECT_TRUE(SetWindowTextA(field, "next"));
    EXPECT_EQ(1u, notifications_with(EN_CHANGE).size());
    EXPECT_EQ("next", text_of(field));
    EXPECT_EQ(std::make_pair(DWORD{0}, DWORD{0}), selection(field));
    SendMessageA(field, WM_SETTEXT, 0, 0);  // NULL text empties the field
    EXPECT_EQ("", text_of(field));
    // The font is detached from the field before the field is destroyed, and only then deleted, so
    // the field never holds a deleted font.
    SendMessageA(field, WM_SETFONT, 0, FALSE);
    DestroyWindow(field);
    DeleteObject(font);
}

// After DestroyWindow the handle is stale. Every call below must return 0 or FALSE, and
// GetWindowTextA must still empty the buffer.
TEST_F(EditTest, StaleHandlesFailQuietly) {
    HWND field = edit("gone");
    DestroyWindow(field);
    char buffer[8] = "#######";
    EXPECT_EQ(0, SendMessageA(field, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_EQ(0, GetWindowTextA(field, buffer, sizeof buffer));
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_EQ(0, SendMessageA(field, EM_GETSEL, 0, 0));
    EXPECT_FALSE(SetWindowTextA(field, "x"));
}

}  // namespace
}  // namespace controls_test
