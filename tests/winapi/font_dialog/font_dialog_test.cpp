// ChooseFontA end to end on the headless display: choices made by clicks and typing
// come back as the exact LOGFONTA, size and colour; cancelling leaves the record; the
// dialog opens with its own default each time; wrong typing and bad records.
#include "windows.h"
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commdlg.h"
#include "dialog_driver.h"
#include "dialogs/font_dialog_internal.h"
#include "dialogs/font_dialog_list.h"

namespace {

using dialogtest::Script;
namespace wt = winapi_testing;

// Red is index 9 among the named colours, which is the combo selection that the default-run test
// expects.
constexpr COLORREF kEditorRed = RGB(255, 0, 0);  // the editor's starting colour

// Every test gets the headless display, a fresh owner window and a LOGFONT filled with 0xAB, so
// the bytes the dialog writes can be told apart from the rest. The destructor drains pending
// messages after destroying the owner, so nothing carries over into the next test.
class FontDialogTest : public ::testing::Test {
  protected:
    FontDialogTest() {
        wt::use_headless_display();
        owner = dialogtest::make_owner();
        std::memset(&font, 0xAB, sizeof(font));
        record.lStructSize = sizeof(record);
        record.hwndOwner = owner;
        record.lpLogFont = &font;
        record.Flags = CF_SCREENFONTS | CF_EFFECTS;
        record.rgbColors = kEditorRed;
    }
    ~FontDialogTest() override {
        DestroyWindow(owner);
        wt::run_until_idle();
    }

    HWND owner = nullptr;
    LOGFONTA font{};
    CHOOSEFONTA record{};
};

// Uses whichever window is active: the dialog while it is open, and a message box once one is
// shown.
HWND item(int id) {
    return GetDlgItem(GetActiveWindow(), id);
}

// Exact, case-sensitive text match, with -1 when the entry is absent.
int list_index(HWND list, const std::string& name) {
    for (int i = 0; i < winapi::choice_list_count(list); ++i) {
        if (winapi::choice_list_item(list, i) == name) {
            return i;
        }
    }
    return -1;
}

std::string selected_item(int listId) {
    const HWND list = item(listId);
    return winapi::choice_list_item(list, winapi::choice_list_selected(list));
}

// Queues wheel turns over the list until `name` would be in view; the click must
// wait for the next step, when the list has scrolled.
void scroll_to_entry(int listId, const std::string& name) {
    const HWND list = item(listId);
    const int index = list_index(list, name);
    ASSERT_GE(index, 0) << name << " is not in the list";
    RECT client{};
    GetClientRect(list, &client);
    // Rows in view = client height / row height, and the last visible index is first visible +
    // rows - 1. For example, with rows 0..9 shown and the entry at 14, below is 5. If a notch
    // scrolled 3 rows, that rounds up to 2 notches. A negative delta scrolls downward.
    const int rows = static_cast<int>(client.bottom) / winapi::kChoiceListRowHeight;
    const int below = index - (winapi::choice_list_first_visible(list) + rows - 1);
    if (below > 0) {
        const int notches =
            (below + winapi::kChoiceListWheelRows - 1) / winapi::kChoiceListWheelRows;
        wt::mouse_wheel(list, 10, 10, -WHEEL_DELTA * notches);
    }
}

void click_entry(int listId, const std::string& name) {
    const HWND list = item(listId);
    // An empty row rectangle means the entry is out of view, so a scroll_to_entry step has to come
    // first. The click lands 20 px in from the left, at the row's vertical middle.
    const RECT row = winapi::choice_list_row_rect(list, list_index(list, name));
    ASSERT_FALSE(IsRectEmpty(&row)) << name << " is not shown";
    dialogtest::queue_click(list, POINT{row.left + 20, (row.top + row.bottom) / 2});
}

// A field's text replaced as a click and a drag over it leave it, then typing.
void retype(int id, const std::string& text) {
    const HWND field = item(id);
    SetFocus(field);
    // Selecting everything from 0 to -1 makes the typed text replace the old contents instead of
    // adding to them.
    SendMessageA(field, EM_SETSEL, 0, -1);
    wt::type_text(text);
}

void click_item(int id) {
    // The point (6,6) is in client coordinates, which lies inside even a small checkbox or button.
    dialogtest::queue_click(item(id), POINT{6, 6});
}

// The colour list: opened by a click, the colour clicked in the next step.
void open_colours() {
    click_item(winapi::kColourComboId);
}
// CB_GETDROPPEDCONTROLRECT gives screen coordinates, so the click goes through the
// screen-coordinate mouse calls. The y value skips a 1 px border and lands in the middle of row
// index. For example, index 4 with 16 px rows is top + 1 + 64 + 8.
void click_colour(int index) {
    const HWND combo = item(winapi::kColourComboId);
    ASSERT_NE(FALSE, SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT rect{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    const int height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    const POINT at{rect.left + 20, rect.top + 1 + index * height + height / 2};
    wt::mouse_move_screen(at);
    wt::mouse_down_screen(at);
    wt::mouse_up_screen(at);
}

// Starting from all zeros, the fields not set here and the unused bytes of the face name are 0.
// strncpy pads with zeros and leaves the last byte zero, which the byte comparison in expect_font
// depends on.
LOGFONTA expected_font(const char* face, LONG height, LONG weight, bool italic, bool underline,
                       bool strikeOut, BYTE pitch = VARIABLE_PITCH) {
    LOGFONTA expected{};
    expected.lfHeight = height;
    expected.lfWeight = weight;
    expected.lfItalic = italic ? 1 : 0;
    expected.lfUnderline = underline ? 1 : 0;
    expected.lfStrikeOut = strikeOut ? 1 : 0;
    expected.lfCharSet = DEFAULT_CHARSET;
    expected.lfOutPrecision = OUT_DEFAULT_PRECIS;
    expected.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    expected.lfQuality = DEFAULT_QUALITY;
    expected.lfPitchAndFamily = pitch;
    std::strncpy(expected.lfFaceName, face, LF_FACESIZE - 1);
    return expected;
}

std::string describe(const LOGFONTA& f) {
    // The face name is bounded with strnlen, because an unwritten 0xAB-filled name has no
    // terminator.
    return "height " + std::to_string(f.lfHeight) + " width " + std::to_string(f.lfWidth) +
           " esc " + std::to_string(f.lfEscapement) + " orient " + std::to_string(f.lfOrientation) +
           " weight " + std::to_string(f.lfWeight) + " italic " + std::to_string(f.lfItalic) +
           " underline " + std::to_string(f.lfUnderline) + " strike " +
           std::to_string(f.lfStrikeOut) + " charset " + std::to_string(f.lfCharSet) + " out " +
           std::to_string(f.lfOutPrecision) + " clip " + std::to_string(f.lfClipPrecision) +
           " quality " + std::to_string(f.lfQuality) + " pitch " +
           std::to_string(f.lfPitchAndFamily) + " face \"" +
           std::string(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)) + "\"";
}

// Every byte, the unused end of the face name included, as the dialog wrote it.
void expect_font(const LOGFONTA& expected, const LOGFONTA& actual) {
    EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof(LOGFONTA)))
        << "expected " << describe(expected) << "\n  actual " << describe(actual);
}

// True when some pixel of the dialog's sample area has exactly this colour.
bool sample_shows(COLORREF colour) {
    // The match has to be exact, so the colour must land on at least one pixel of the sample area.
    const wt::Image image = wt::client_pixels(GetActiveWindow());
    for (LONG y = winapi::kSampleArea.top; y < winapi::kSampleArea.bottom; ++y) {
        for (LONG x = winapi::kSampleArea.left; x < winapi::kSampleArea.right; ++x) {
            if (image.at(static_cast<int>(x), static_cast<int>(y)) == colour) {
                return true;
            }
        }
    }
    return false;
}

// typeSize means the size is retyped into the size field instead of clicked in the list. pointSize
// is in tenths, and colourBack is the rgbColors value expected after OK.
struct ChoiceCase {
    const char* name;
    const char* family;
    bool typeFamily;  // typed into the font field instead of clicked in the list
    const char* style;
    const char* size;
    bool typeSize;
    bool underline;
    bool strikeOut;
    int colour;  // index in the colour list; -1 keeps the preset one
    LOGFONTA expected;
    INT pointSize;
    COLORREF colourBack;
};

TEST_F(FontDialogTest, ClickedAndTypedChoicesComeBackAsTheExactRecord) {
    const ChoiceCase cases[] = {
        {"clicked Liberation Sans", "Liberation Sans", false, "Bold", "12", false, true, false, 4,
         expected_font("Liberation Sans", -16, 700, false, true, false), 120, RGB(0, 0, 128)},
        {"typed DejaVu Sans", "DejaVu Sans", true, "Oblique", "20", true, false, true, -1,
         expected_font("DejaVu Sans", -27, 400, true, false, true), 200, kEditorRed},
        {"typed in other case", "liberation sans", true, "Bold Italic", "9", false, true, true, 15,
         expected_font("Liberation Sans", -12, 700, true, true, true), 90, RGB(255, 255, 255)},
        {"clicked DejaVu Sans", "DejaVu Sans", false, "Book", "72", false, false, false, 0,
         expected_font("DejaVu Sans", -96, 400, false, false, false), 720, RGB(0, 0, 0)},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous run wrote the font and the colour, so both are reset before each case.
        std::memset(&font, 0xAB, sizeof(font));
        record.rgbColors = kEditorRed;
        // Each then-step runs inside ChooseFontA's modal loop after the previous step's input has
        // been handled. A scroll and the click on the row it reveals must therefore be separate
        // steps.
        Script script;
        if (c.typeFamily) {
            // No focus is set here, because the dialog opens with the focus in the font name
            // field, the first control in the tab order.
            script.then([&] { wt::type_text(c.family); });
        } else {
            script.then([&] { scroll_to_entry(winapi::kFontListId, c.family); }).then([&] {
                click_entry(winapi::kFontListId, c.family);
            });
        }
        script.then([&] {
            EXPECT_FALSE(IsWindowEnabled(owner));
            click_entry(winapi::kStyleListId, c.style);
        });
        script.then([&] {
            if (c.typeSize) {
                retype(winapi::kSizeNameId, c.size);
            } else {
                scroll_to_entry(winapi::kSizeListId, c.size);
            }
        });
        if (!c.typeSize) {
            script.then([&] { click_entry(winapi::kSizeListId, c.size); });
        }
        script.then([&] {
            if (c.underline) {
                click_item(winapi::kUnderlineId);
            }
            if (c.strikeOut) {
                click_item(winapi::kStrikeoutId);
            }
        });
        if (c.colour >= 0) {
            script.then([] { open_colours(); }).then([&] { click_colour(c.colour); });
        }
        script.then([&] {
            EXPECT_EQ(c.style, dialogtest::text_of(item(winapi::kStyleNameId)));
            EXPECT_EQ(c.size, dialogtest::text_of(item(winapi::kSizeNameId)));
            EXPECT_TRUE(sample_shows(c.colourBack)) << "the sample is drawn in the colour";
            click_item(IDOK);
        });
        // ChooseFontA returns only once the last step has clicked OK. finished() confirms that no
        // queued step was skipped.
        ASSERT_TRUE(ChooseFontA(&record));
        EXPECT_TRUE(script.finished());
        expect_font(c.expected, font);
        EXPECT_EQ(c.pointSize, record.iPointSize);
        EXPECT_EQ(c.colourBack, record.rgbColors);
        EXPECT_EQ(0u, CommDlgExtendedError());
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

// The typed prefix selects the first family starting with it, and the field keeps the text exactly
// as typed. Clicking Regular gives the style list the focus, and two Down presses move Regular,
// Italic, Bold. Enter in the name field then accepts the default 10 pt, which is -13.
TEST_F(FontDialogTest, TypingSelectsTheFirstFamilyStartingWithTheTextAndEnterTakesIt) {
    Script script;
    script.then([] { wt::type_text("liberation s"); })
        .then([] {
            EXPECT_EQ("Liberation Sans", selected_item(winapi::kFontListId));
            EXPECT_EQ("liberation s", dialogtest::text_of(item(winapi::kFontNameId)));
            EXPECT_EQ("Regular", selected_item(winapi::kStyleListId));
            // The arrow keys move through a list once it has the focus.
            click_entry(winapi::kStyleListId, "Regular");
            wt::press_key(VK_DOWN);
            wt::press_key(VK_DOWN);
        })
        .then([] {
            EXPECT_EQ("Bold", dialogtest::text_of(item(winapi::kStyleNameId)));
            SetFocus(item(winapi::kFontNameId));
            wt::press_key(VK_RETURN);
        });
    ASSERT_TRUE(ChooseFontA(&record));
    expect_font(expected_font("Liberation Sans", -13, 700, false, false, false), font);
}

TEST_F(FontDialogTest, TheWholeChoiceCanBeMadeFromTheKeyboard) {
    using namespace winapi;
    // Bit 29 of lParam is the context code that marks Alt as held, so the posted WM_SYSCHAR
    // reaches the focused control as a mnemonic key.
    constexpr LPARAM kAltHeld = 1 << 29;
    const auto alt = [](char letter) {
        PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<unsigned char>(letter), kAltHeld);
    };
    const auto checked = [](int id) {
        return SendMessageA(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    std::vector<int> tabOrder;
    Script script;
    // Eleven Tab presses match the eleven controls in the expected order below, so each one is
    // recorded once.
    for (int i = 0; i < 11; ++i) {
        script.then([&] {
            tabOrder.push_back(GetDlgCtrlID(GetFocus()));
            wt::press_key(VK_TAB);
        });
    }
    script.then([&] { alt('f'); })
        .then([&] {
            EXPECT_EQ(kFontNameId, GetDlgCtrlID(GetFocus()));
            wt::type_text("Liberation Sans");
        })
        .then([&] { alt('y'); })
        .then([&] {
            EXPECT_EQ(kStyleNameId, GetDlgCtrlID(GetFocus()));
            wt::type_text("Bold");
        })
        .then([&] { alt('s'); })
        .then([&] { wt::type_text("12"); })
        .then([&] { alt('k'); })
        .then([&] {
            // The Alt mnemonic both focuses the strikeout box and toggles it, and the Space press
            // below then clears it again.
            EXPECT_EQ(kStrikeoutId, GetDlgCtrlID(GetFocus()));
            EXPECT_TRUE(checked(kStrikeoutId));
            wt::press_key(VK_SPACE);  // and off again
        })
        .then([&] {
            EXPECT_FALSE(checked(kStrikeoutId));
            alt('u');
        })
        .then([&] { alt('c'); })
        .then([&] {
            EXPECT_EQ(kColourComboId, GetDlgCtrlID(GetFocus()));
            wt::type_text("n");  // after Red the next colour with an N is Navy
        })
        .then([&] {
            EXPECT_TRUE(checked(kUnderlineId));
            EXPECT_EQ("Navy", dialogtest::text_of(item(kColourComboId)));
            wt::press_key(VK_RETURN);
        });
    ASSERT_TRUE(ChooseFontA(&record));
    EXPECT_EQ(
        (std::vector<int>{kFontNameId, kFontListId, kStyleNameId, kStyleListId, kSizeNameId,
                          kSizeListId, IDOK, IDCANCEL, kStrikeoutId, kUnderlineId, kColourComboId}),
        tabOrder);
    // 12 pt gives -16. Strikeout was cleared, underline was checked, and Navy comes back as
    // RGB(0,0,128).
    expect_font(expected_font("Liberation Sans", -16, 700, false, true, false), font);
    EXPECT_EQ(RGB(0, 0, 128), record.rgbColors);
    EXPECT_TRUE(script.finished());
}

// Each of the three ways to close is tried after changing the face, the underline and the colour.
// The return is FALSE with no extended error, the font bytes keep the fixture's fill, and colour
// and size are unchanged. The GDI object and window counts return to their starting values.
TEST_F(FontDialogTest, CancelEscapeAndTheCloseBoxLeaveTheRecordUntouched) {
    const std::vector<std::function<void()>> ways = {
        [] { click_item(IDCANCEL); },
        [] { wt::press_key(VK_ESCAPE); },
        [] { wt::close_box(GetActiveWindow()); },
    };
    LOGFONTA before{};
    std::memset(&before, 0xAB, sizeof(before));
    const std::size_t gdiObjects = wt::live_gdi_object_count();
    const std::size_t windows = wt::live_window_count();
    for (std::size_t i = 0; i < ways.size(); ++i) {
        // 77 is a sentinel that only a write by the dialog would change.
        record.iPointSize = 77;
        Script script;
        script.then([] { wt::type_text("Liberation Sans"); })
            .then([] { click_item(winapi::kUnderlineId); })
            .then([] { open_colours(); })
            .then([] { click_colour(12); })
            .then([&] { ways[i](); });
        EXPECT_FALSE(ChooseFontA(&record)) << i;
        EXPECT_EQ(0u, CommDlgExtendedError()) << i;
        EXPECT_EQ(0, std::memcmp(&before, &font, sizeof(font))) << i;
        EXPECT_EQ(kEditorRed, record.rgbColors) << i;
        EXPECT_EQ(77, record.iPointSize) << i;
        EXPECT_TRUE(IsWindowEnabled(owner)) << i;
        EXPECT_EQ(gdiObjects, wt::live_gdi_object_count()) << i << ": the sample font is freed";
        EXPECT_EQ(windows, wt::live_window_count()) << i;
    }
}

// After the first run the font holds Liberation Serif, yet without the flag the next two runs open
// on DejaVu Sans, Book, 10 pt again. The red selection comes from rgbColors, which is still read
// without the flag.
TEST_F(FontDialogTest, WithoutInitToLogfontEveryRunStartsFromTheDialogsOwnDefault) {
    const LOGFONTA defaultFont = expected_font("DejaVu Sans", -13, 400, false, false, false);
    const auto expectDefaultShown = [] {
        EXPECT_EQ("DejaVu Sans", dialogtest::text_of(item(winapi::kFontNameId)));
        EXPECT_EQ("DejaVu Sans", selected_item(winapi::kFontListId));
        EXPECT_EQ("Book", dialogtest::text_of(item(winapi::kStyleNameId)));
        EXPECT_EQ("10", dialogtest::text_of(item(winapi::kSizeNameId)));
        EXPECT_EQ("10", selected_item(winapi::kSizeListId));
        EXPECT_EQ(BST_UNCHECKED, SendMessageA(item(winapi::kUnderlineId), BM_GETCHECK, 0, 0));
        EXPECT_EQ(9, SendMessageA(item(winapi::kColourComboId), CB_GETCURSEL, 0, 0));  // Red
    };
    {
        Script script;
        script
            .then([&] {
                expectDefaultShown();
                wt::type_text("Liberation Serif");
            })
            .then([] { click_entry(winapi::kStyleListId, "Bold"); })
            .then([] { click_item(winapi::kUnderlineId); })
            .then([] { click_item(IDOK); });
        ASSERT_TRUE(ChooseFontA(&record));
        expect_font(expected_font("Liberation Serif", -13, 700, false, true, false), font);
    }
    // Two more runs show that the default holds every time, not just once.
    for (int run = 0; run < 2; ++run) {
        Script script;
        script.then([&] {
            expectDefaultShown();
            wt::press_key(VK_RETURN);
        });
        ASSERT_TRUE(ChooseFontA(&record)) << run;
        expect_font(defaultFont, font);
    }
}

TEST_F(FontDialogTest, InitToLogfontStartsFromTheCallersFont) {
    // The face is in lowercase, but the dialog shows and returns the catalog's spelling. -32 gives
    // 24 pt.
    font = expected_font("liberation serif", -32, FW_BOLD, true, true, false);
    record.Flags |= CF_INITTOLOGFONTSTRUCT;
    record.rgbColors = RGB(1, 2, 3);  // none of the named colours
    Script script;
    script.then([] {
        EXPECT_EQ("Liberation Serif", dialogtest::text_of(item(winapi::kFontNameId)));
        EXPECT_EQ("Bold Italic", dialogtest::text_of(item(winapi::kStyleNameId)));
        EXPECT_EQ("24", dialogtest::text_of(item(winapi::kSizeNameId)));
        EXPECT_EQ(BST_CHECKED, SendMessageA(item(winapi::kUnderlineId), BM_GETCHECK, 0, 0));
        const HWND colours = item(winapi::kColourComboId);
        // RGB(1,2,3) is none of the sixteen, so it is added as a seventeenth entry at index 16 and
        // selected.
        EXPECT_EQ(17, SendMessageA(colours, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(16, SendMessageA(colours, CB_GETCURSEL, 0, 0));
        EXPECT_TRUE(sample_shows(RGB(1, 2, 3)));
        click_item(IDOK);
    });
    ASSERT_TRUE(ChooseFontA(&record));
    expect_font(expected_font("Liberation Serif", -32, 700, true, true, false), font);
    EXPECT_EQ(RGB(1, 2, 3), record.rgbColors);
}

TEST_F(FontDialogTest, WrongTypingIsExplainedAndTheDialogStays) {
    // The limits leave 11 standard sizes: 8, 9, 10, 11, 12, 14, 16, 18, 20, 22 and 24. The range
    // message is built from them.
    record.Flags |= CF_LIMITSIZE;
    record.nSizeMin = 8;
    record.nSizeMax = 24;
    // Each case: a field retyped, Enter, the message expected; the box is closed by Enter.
    struct Wrong {
        int field;
        const char* text;
        std::string message;
    };
    const std::vector<Wrong> wrongs = {
        {winapi::kFontNameId, "Nosuchfont", winapi::kNoSuchFontText},
        {winapi::kStyleNameId, "Wobbly", winapi::kNoSuchStyleText},
        {winapi::kSizeNameId, "1x", winapi::kSizeNotNumberText},
        {winapi::kSizeNameId, "30", "Size must be between 8 and 24 points."},
    };
    Script script;
    script.then([] {
        EXPECT_EQ(11, winapi::choice_list_count(item(winapi::kSizeListId)));  // 8 to 24
    });
    // The fixes accumulate across the cases: DejaVu Serif, then Bold, then 16 pt. The final
    // LOGFONT therefore has all three, and 16 pt gives 21.33, so -21.
    for (const Wrong& wrong : wrongs) {
        script
            .then([&] {
                retype(wrong.field, wrong.text);
                wt::press_key(VK_RETURN);
            })
            .then([&] {
                // While the error box is up, the active window is the box, titled "Font", not the
                // dialog.
                const HWND box = GetActiveWindow();
                EXPECT_EQ("Font", dialogtest::text_of(box));
                EXPECT_EQ(wrong.message, dialogtest::text_of(GetDlgItem(box, 0)));
                wt::press_key(VK_RETURN);
            })
            .then([&] {
                // Back in the dialog with the wrong text selected, then put right.
                EXPECT_EQ(item(wrong.field), GetFocus());
                EXPECT_EQ(wrong.text, dialogtest::text_of(GetFocus()));
                retype(wrong.field, wrong.field == winapi::kFontNameId    ? "DejaVu Serif"
                                    : wrong.field == winapi::kStyleNameId ? "Bold"
                                                                          : "16");
            });
    }
    script.then([] { wt::press_key(VK_RETURN); });
    ASSERT_TRUE(ChooseFontA(&record));
    EXPECT_TRUE(script.finished());
    expect_font(expected_font("DejaVu Serif", -21, 700, false, false, false), font);
}

TEST_F(FontDialogTest, WithoutEffectsThereAreNoEffectsAndTheColourIsLeft) {
    // Without CF_EFFECTS the underline and colour controls are never created, and the record's
    // colour stays as it was. CF_FIXEDPITCHONLY removes proportional families such as Liberation
    // Sans from the list.
    record.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY;
    Script script;
    script.then([] {
        EXPECT_EQ(nullptr, item(winapi::kUnderlineId));
        EXPECT_EQ(nullptr, item(winapi::kColourComboId));
        const HWND list = item(winapi::kFontListId);
        for (int i = 0; i < winapi::choice_list_count(list); ++i) {
            EXPECT_NE("Liberation Sans", winapi::choice_list_item(list, i));
        }
        wt::type_text("Liberation Mono");
        wt::press_key(VK_RETURN);
    });
    ASSERT_TRUE(ChooseFontA(&record));
    expect_font(
        expected_font("Liberation Mono", -13, 400, false, false, false, FIXED_PITCH | FF_MODERN),
        font);
    EXPECT_EQ(kEditorRed, record.rgbColors);
}

// Each bad record fails before any window is made, which the window count checked at the end
// shows.
TEST_F(FontDialogTest, BadRecordsFailWithTheirReasonAndShowNothing) {
    const std::size_t windows = wt::live_window_count();
    struct Bad {
        const char* name;
        std::function<void(CHOOSEFONTA&)> spoil;
        DWORD error;
    };
    const std::vector<Bad> bads = {
        {"short size", [](CHOOSEFONTA& r) { r.lStructSize = sizeof(r) - 8; }, CDERR_STRUCTSIZE},
        {"zero size", [](CHOOSEFONTA& r) { r.lStructSize = 0; }, CDERR_STRUCTSIZE},
        {"no LOGFONT", [](CHOOSEFONTA& r) { r.lpLogFont = nullptr; }, CDERR_INITIALIZATION},
        {"limits upside down",
         [](CHOOSEFONTA& r) {
             r.Flags |= CF_LIMITSIZE;
             r.nSizeMin = 30;
             r.nSizeMax = 8;
         },
         CFERR_MAXLESSTHANMIN},
    };
    for (const Bad& bad : bads) {
        // Each case spoils a copy of the fixture's valid record, so only one fault is present at a
        // time.
        CHOOSEFONTA spoilt = record;
        bad.spoil(spoilt);
        EXPECT_FALSE(ChooseFontA(&spoilt)) << bad.name;
        EXPECT_EQ(bad.error, CommDlgExtendedError()) << bad.name;
    }
    EXPECT_FALSE(ChooseFontA(nullptr));
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), CommDlgExtendedError());

    const winapi::FontCatalog empty;
    // The empty catalog is set with nullptr straight after the call, so it does not outlive this
    // step. The call itself fails with CFERR_NOFONTS.
    winapi::set_font_catalog_for_testing(&empty);
    EXPECT_FALSE(ChooseFontA(&record));
    winapi::set_font_catalog_for_testing(nullptr);
    EXPECT_EQ(static_cast<DWORD>(CFERR_NOFONTS), CommDlgExtendedError());
    EXPECT_EQ(windows, wt::live_window_count());
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
