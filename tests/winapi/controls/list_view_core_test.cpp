// The list core without a window: where the navigation keys lead, how far the view
// may scroll, which row a point falls on, the wheel's remainder, and the scroll bar's
// presses and drags. Then the part every list window shares, through the font
// dialog's plain list on the headless display; the three lists built on the core
// are tested end to end with their dialogs and the combo box.
#include "controls/list_view_core.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls_fixture.h"
#include "dialogs/font_dialog_list.h"

namespace {

using winapi::controls::ListView;
namespace lv = winapi::controls;
namespace wt = winapi_testing;

// A row height of 10 makes the geometry easy to read: y / 10 counts rows down from first.
ListView view_of(int count, int rows, int first = 0, int selected = -1) {
    ListView view;
    view.rowHeight = 10;
    view.count = count;
    view.rows = rows;
    view.first = first;
    view.selected = selected;
    return view;
}

struct NavigationCase {
    int count;
    int rows;
    int selected;
    UINT key;
    int expected;
};

TEST(ListViewCore, NavigationKeysLeadWithinTheList) {
    // A page is rows - 1, never less than 1. For example, from row 10 in a 5-row view, Page Down
    // lands on 14 and Page Up on 6. With nothing selected, the start is -1, so Page Down gives -1
    // + 4 = 3, clamped into 0 to count - 1.
    const NavigationCase cases[] = {
        // From no selection every key lands on a row of the list.
        {20, 5, -1, VK_UP, 0},
        {20, 5, -1, VK_DOWN, 0},
        {20, 5, -1, VK_PRIOR, 0},
        {20, 5, -1, VK_NEXT, 3},
        {20, 5, -1, VK_END, 19},
        // Steps, and the ends hold.
        {20, 5, 7, VK_UP, 6},
        {20, 5, 7, VK_DOWN, 8},
        {20, 5, 0, VK_UP, 0},
        {20, 5, 19, VK_DOWN, 19},
        // A page is one row less than the view, so one row stays in sight.
        {20, 5, 10, VK_PRIOR, 6},
        {20, 5, 10, VK_NEXT, 14},
        {20, 5, 2, VK_PRIOR, 0},
        {20, 5, 17, VK_NEXT, 19},
        // A view of one row still pages by one.
        {20, 1, 10, VK_NEXT, 11},
        {20, 5, 10, VK_HOME, 0},
        {20, 5, 10, VK_END, 19},
        // Not a navigation key: the selection stays.
        {20, 5, 10, VK_RETURN, 10},
        // An empty list has nowhere to go.
        {0, 5, -1, VK_DOWN, -1},
        {0, 5, -1, VK_END, -1},
    };
    for (const NavigationCase& c : cases) {
        // Every case keeps first at 0 and varies only count, rows and the starting selection.
        const ListView view = view_of(c.count, c.rows, 0, c.selected);
        EXPECT_EQ(c.expected, lv::list_navigation_target(view, c.key))
            << "count " << c.count << ", rows " << c.rows << ", from " << c.selected << ", key "
            << c.key;
    }
    EXPECT_TRUE(lv::is_list_navigation_key(VK_PRIOR));
    EXPECT_FALSE(lv::is_list_navigation_key(VK_RETURN));
    EXPECT_FALSE(lv::is_list_navigation_key(VK_BACK));
}

TEST(ListViewCore, ScrollingStaysWithinTheListAndBringsRowsIntoView) {
    ListView view = view_of(20, 5);
    // list_scroll_to clamps first into 0 to count - rows and returns whether first changed. -3
    // clamps to the current 0, so it returns false, and 100 clamps to 20 - 5 = 15.
    EXPECT_FALSE(lv::list_scroll_to(view, -3)) << "already at the top";
    EXPECT_TRUE(lv::list_scroll_to(view, 100));
    EXPECT_EQ(15, view.first) << "the last row ends the view";

    EXPECT_TRUE(lv::list_scroll_into_view(view, 2));
    EXPECT_EQ(2, view.first) << "a row above comes in at the top";
    // Row 12 is below the rows 2 to 6 in view, so it becomes the last row shown: first = 12 - 5 +
    // 1 = 8.
    EXPECT_TRUE(lv::list_scroll_into_view(view, 12));
    EXPECT_EQ(8, view.first) << "a row below comes in at the bottom";
    EXPECT_FALSE(lv::list_scroll_into_view(view, 10)) << "a row in view leaves it";
    EXPECT_FALSE(lv::list_scroll_into_view(view, -1)) << "no row, no scrolling";
    EXPECT_EQ(8, view.first);

    // Fewer rows than the view: nothing scrolls.
    ListView shortList = view_of(3, 5);
    EXPECT_FALSE(lv::list_scroll_to(shortList, 2));
    EXPECT_EQ(0, shortList.first);

    // Items taken away or a taller view pull the top row and the selection back.
    view = view_of(20, 5, 15, 19);
    // With 10 items, first can be at most 10 - 5 = 5 and the selection at most the last row, 9.
    // Eight rows then pull first back to 10 - 8 = 2.
    EXPECT_TRUE(lv::list_set_count(view, 10));
    EXPECT_EQ(5, view.first);
    EXPECT_EQ(9, view.selected);
    EXPECT_TRUE(lv::list_set_rows(view, 8));
    EXPECT_EQ(2, view.first);
    lv::list_set_rows(view, 0);
    EXPECT_EQ(1, view.rows) << "a view shows at least one row";
    lv::list_set_count(view, 0);
    EXPECT_EQ(-1, view.selected);
    EXPECT_EQ(0, view.first);
}

TEST(ListViewCore, PointsAndRowsMeetAtTheRowHeight) {
    const ListView view = view_of(20, 5, 4);
    // The row is first + y / rowHeight, and -1 comes back for negative y or an index at or past
    // count. For example, y = 160 gives 4 + 16 = 20, which is not a row of a 20-item list.
    EXPECT_EQ(4, lv::list_row_at(view, 0));
    EXPECT_EQ(4, lv::list_row_at(view, 9));
    EXPECT_EQ(5, lv::list_row_at(view, 10));
    EXPECT_EQ(9, lv::list_row_at(view, 59)) << "the partly shown row below the view";
    EXPECT_EQ(-1, lv::list_row_at(view, -1));
    EXPECT_EQ(-1, lv::list_row_at(view, 160)) << "past the last row";

    // Row 6 with first at 4 starts (6 - 4) * 10 = 20 down and spans the given width. Rows above
    // first, or past the rows whole in the view, come back as empty rectangles.
    const RECT row = lv::list_row_rect(view, 6, 80);
    EXPECT_EQ(0, row.left);
    EXPECT_EQ(20, row.top);
    EXPECT_EQ(80, row.right);
    EXPECT_EQ(30, row.bottom);
    EXPECT_EQ(lv::list_row_at(view, row.top), 6);
    const RECT above = lv::list_row_rect(view, 3, 80);
    EXPECT_TRUE(IsRectEmpty(&above)) << "above the view";
    const RECT below = lv::list_row_rect(view, 9, 80);
    EXPECT_TRUE(IsRectEmpty(&below)) << "not a whole row of the view";
}

TEST(ListViewCore, WheelTurnsShortOfANotchAddUp) {
    ListView view = view_of(20, 5);
    // The view keeps the remainder. Trace: half plus half makes one notch. -250 is -2 notches with
    // -10 kept, and +5 leaves -5 with no notch. -115 then brings it to -120, one notch down.
    EXPECT_EQ(0, lv::list_take_wheel_notches(view, WHEEL_DELTA / 2));
    EXPECT_EQ(1, lv::list_take_wheel_notches(view, WHEEL_DELTA / 2));
    EXPECT_EQ(-2, lv::list_take_wheel_notches(view, -2 * WHEEL_DELTA - 10));
    EXPECT_EQ(0, lv::list_take_wheel_notches(view, 5));
    EXPECT_EQ(-1, lv::list_take_wheel_notches(view, -WHEEL_DELTA + 5));
}

TEST(ListViewCore, TheBarScrollsOnPressesAndFollowsTheDraggedThumb) {
    // A bar 16 wide and 116 high: arrows of 16, a track of 84 between them.
    const RECT bar{100, 0, 116, 116};
    ListView view = view_of(40, 10);
    EXPECT_TRUE(lv::list_bar_press(view, bar, POINT{108, 110}));
    EXPECT_EQ(1, view.first) << "the down arrow moves one row";
    EXPECT_EQ(lv::ScrollPart::kLineDown, view.tracking.part);
    EXPECT_TRUE(view.tracking.pressedLook);
    EXPECT_TRUE(lv::list_bar_drag(view, bar, POINT{108, 50})) << "off the arrow: it pops out";
    EXPECT_FALSE(view.tracking.pressedLook);
    EXPECT_TRUE(lv::list_bar_drag(view, bar, POINT{108, 112}));
    EXPECT_TRUE(view.tracking.pressedLook);
    EXPECT_EQ(1, view.first) << "moving over the arrow does not repeat the press";

    view = view_of(40, 10);
    // A press on the track below the thumb moves a page of rows - 1 = 9 rows, the same page the
    // keys use.
    EXPECT_TRUE(lv::list_bar_press(view, bar, POINT{108, 95}));
    EXPECT_EQ(9, view.first) << "the track below the thumb moves a page";

    // The thumb dragged to the end of the track shows the last rows, and back.
    view = view_of(40, 10);
    EXPECT_TRUE(lv::list_bar_press(view, bar, POINT{108, 18}));
    EXPECT_EQ(lv::ScrollPart::kThumb, view.tracking.part);
    EXPECT_EQ(0, view.first);
    // Dragging past the track clamps to the last page, 40 - 10 = 30. Dragging past the top clamps
    // to 0, and a further drag with no change returns false.
    EXPECT_TRUE(lv::list_bar_drag(view, bar, POINT{108, 400}));
    EXPECT_EQ(30, view.first);
    EXPECT_TRUE(lv::list_bar_drag(view, bar, POINT{108, -400}));
    EXPECT_EQ(0, view.first);
    EXPECT_FALSE(lv::list_bar_drag(view, bar, POINT{108, -300})) << "no change, no repaint";

    // A bar that cannot scroll takes no press, and a press beside it is none.
    ListView idle = view_of(5, 10);
    EXPECT_FALSE(lv::list_bar_press(idle, bar, POINT{108, 110}));
    EXPECT_EQ(lv::ScrollPart::kNone, idle.tracking.part);
    EXPECT_FALSE(lv::list_bar_press(view, bar, POINT{50, 50}));
}

TEST(ListViewCore, RowsArePaintedFromTheTopRowWithTheirBands) {
    const ListView view = view_of(8, 3, 5, 6);
    std::vector<std::pair<int, RECT>> painted;
    std::vector<int> selected;
    // Up to rows + 1 bands are allowed, but the list has only rows 5 to 7. Each band is (index -
    // first) * rowHeight from the top and spans the rectangle's width, so row 6 gets 10 to 20, and
    // only index 6 is reported as selected.
    lv::paint_list_rows(view, RECT{0, 0, 70, 35}, view.rows + 1,
                        [&](int index, const RECT& band, bool isSelected) {
                            painted.emplace_back(index, band);
                            if (isSelected) {
                                selected.push_back(index);
                            }
                        });
    ASSERT_EQ(3u, painted.size()) << "rows 5 to 7: the list ends before the extra row";
    EXPECT_EQ(5, painted[0].first);
    EXPECT_EQ(7, painted[2].first);
    EXPECT_EQ(10, painted[1].second.top);
    EXPECT_EQ(20, painted[1].second.bottom);
    EXPECT_EQ(70, painted[1].second.right);
    EXPECT_EQ(std::vector<int>{6}, selected);
}

// --- A list window -------------------------------------------------------------------

constexpr int kListId = 300;
// The window is exactly kShownRows rows tall, so every expected first row below is worked out from
// 10 visible rows.
constexpr int kShownRows = 10;

class ListWindowTest : public controls_test::ControlsTest {
  protected:
    HWND list(int items) {
        winapi::register_choice_list_class();
        HWND window = create(winapi::kChoiceListClass, "", WS_VSCROLL | WS_TABSTOP, 10, 10, 150,
                             kShownRows * winapi::kChoiceListRowHeight, kListId);
        std::vector<std::string> texts;
        for (int i = 0; i < items; ++i) {
            texts.push_back("Row " + std::to_string(i));
        }
        winapi::choice_list_set_items(window, std::move(texts));
        wt::run_until_idle();
        return window;
    }

    static int first(HWND window) { return winapi::choice_list_first_visible(window); }

    // The bar's down arrow, in screen coordinates.
    static POINT down_arrow(HWND window) {
        // The down arrow is the bottom square of the bar, as wide as the bar. The point is 4
        // pixels above its bottom and midway across.
        const RECT bar = lv::vertical_bar_screen_rect(window);
        return POINT{(bar.left + bar.right) / 2, bar.bottom - 4};
    }

    // The pixels of the down arrow's square, as the screen shows them.
    static wt::Image arrow_pixels(HWND window) {
        const RECT bar = lv::vertical_bar_screen_rect(window);
        const int side = bar.right - bar.left;
        return wt::screen_pixels(RECT{bar.left, bar.bottom - side, bar.right, bar.bottom});
    }

    std::size_t selection_changes() const {
        return notifications_with(winapi::kChoiceListSelChange).size();
    }
};

TEST_F(ListWindowTest, WheelTurnsShortOfANotchAddUp) {
    HWND window = list(40);
    wt::mouse_wheel(window, 20, 20, -WHEEL_DELTA / 2);
    wt::run_until_idle();
    EXPECT_EQ(0, first(window));
    wt::mouse_wheel(window, 20, 20, -WHEEL_DELTA / 2);
    wt::run_until_idle();
    // The second half notch completes one notch, which scrolls kChoiceListWheelRows. The big turn
    // then clamps to 40 - 10 = 30.
    EXPECT_EQ(winapi::kChoiceListWheelRows, first(window)) << "two halves make a notch";
    wt::mouse_wheel(window, 20, 20, -WHEEL_DELTA * 20);
    wt::run_until_idle();
    EXPECT_EQ(40 - kShownRows, first(window)) << "the last row ends the view";
    EXPECT_EQ(0u, selection_changes()) << "the wheel scrolls, it does not select";
}

TEST_F(ListWindowTest, KeysSelectScrollAndTellTheParent) {
    HWND window = list(40);
    SetFocus(window);
    // Trace: End selects 39 and shows 30 to 39. Page Up moves 9 to 30, which is already in view.
    // Up selects 29, which comes in at the top. Return does nothing, and the second Home changes
    // nothing, so no notification is sent for either.
    key(VK_END);
    EXPECT_EQ(39, winapi::choice_list_selected(window));
    EXPECT_EQ(30, first(window));
    key(VK_PRIOR);
    EXPECT_EQ(30, winapi::choice_list_selected(window)) << "a page is the view less one row";
    EXPECT_EQ(30, first(window));
    key(VK_UP);
    EXPECT_EQ(29, first(window));
    key(VK_RETURN);  // not the list's: nothing moves
    key(VK_HOME);
    key(VK_HOME);
    EXPECT_EQ(0, first(window));
    EXPECT_EQ(4u, selection_changes()) << "End, Page Up, Up and the first Home";
}

TEST_F(ListWindowTest, APressedArrowScrollsOnceAndPopsOutOffThePointer) {
    HWND window = list(40);
    const wt::Image normal = arrow_pixels(window);
    const POINT arrow = down_arrow(window);
    // The pointer is moved there before the press, so the press lands on the arrow as a real
    // move-then-press would.
    wt::mouse_move_screen(arrow);
    wt::mouse_down_screen(arrow);
    wt::run_until_idle();
    EXPECT_EQ(1, first(window));
    EXPECT_EQ(window, GetCapture());
    EXPECT_NE(normal.pixels, arrow_pixels(window).pixels) << "drawn pushed in";
    const POINT away{arrow.x - 60, arrow.y - 60};
    // The capture stays while the pointer is away. Only the pushed-in look goes, and nothing
    // scrolls again on returning.
    wt::mouse_move_screen(away);
    wt::run_until_idle();
    EXPECT_EQ(normal.pixels, arrow_pixels(window).pixels) << "off the pointer it pops out";
    wt::mouse_move_screen(arrow);
    wt::run_until_idle();
    EXPECT_NE(normal.pixels, arrow_pixels(window).pixels) << "back under it, pushed in again";
    wt::mouse_up_screen(arrow);
    wt::run_until_idle();
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(normal.pixels, arrow_pixels(window).pixels);
    EXPECT_EQ(1, first(window)) << "one press, one row";
}

TEST_F(ListWindowTest, ABarWithNothingToScrollTakesNoPress) {
    // Eight items in a ten-row view leave nothing to scroll, so the arrow press takes no capture
    // and draws nothing pushed in.
    HWND window = list(kShownRows - 2);
    const wt::Image normal = arrow_pixels(window);
    const POINT arrow = down_arrow(window);
    wt::mouse_move_screen(arrow);
    wt::mouse_down_screen(arrow);
    wt::run_until_idle();
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(normal.pixels, arrow_pixels(window).pixels);
    wt::mouse_up_screen(arrow);
    wt::run_until_idle();
    EXPECT_EQ(0, first(window));
}

TEST_F(ListWindowTest, ATallerWindowPullsTheLastRowsDown) {
    HWND window = list(40);
    // Selecting the last row scrolls it into view, so first becomes 40 - 10 = 30.
    winapi::choice_list_select(window, 39);
    EXPECT_EQ(30, first(window));
    // At 20 rows, first clamps to 40 - 20 = 20, so row 39 sits at (39 - 20) rows from the top with
    // no empty rows under it.
    SetWindowPos(window, nullptr, 0, 0, 150, 20 * winapi::kChoiceListRowHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
    wt::run_until_idle();
    EXPECT_EQ(20, first(window)) << "no empty rows below the last";
    const RECT last = winapi::choice_list_row_rect(window, 39);
    EXPECT_EQ(19 * winapi::kChoiceListRowHeight, last.top);
}

}  // namespace
