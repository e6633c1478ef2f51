// The drop-down-list combo box end to end: item messages and their error values,
// choosing by mouse, by keys and by a typed first letter with exactly one
// CBN_SELCHANGE per choice (none for CB_SETCURSEL), closing without a change,
// scrolling the open list, and its font.
#include <cstring>
#include <string>

#include "controls_fixture.h"

namespace controls_test {
namespace {

constexpr int kComboId = 5;
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | CBS_DISABLENOSCROLL;

class ComboTest : public ControlsTest {
  protected:
    HWND combo(int items, int y = 10) {
        HWND box = create("ComboBox", nullptr, kListStyle, 10, y, 150, 25, kComboId);
        for (int i = 0; i < items; ++i) {
            const std::string text = "Item " + std::to_string(i);
            EXPECT_EQ(i,
                      SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
        }
        return box;
    }
    static int selected(HWND box) {
        return static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0));
    }
    static bool dropped(HWND box) { return SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }
    static RECT list_rect(HWND box) {
        RECT rect{};
        SendMessageA(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // Screen point in the middle of row `row` of the open list (rows count from its top).
    static POINT row_point(HWND box, int row) {
        const RECT rect = list_rect(box);
        const int height = static_cast<int>(SendMessageA(box, CB_GETITEMHEIGHT, 0, 0));
        return POINT{rect.left + 30, rect.top + 1 + row * height + height / 2};
    }
    static void click_screen(POINT p) {
        wt::mouse_move_screen(p);
        wt::mouse_down_screen(p);
        wt::mouse_up_screen(p);
        wt::run_until_idle();
    }
    std::size_t selection_changes() const { return notifications_with(CBN_SELCHANGE).size(); }
};

TEST_F(ComboTest, ItemMessagesAndTheirErrorValues) {
    HWND box = combo(3);
    EXPECT_EQ(3, SendMessageA(box, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(-1, selected(box));
    EXPECT_EQ(1, SendMessageA(box, CB_SETCURSEL, 1, 0));
    EXPECT_EQ(1, selected(box));
    char text[16] = {};
    EXPECT_EQ(6, SendMessageA(box, CB_GETLBTEXTLEN, 2, 0));
    EXPECT_EQ(6, SendMessageA(box, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)));
    EXPECT_STREQ("Item 2", text);
    EXPECT_EQ(CB_ERR, SendMessageA(box, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)));
    EXPECT_EQ(CB_ERR, SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(CB_ERR, SendMessageA(box, CB_ADDSTRING, 0, 0));
    EXPECT_EQ(3, SendMessageA(box, CB_GETCOUNT, 0, 0));
    // Out of range clears the selection, as -1 does.
    EXPECT_EQ(CB_ERR, SendMessageA(box, CB_SETCURSEL, 3, 0));
    EXPECT_EQ(-1, selected(box));
    SendMessageA(box, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(CB_ERR, SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(-1, selected(box));
    EXPECT_EQ(0u, selection_changes()) << "CB_SETCURSEL sends nothing";
    // An empty item is an item like any other.
    EXPECT_EQ(3, SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("")));
    EXPECT_EQ(0, SendMessageA(box, CB_GETLBTEXTLEN, 3, 0));
    EXPECT_EQ(CB_OKAY, SendMessageA(box, CB_RESETCONTENT, 0, 0));
    EXPECT_EQ(0, SendMessageA(box, CB_GETCOUNT, 0, 0));
    // A stale handle answers 0 to everything.
    DestroyWindow(box);
    EXPECT_EQ(0, SendMessageA(box, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")));
}

TEST_F(ComboTest, ClickOpensAndClickOnAnItemChoosesIt) {
    HWND box = combo(10);
    SendMessageA(box, CB_SETCURSEL, 1, 0);
    wt::click(box, 20, 10);
    ASSERT_TRUE(dropped(box));
    EXPECT_EQ(box, GetFocus());
    click_screen(row_point(box, 4));
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(4, selected(box));
    const auto changes = notifications_with(CBN_SELCHANGE);
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(kComboId, changes[0].id);
    EXPECT_EQ(box, changes[0].control);
    EXPECT_EQ(nullptr, GetCapture());
    char text[16] = {};
    EXPECT_EQ(6, GetWindowTextA(box, text, sizeof text));
    EXPECT_STREQ("Item 4", text);
}

TEST_F(ComboTest, PressDragAndReleaseOnAnItemChoosesIt) {
    HWND box = combo(10);
    wt::mouse_down(box, 20, 10);
    wt::run_until_idle();
    ASSERT_TRUE(dropped(box));
    wt::mouse_move_screen(row_point(box, 1));
    wt::mouse_move_screen(row_point(box, 2));
    wt::mouse_up_screen(row_point(box, 2));
    wt::run_until_idle();
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(2, selected(box));
    EXPECT_EQ(1u, selection_changes());
}

TEST_F(ComboTest, KeysMoveInTheOpenListAndEnterChooses) {
    HWND box = combo(40);
    SendMessageA(box, CB_SETCURSEL, 5, 0);
    wt::click(box, 20, 10);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(5, selected(box)) << "moving in the open list chooses nothing yet";
    EXPECT_EQ(0u, selection_changes());
    key(VK_RETURN);
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(7, selected(box));
    EXPECT_EQ(1u, selection_changes());

    wt::click(box, 20, 10);
    key(VK_END);
    key(VK_RETURN);
    EXPECT_EQ(39, selected(box));
    wt::click(box, 20, 10);
    key(VK_HOME);
    key(VK_NEXT);
    key(VK_RETURN);
    EXPECT_EQ(29, selected(box)) << "a page is the shown rows less one";
    EXPECT_EQ(3u, selection_changes());
}

TEST_F(ComboTest, EscapeOrAClickElsewhereClosesWithoutAChange) {
    HWND box = combo(10);
    SendMessageA(box, CB_SETCURSEL, 3, 0);
    wt::click(box, 20, 10);
    key(VK_DOWN);
    key(VK_ESCAPE);
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(3, selected(box));
    wt::click(box, 20, 10);
    ASSERT_TRUE(dropped(box));
    wt::click(parent_, 380, 300);  // the parent, away from the list
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(3, selected(box));
    wt::click(box, 20, 10);
    wt::click(box, 20, 10);  // the box itself closes it again
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(0u, selection_changes());
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(ComboTest, ArrowsAndWheelOnTheClosedFocusedBoxChangeTheSelection) {
    HWND box = combo(5);
    SendMessageA(box, CB_SETCURSEL, 0, 0);
    SetFocus(box);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(2, selected(box));
    EXPECT_EQ(2u, selection_changes());
    key(VK_UP);
    EXPECT_EQ(1, selected(box));
    key(VK_HOME);
    key(VK_UP);  // already at the first item: nothing happens
    EXPECT_EQ(0, selected(box));
    EXPECT_EQ(4u, selection_changes());
    wt::mouse_wheel(box, 20, 10, -WHEEL_DELTA);
    wt::run_until_idle();
    EXPECT_EQ(1, selected(box));
    EXPECT_EQ(5u, selection_changes());
    EXPECT_FALSE(dropped(box));
}

TEST_F(ComboTest, KeysThatDoNotNavigateLeaveABoxWithoutSelectionAlone) {
    HWND box = combo(5);
    SetFocus(box);
    key(VK_SHIFT);
    key(VK_F1 + 1);  // F2
    EXPECT_EQ(-1, selected(box));
    wt::click(box, 20, 10);
    ASSERT_TRUE(dropped(box));
    key(VK_SHIFT);
    key(VK_RETURN);
    EXPECT_FALSE(dropped(box));
    EXPECT_EQ(-1, selected(box)) << "nothing was highlighted for Enter to take";
    EXPECT_EQ(0u, selection_changes());
}

TEST_F(ComboTest, ATypedLetterSelectsTheNextItemStartingWithIt) {
    HWND box = create("ComboBox", nullptr, kListStyle, 10, 10, 150, 25, kComboId);
    for (const char* text : {"apple", "Banana", "blueberry", "cherry", "avocado", "", "10"}) {
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SetFocus(box);
    struct Step {
        const char* typed;
        int selected;
        std::size_t changes;  // CBN_SELCHANGE so far
    };
    const Step steps[] = {
        {"b", 1, 1},   // nothing selected: the first match, any case
        {"B", 2, 2},   // the next one after the current
        {"b", 1, 3},   // past the end it wraps round
        {"z", 1, 3},   // no item starts with it: nothing at all
        {"c", 3, 4},   //
        {"c", 3, 4},   // the only match is the current item: no change, no notice
        {"a", 4, 5},   // the next "a" after cherry is avocado, not apple
        {"1", 6, 6},   // digits and other characters too
        {"\t", 6, 6},  // control characters are no letters
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        type(step.typed);
        EXPECT_EQ(step.selected, selected(box));
        EXPECT_EQ(step.changes, selection_changes());
    }
    EXPECT_FALSE(dropped(box));

    // In the open list a letter only moves the highlight; Enter chooses it.
    key(VK_F1 + 3);
    ASSERT_TRUE(dropped(box));
    type("b");
    EXPECT_EQ(6, selected(box));
    EXPECT_EQ(6u, selection_changes());
    key(VK_RETURN);
    EXPECT_EQ(1, selected(box));
    EXPECT_EQ(7u, selection_changes());
}

TEST_F(ComboTest, OpenListShowsAtMostThirtyRowsAndScrolls) {
    HWND box = combo(40, 200);
    wt::click(box, 20, 10);
    ASSERT_TRUE(dropped(box));
    const int height = static_cast<int>(SendMessageA(box, CB_GETITEMHEIGHT, 0, 0));
    const RECT rect = list_rect(box);
    EXPECT_EQ(30 * height + 2, rect.bottom - rect.top);
    // Placed below the box, past the bottom of the parent window.
    RECT boxRect{};
    RECT parentRect{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(parent_, &parentRect);
    EXPECT_EQ(boxRect.bottom, rect.top);
    EXPECT_GT(rect.bottom, parentRect.bottom);
    // The list is a window of its own above the parent.
    const POINT inside = row_point(box, 0);
    EXPECT_NE(parent_, WindowFromPoint(inside));
    EXPECT_NE(box, WindowFromPoint(inside));

    // Dragging the thumb from the top of the track to the end shows the last rows.
    const POINT thumb{rect.right - 9, rect.top + 1 + 16 + 4};
    wt::mouse_move_screen(thumb);
    wt::mouse_down_screen(thumb);
    wt::mouse_move_screen(POINT{thumb.x, rect.bottom + 50});
    wt::mouse_up_screen(POINT{thumb.x, rect.bottom + 50});
    wt::run_until_idle();
    ASSERT_TRUE(dropped(box));
    click_screen(row_point(box, 29));
    EXPECT_EQ(39, selected(box));

    // Opened again with the last rows shown, the wheel scrolls back three rows.
    wt::click(box, 20, 10);
    wt::mouse_wheel(box, 20, 10, WHEEL_DELTA);
    wt::run_until_idle();
    click_screen(row_point(box, 0));
    EXPECT_EQ(7, selected(box));

    // The up arrow of the list's scroll bar moves it one row.
    wt::click(box, 20, 10);
    click_screen(POINT{rect.right - 9, rect.top + 6});
    ASSERT_TRUE(dropped(box));
    click_screen(row_point(box, 0));
    EXPECT_EQ(6, selected(box)) << "opened with item 7 first, then one row up";
    EXPECT_EQ(3u, selection_changes());
}

TEST_F(ComboTest, FontChangesTheItemHeight) {
    HWND box = combo(3);
    EXPECT_EQ(nullptr, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
    const auto normal = SendMessageA(box, CB_GETITEMHEIGHT, 0, 0);
    LOGFONTA big{};
    big.lfHeight = -24;
    std::strcpy(big.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirectA(&big);
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(font, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
    EXPECT_GT(SendMessageA(box, CB_GETITEMHEIGHT, 0, 0), normal + 8);
    DestroyWindow(box);
    DeleteObject(font);
}

}  // namespace
}  // namespace controls_test
