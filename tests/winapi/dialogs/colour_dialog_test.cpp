// The colour dialog end to end on the headless display, and its colour arithmetic.
#include "windows.h"
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>

#include <string>

#include "commdlg.h"
#include "dialog_driver.h"
#include "dialogs/colour_dialog_internal.h"
#include "dialogs/colour_model.h"

namespace {

using dialogtest::Script;
namespace wt = winapi_testing;

class ColourDialogTest : public ::testing::Test {
  protected:
    // Each test starts on the headless display with a shown owner; custom slot i holds RGB(i*16,
    // 0, 255-i*16), e.g. slot 3 is RGB(48, 0, 207), so every slot differs and a test can tell
    // which one it read.
    ColourDialogTest() {
        wt::use_headless_display();
        owner = dialogtest::make_owner();
        for (int i = 0; i < winapi::kCustomColourCount; ++i) {
            custom[i] = RGB(i * 16, 0, 255 - i * 16);
        }
        // The size must be exactly sizeof(CHOOSECOLORA); AWrongRecordSizeFails shows that 4 bytes
        // either way is refused.
        record.lStructSize = sizeof(CHOOSECOLORA);
        record.hwndOwner = owner;
        record.rgbResult = RGB(1, 2, 3);
        record.lpCustColors = custom;
        // CC_RGBINIT makes rgbResult, RGB(1, 2, 3), the colour the dialog opens with and shows in
        // its fields; CC_FULLOPEN opens the custom-colour half at once.
        record.Flags = CC_FULLOPEN | CC_RGBINIT;
    }
    // The owner is destroyed and its messages handled so that no window outlives the test.
    ~ColourDialogTest() override {
        DestroyWindow(owner);
        wt::run_until_idle();
    }

    HWND owner = nullptr;
    COLORREF custom[winapi::kCustomColourCount] = {};
    CHOOSECOLORA record{};
};

HWND field(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// Replaces a field's text as a user does: focus, select all, type.
void retype(HWND dialog, int id, const std::string& text) {
    const HWND edit = field(dialog, id);
    SetFocus(edit);
    // Selecting 0 to -1 takes the whole text, so the typed text replaces it instead of being added
    // to it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    wt::type_text(text);
}

void click_button(HWND dialog, int id) {
    // The click lands 4 pixels into the button's client area and is only queued, so the dialog's
    // loop handles it after the step returns.
    dialogtest::queue_click(GetDlgItem(dialog, id), POINT{4, 4});
}

TEST_F(ColourDialogTest, AColourTypedIntoTheFieldsIsReturned) {
    Script script;
    // Each step runs when the modal dialog waits for input and queues the input the next step
    // sees; the whole script plays out inside ChooseColorA below.
    script
        .then([&] {
            const HWND dialog = GetActiveWindow();
            // The owner is disabled only while the dialog is modal; the last check shows it
            // enabled again.
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_EQ("1", dialogtest::text_of(field(dialog, winapi::kRedFieldId)));
            EXPECT_EQ("2", dialogtest::text_of(field(dialog, winapi::kGreenFieldId)));
            EXPECT_EQ("3", dialogtest::text_of(field(dialog, winapi::kBlueFieldId)));
            retype(dialog, winapi::kRedFieldId, "200");
        })
        .then([&] { retype(GetActiveWindow(), winapi::kGreenFieldId, "100"); })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            retype(dialog, winapi::kBlueFieldId, "x");  // not a number: 0
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            // A field that does not parse keeps the typed text rather than being rewritten, unlike
            // a value above 255.
            EXPECT_EQ("x", dialogtest::text_of(field(dialog, winapi::kBlueFieldId)));
            retype(dialog, winapi::kBlueFieldId, "50");
        })
        .then([&] { click_button(GetActiveWindow(), IDOK); });
    ASSERT_TRUE(ChooseColorA(&record));
    EXPECT_EQ(RGB(200, 100, 50), record.rgbResult);
    // A zero extended error marks a normal close, not a failure.
    EXPECT_EQ(0u, CommDlgExtendedError());
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ColourDialogTest, AValueAbove255IsClampedInTheField) {
    Script script;
    script.then([&] { retype(GetActiveWindow(), winapi::kGreenFieldId, "300"); }).then([&] {
        const HWND dialog = GetActiveWindow();
        // Typing 300 rewrites the field to 255 at once; red and blue keep the starting 1 and 3 in
        // the result.
        EXPECT_EQ("255", dialogtest::text_of(field(dialog, winapi::kGreenFieldId)));
        wt::press_key(VK_RETURN);
    });
    ASSERT_TRUE(ChooseColorA(&record));
    EXPECT_EQ(RGB(1, 255, 3), record.rgbResult);
}

TEST_F(ColourDialogTest, AClickedBasicColourIsShownInTheFieldsAndReturned) {
    constexpr int kIndex = 13;  // second row, sixth column
    Script script;
    script
        .then([&] {
            dialogtest::queue_click(GetActiveWindow(),
                                    dialogtest::centre_of(winapi::basic_swatch_cell(kIndex)));
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            const COLORREF colour = winapi::basic_colour(kIndex);
            // Only the blue field is checked, which for this colour must read 255.
            EXPECT_EQ(std::to_string(GetBValue(colour)),
                      dialogtest::text_of(field(dialog, winapi::kBlueFieldId)));
            click_button(dialog, IDOK);
        });
    ASSERT_TRUE(ChooseColorA(&record));
    EXPECT_EQ(winapi::basic_colour(kIndex), record.rgbResult);
    // Pins index 13 to pure blue, so the steps above read a known colour.
    EXPECT_EQ(RGB(0, 0, 255), winapi::basic_colour(kIndex));
}

TEST_F(ColourDialogTest, CancelReturnsZeroAndLeavesTheColour) {
    Script script;
    script.then([&] {
        const HWND dialog = GetActiveWindow();
        dialogtest::queue_click(dialog, dialogtest::centre_of(winapi::basic_swatch_cell(0)));
        // Both clicks are queued in order, so the swatch is chosen before Cancel is pressed, yet
        // the result keeps RGB(1, 2, 3).
        click_button(dialog, IDCANCEL);
    });
    EXPECT_FALSE(ChooseColorA(&record));
    // Cancel is not an error, so the extended error is zero here too.
    EXPECT_EQ(0u, CommDlgExtendedError());
    EXPECT_EQ(RGB(1, 2, 3), record.rgbResult);
}

TEST_F(ColourDialogTest, AddToCustomColorsFillsTheChosenSlotThenTheNext) {
    const COLORREF before5 = custom[5];
    Script script;
    script
        .then([&] {
            const HWND dialog = GetActiveWindow();
            // Clicking custom slot 3 loads RGB(48, 0, 207) into the fields, which the next step
            // reads back as red 48.
            dialogtest::queue_click(dialog, dialogtest::centre_of(winapi::custom_swatch_cell(3)));
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            EXPECT_EQ(std::to_string(3 * 16),
                      dialogtest::text_of(field(dialog, winapi::kRedFieldId)));
            // Red 9 with slot 3's green 0 and blue 207 gives RGB(9, 0, 207); the two Add clicks
            // store it in slot 3 and then slot 4, while slot 5 keeps its colour.
            retype(dialog, winapi::kRedFieldId, "9");
            click_button(dialog, winapi::kAddCustomId);
            click_button(dialog, winapi::kAddCustomId);
        })
        .then([&] { click_button(GetActiveWindow(), IDOK); });
    ASSERT_TRUE(ChooseColorA(&record));
    const COLORREF added = RGB(9, 0, 255 - 3 * 16);
    EXPECT_EQ(added, record.rgbResult);
    EXPECT_EQ(added, custom[3]);
    EXPECT_EQ(added, custom[4]);
    EXPECT_EQ(before5, custom[5]);
}

TEST_F(ColourDialogTest, TheShortDialogOpensFullOnRequestUnlessPrevented) {
    // Without CC_FULLOPEN the dialog opens short; the Define button widens it to full width and
    // then greys itself.
    record.Flags = CC_RGBINIT;
    Script script;
    script
        .then([&] {
            const HWND dialog = GetActiveWindow();
            RECT client{};
            GetClientRect(dialog, &client);
            EXPECT_EQ(winapi::kColourDialogShortWidth, client.right);
            click_button(dialog, winapi::kDefineCustomId);
        })
        .then([&] {
            const HWND dialog = GetActiveWindow();
            RECT client{};
            GetClientRect(dialog, &client);
            EXPECT_EQ(winapi::kColourDialogFullWidth, client.right);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, winapi::kDefineCustomId)));
            wt::press_key(VK_ESCAPE);
        });
    EXPECT_FALSE(ChooseColorA(&record));

    // CC_PREVENTFULLOPEN wins over CC_FULLOPEN: the dialog stays short and Define is greyed from
    // the start.
    record.Flags = CC_FULLOPEN | CC_PREVENTFULLOPEN;
    Script prevented;
    prevented.then([&] {
        const HWND dialog = GetActiveWindow();
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(winapi::kColourDialogShortWidth, client.right);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, winapi::kDefineCustomId)));
        wt::press_key(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseColorA(&record));
}

TEST_F(ColourDialogTest, AClickOnTheSpectrumChoosesItsHueAndSaturation) {
    record.rgbResult = RGB(255, 0, 0);  // red: luminance one half
    Script script;
    script.then([&] {
        const HWND dialog = GetActiveWindow();
        // A third of the way across is green, the top row fully saturated.
        const RECT area = winapi::kSpectrumPlace;
        // The click keeps red's luminance of one half; hue 120 degrees at full saturation and that
        // luminance is RGB(0, 255, 0).
        dialogtest::queue_click(dialog, POINT{area.left + 2 + 60, area.top + 2});
        wt::press_key(VK_RETURN);
    });
    ASSERT_TRUE(ChooseColorA(&record));
    EXPECT_EQ(RGB(0, 255, 0), record.rgbResult);
}

TEST_F(ColourDialogTest, AWrongRecordSizeFails) {
    // A size of zero, 4 under and 4 over each fail with CDERR_STRUCTSIZE.
    for (DWORD size :
         {DWORD{0}, DWORD{sizeof(CHOOSECOLORA) - 4}, DWORD{sizeof(CHOOSECOLORA) + 4}}) {
        record.lStructSize = size;
        EXPECT_FALSE(ChooseColorA(&record)) << size;
        EXPECT_EQ(static_cast<DWORD>(CDERR_STRUCTSIZE), CommDlgExtendedError()) << size;
    }
    EXPECT_FALSE(ChooseColorA(nullptr));
    EXPECT_EQ(static_cast<DWORD>(CDERR_INITIALIZATION), CommDlgExtendedError());
    // The one live window is the owner, so no failed call leaves a dialog behind.
    EXPECT_EQ(1u, wt::live_window_count());
}

TEST(ColourModelTest, HslRoundTripsAndTheBasicPaletteHasItsCorners) {
    const COLORREF samples[] = {RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),
                                RGB(12, 200, 77), RGB(128, 128, 128), RGB(1, 2, 3)};
    // Black, white, grey and near-black samples test the round trip where saturation is zero or
    // tiny, not only for bright colours.
    for (COLORREF colour : samples) {
        EXPECT_EQ(colour, winapi::hsl_to_rgb(winapi::rgb_to_hsl(colour))) << std::hex << colour;
    }
    // In the basic palette, index 8 is red, 40 is white and 47 is black.
    EXPECT_EQ(RGB(255, 0, 0), winapi::basic_colour(8));
    EXPECT_EQ(RGB(255, 255, 255), winapi::basic_colour(40));
    EXPECT_EQ(RGB(0, 0, 0), winapi::basic_colour(47));
    EXPECT_EQ(RGB(0, 0, 0), winapi::basic_colour(48));  // past the end
}

TEST(ColourModelTest, FieldTextsGiveBoundedComponents) {
    const struct {
        const char* text;
        int value;
        bool clamped;
    } cases[] = {
        {"0", 0, false},     {"255", 255, false}, {"256", 255, true},           {"", 0, false},
        {"12ab", 12, false}, {"x9", 0, false},    {"99999999999999", 255, true}};
    // Each case checks both the value and the clamp flag: digits are read up to the first other
    // character ("12ab" gives 12, "x9" gives 0), and any value above 255, even one too long for an
    // int, becomes 255 with the flag set.
    for (const auto& c : cases) {
        bool clamped = false;
        EXPECT_EQ(c.value, winapi::parse_component(c.text, &clamped)) << c.text;
        EXPECT_EQ(c.clamped, clamped) << c.text;
    }
}

}  // namespace
