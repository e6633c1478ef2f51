// Reference pictures of a window holding every control, with the combo box's list
// closed and open (the list is a window of its own, laid over the picture).
#include <algorithm>

#include "controls_fixture.h"

namespace controls_test {
namespace {

constexpr const char* kNotice =
    "This program comes with no warranty of any kind.\r\n\r\nYou may copy and share it, "
    "as long as this notice stays with every copy. Fonts made with it belong to whoever "
    "made them.\r\nLine four\r\nLine five\r\nLine six\r\nLine seven\r\nLine eight";

class ScreenshotTest : public ControlsTest {
  protected:
    // Builds the form in creation order, which is also its Tab order, then leaves the name field
    // focused with part of its text selected, so the picture shows focus and a selection.
    void build_form() {
        create("Static", "Name:", 0, 10, 14, 60, 16);
        name_ = create("Edit", "Sample text", ES_AUTOHSCROLL, 75, 10, 150, 23, 1, WS_EX_CLIENTEDGE);
        create("Static", "Size:", 0, 10, 44, 60, 16);
        create("Edit", "20", 0, 75, 40, 60, 23, 2, 0);
        // The size field is created without an edge and gets WS_BORDER afterwards; it is found
        // again by its id 2, and SetWindowPos repeats its own place and size.
        SetWindowLongA(GetDlgItem(parent_, 2), GWL_STYLE,
                       GetWindowLongA(GetDlgItem(parent_, 2), GWL_STYLE) | WS_BORDER);
        SetWindowPos(GetDlgItem(parent_, 2), nullptr, 75, 40, 60, 23, SWP_NOZORDER);
        create("Edit", "Read-only", ES_READONLY, 145, 40, 80, 23, 3, WS_EX_STATICEDGE);
        create("Static", "Face:", 0, 10, 76, 60, 16);
        // CBS_DISABLENOSCROLL keeps the list's scroll bar shown, greyed when the entries fit, so
        // the open-list picture has one either way.
        combo_ = create("ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | CBS_DISABLENOSCROLL,
                        75, 72, 150, 25, 5);
        for (const char* face : {"DejaVu Sans", "DejaVu Serif", "", "Liberation Sans",
                                 "Liberation Mono", "Noto Sans \xC3\x9C\xE2\x82\xAC"}) {
            SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
        }
        // There is no CBS_SORT, so the entries keep the order they were added in and index 0 is
        // the first face.
        SendMessageA(combo_, CB_SETCURSEL, 0, 0);
        HWND bold = create("Button", "Bold", BS_AUTOCHECKBOX, 240, 10, 80, 20, 6);
        SendMessageA(bold, BM_SETCHECK, BST_CHECKED, 0);
        create("Button", "&Italic", BS_AUTOCHECKBOX, 240, 32, 80, 20, 7);
        // Left carries WS_GROUP and starts the group that Right joins; only Left is given a check.
        HWND left = create("Button", "&Left", BS_AUTORADIOBUTTON | WS_GROUP, 240, 58, 80, 20, 9);
        create("Button", "Right", BS_AUTORADIOBUTTON, 240, 80, 80, 20, 10);
        SendMessageA(left, BM_SETCHECK, BST_CHECKED, 0);
        create("Edit", kNotice, WS_VSCROLL | ES_READONLY | ES_MULTILINE, 10, 110, 300, 100, 0,
               WS_EX_STATICEDGE);
        create("Static", "www.example.org", WS_DISABLED, 10, 220, 200, 16);
        create("Button", "OK", BS_DEFPUSHBUTTON, 140, 290, 75, 23, IDOK);
        create("Button", "Cancel", BS_PUSHBUTTON, 221, 290, 75, 23, IDCANCEL);
        create("Button", "Apply", BS_PUSHBUTTON | WS_DISABLED, 302, 290, 75, 23, 8);
        SetFocus(name_);
        // Selects characters 0 to 6 of "Sample text", the word "Sample".
        SendMessageA(name_, EM_SETSEL, 0, 6);
        wt::run_until_idle();
    }
    HWND name_ = nullptr;
    HWND combo_ = nullptr;
};

// The parent window with another top-level window drawn over it where it lies.
wt::Image compose(HWND below, HWND above) {
    // Both rectangles are in screen coordinates, so their union is the smallest picture holding
    // both windows; e.g. a form at (100,80)-(500,400) and a list at (175,177)-(325,300) give a
    // 400x320 picture, with the list drawn from offset (75,97).
    RECT belowRect{};
    RECT aboveRect{};
    GetWindowRect(below, &belowRect);
    GetWindowRect(above, &aboveRect);
    RECT all{};
    UnionRect(&all, &belowRect, &aboveRect);
    wt::Image image;
    image.width = all.right - all.left;
    image.height = all.bottom - all.top;
    // Teal fills any part of the union that neither window covers.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, RGB(0, 128, 128));
    // The lower window is copied first and the upper one second, so where they overlap the upper
    // window's pixels win.
    for (const auto& [window, rect] :
         {std::make_pair(below, belowRect), std::make_pair(above, aboveRect)}) {
        const wt::Image part = wt::window_pixels(window);
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                // Each pixel moves by its window's offset from the union's top-left corner.
                const int tx = rect.left - all.left + x;
                const int ty = rect.top - all.top + y;
                image.pixels[static_cast<std::size_t>(ty) * image.width + tx] = part.at(x, y);
            }
        }
    }
    return image;
}

TEST_F(ScreenshotTest, EveryControl) {
    build_form();
    expect_reference(wt::window_pixels(parent_), "controls_form");
}

TEST_F(ScreenshotTest, ComboListOpen) {
    build_form();
    // A click on the closed drop-down list box opens its list.
    wt::click(combo_, 20, 10);
    wt::mouse_move(combo_, 20, 80);  // hover over the fourth row
    wt::run_until_idle();
    RECT listRect{};
    // CB_GETDROPPEDCONTROLRECT gives the open list's rectangle in screen coordinates, so a point 5
    // pixels inside it can go straight to WindowFromPoint.
    SendMessageA(combo_, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&listRect));
    const HWND list = WindowFromPoint(POINT{listRect.left + 5, listRect.top + 5});
    ASSERT_NE(nullptr, list);
    // The hit must be a window other than the form; otherwise compose would have nothing to lay
    // over it.
    ASSERT_NE(parent_, list);
    expect_reference(compose(parent_, list), "controls_combo_open");
    // Escape closes the open list before the fixture tears the form down.
    key(VK_ESCAPE);
}

}  // namespace
}  // namespace controls_test
