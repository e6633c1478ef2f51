// Push buttons, check boxes, radio buttons and labels: BN_CLICKED only for a release
// on the button, the pressed look following the pointer, Space and Enter, check
// states, a radio group's one choice, labels repainting their text, greyed when
// disabled and letting clicks through.
#include <cstring>

#include "controls_fixture.h"

namespace controls_test {
namespace {

// Control id of the push button under test; notifications are checked against it to tell its
// clicks from those of the second button with id 9.
constexpr int kButtonId = 4;

// Push-button fixture on top of ControlsTest, whose recorded parent notifications every check here
// reads.
class ButtonTest : public ControlsTest {
  protected:
    // The button sits at 20,20 and is 100 by 25, so points such as 50,12 or 40,10 fall inside it
    // and 150,12 or 200,100 fall outside.
    HWND button(DWORD style = BS_PUSHBUTTON) {
        return create("Button", "Set Color", style, 20, 20, 100, 25, kButtonId);
    }
    // Counts BN_CLICKED notices recorded so far from any button, not only this one.
    std::size_t clicks() const { return notifications_with(BN_CLICKED).size(); }
    // Just inside a focused button's black outline: white when raised, grey when pushed in.
    static COLORREF inner_corner(HWND control) { return wt::client_pixels(control).at(1, 1); }
};

TEST_F(ButtonTest, ReleaseInsideClicksOnceAndReleaseOutsideNever) {
    HWND push = button();
    wt::click(push, 50, 12);
    auto found = notifications_with(BN_CLICKED);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(kButtonId, found[0].id);
    EXPECT_EQ(push, found[0].control);
    EXPECT_EQ(push, GetFocus());

    // Pressed inside, dragged out and released outside: the count must stay at one and the capture
    // taken on the press must be let go.
    wt::mouse_down(push, 50, 12);
    wt::mouse_move(push, 200, 100);
    wt::mouse_up(push, 200, 100);
    wt::run_until_idle();
    EXPECT_EQ(1u, clicks());
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(ButtonTest, PressedLookFollowsThePointerWhileHeld) {
    HWND push = button();
    SetFocus(push);
    wt::run_until_idle();
    const COLORREF raised = inner_corner(push);
    EXPECT_EQ(RGB(255, 255, 255), raised);
    // Pressing draws the sunken look, so the corner pixel turns grey.
    wt::mouse_down(push, 50, 12);
    wt::run_until_idle();
    const COLORREF pushed = inner_corner(push);
    EXPECT_EQ(RGB(128, 128, 128), pushed);
    // x 150 is past the 100-pixel width, so the pointer is off the button while still held.
    wt::mouse_move(push, 150, 12);
    wt::run_until_idle();
    EXPECT_EQ(raised, inner_corner(push)) << "raised while the pointer is off it";
    wt::mouse_move(push, 40, 10);
    wt::run_until_idle();
    EXPECT_EQ(pushed, inner_corner(push));
    // Released back inside at 40,10, so this press is the one click counted below.
    wt::mouse_up(push, 40, 10);
    wt::run_until_idle();
    EXPECT_EQ(raised, inner_corner(push));
    EXPECT_EQ(1u, clicks());
}

TEST_F(ButtonTest, SpaceAndEnterClickTheFocusedButton) {
    HWND push = button();
    HWND other = create("Button", "Other", BS_PUSHBUTTON, 20, 60, 100, 25, 9);
    SetFocus(push);
    // Space and Enter each give a click on the focused button with no mouse involved.
    key(VK_SPACE);
    EXPECT_EQ(1u, clicks());
    key(VK_RETURN);
    EXPECT_EQ(2u, clicks());
    for (const Notification& n : notifications_with(BN_CLICKED)) {
        EXPECT_EQ(kButtonId, n.id);
    }
    SetFocus(other);
    key(VK_SPACE);
    // With focus moved, the newest notice comes from the other button.
    EXPECT_EQ(9, notifications_with(BN_CLICKED).back().id);
    // A disabled button takes no clicks.
    EnableWindow(push, FALSE);
    // The count stays at three from before, so this click produced nothing.
    wt::click(push, 50, 12);
    EXPECT_EQ(3u, clicks());
}

TEST_F(ButtonTest, AutoCheckBoxTogglesAndReportsItsState) {
    HWND check = create("Button", "Bold", BS_AUTOCHECKBOX, 20, 20, 100, 20, 3);
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    // 5,10 is inside the 100 by 20 check box.
    wt::click(check, 5, 10);
    EXPECT_EQ(BST_CHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    key(VK_SPACE);
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(BST_CHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    // Two notices: one for the click and one for Space; BM_SETCHECK added none.
    EXPECT_EQ(2u, notifications_with(BN_CLICKED).size()) << "BM_SETCHECK sends nothing";
}

TEST_F(ButtonTest, AnAutoRadioButtonChecksItselfAndUnchecksItsGroupOnly) {
    // Two groups: Small/Medium/Large, then Left/Right; a plain radio button beside.
    HWND small = create("Button", "Small", BS_AUTORADIOBUTTON | WS_GROUP, 20, 10, 100, 20, 1);
    HWND medium = create("Button", "Medium", BS_AUTORADIOBUTTON, 20, 32, 100, 20, 2);
    HWND large = create("Button", "Large", BS_AUTORADIOBUTTON, 20, 54, 100, 20, 3);
    HWND left = create("Button", "Left", BS_AUTORADIOBUTTON | WS_GROUP, 20, 80, 100, 20, 4);
    HWND right = create("Button", "Right", BS_AUTORADIOBUTTON, 20, 102, 100, 20, 5);
    HWND plain = create("Button", "Plain", BS_RADIOBUTTON | WS_GROUP, 20, 130, 100, 20, 6);
    // One character per radio button in creation order, 'x' when checked, so "...x.." means only
    // Left is checked.
    const auto checks = [&] {
        std::string marks;
        for (HWND radio : {small, medium, large, left, right, plain}) {
            marks += SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED ? 'x' : '.';
        }
        return marks;
    };
    // Setting the check directly sends no notice, so it does not count towards the six clicks.
    SendMessageA(left, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ("...x..", checks());
    wt::click(medium, 5, 10);
    EXPECT_EQ(".x.x..", checks());
    wt::click(large, 5, 10);
    EXPECT_EQ("..xx..", checks()) << "the other group keeps its choice";
    wt::click(large, 5, 10);
    EXPECT_EQ("..xx..", checks()) << "a second click leaves it checked";
    // Space on Large, focused by the clicks, still notifies although it is already checked; with
    // the clicks on Medium, Large twice, Right and Plain that makes six.
    key(VK_SPACE);
    wt::click(right, 5, 10);
    EXPECT_EQ("..x.x.", checks());
    wt::click(plain, 5, 10);
    EXPECT_EQ("..x.x.", checks()) << "a plain radio button only reports the click";
    EXPECT_EQ(6u, clicks());
    EXPECT_EQ(DLGC_BUTTON | DLGC_RADIOBUTTON, SendMessageA(plain, WM_GETDLGCODE, 0, 0));
}

TEST_F(ButtonTest, FontMessagesForEveryControl) {
    LOGFONTA spec{};
    spec.lfHeight = -16;
    std::strcpy(spec.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirectA(&spec);
    for (const char* className : {"Static", "Button", "Edit", "ComboBox"}) {
        SCOPED_TRACE(className);
        HWND control = create(className, "x", 0, 10, 10, 80, 25);
        // Each control of the four classes starts with no font set.
        EXPECT_EQ(0, SendMessageA(control, WM_GETFONT, 0, 0));
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_EQ(reinterpret_cast<LRESULT>(font), SendMessageA(control, WM_GETFONT, 0, 0));
        // Each control is destroyed before the shared font is deleted after the loop.
        DestroyWindow(control);
    }
    DeleteObject(font);
}

using StaticTest = ControlsTest;

// Counts pixels whose low byte is under 0x50: black text with 0x00 counts, grey with 0x80 and
// white with 0xFF do not.
int dark_pixels(const wt::Image& image) {
    int dark = 0;
    for (std::uint32_t pixel : image.pixels) {
        dark += (pixel & 0xFF) < 0x50 ? 1 : 0;
    }
    return dark;
}

TEST_F(StaticTest, SetTextRepaintsAndDisabledTextIsGreyed) {
    HWND label = create("Static", "Red value", 0, 10, 10, 80, 16);
    const wt::Image before = wt::client_pixels(label);
    EXPECT_GT(dark_pixels(before), 10);
    SetWindowTextA(label, "Blue value");
    wt::run_until_idle();
    // Different pixels show the new text was painted without a forced redraw.
    EXPECT_NE(before.pixels, wt::client_pixels(label).pixels);
    char text[32] = {};
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ("Blue value", text);

    HWND greyed = create("Static", "Blue value", WS_DISABLED, 10, 40, 80, 16);
    const wt::Image grey = wt::client_pixels(greyed);
    EXPECT_EQ(0, dark_pixels(grey)) << "no black text when disabled";
    // Disabled text is drawn with white in it, so exact white pixels are counted.
    int white = 0;
    for (std::uint32_t pixel : grey.pixels) {
        white += pixel == RGB(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(white, 5) << "the etched highlight";
}

TEST_F(StaticTest, ClicksOnALabelReachItsParent) {
    HWND label = create("Static", "Label", 0, 10, 10, 80, 16);
    // Messages from creating the label are dropped so only the click's messages are counted.
    parent_messages().clear();
    wt::click(label, 5, 5);
    int downs = 0;
    for (UINT message : parent_messages()) {
        downs += message == WM_LBUTTONDOWN ? 1 : 0;
    }
    // Exactly one button press passed through the label to its parent.
    EXPECT_EQ(1, downs);
}

}  // namespace
}  // namespace controls_test
