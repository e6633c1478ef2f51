// Multi-line read-only edits: lines split at CR LF and LF, word wrapping, scrolling
// by wheel, keys and every part of the scroll bar, and the position kept while the
// window is hidden.
#include <string>

#include "controls_fixture.h"

namespace controls_test {
namespace {

constexpr DWORD kNoticeStyle = WS_VSCROLL | ES_READONLY | ES_MULTILINE;

class MultiLineTest : public ControlsTest {
  protected:
    HWND view(const std::string& text, DWORD style = kNoticeStyle, int width = 240,
              int height = 120) {
        return create("Edit", text.c_str(), style, 10, 10, width, height, 0, WS_EX_STATICEDGE);
    }
    static std::string numbered_lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "Line " + std::to_string(i) + (i + 1 < count ? "\r\n" : "");
        }
        return text;
    }
    static int first_line(HWND edit) {
        return static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    }
    static int line_count(HWND edit) {
        return static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    }
    // The scroll bar in client coordinates of the edit: just right of the client area.
    static POINT bar_point(HWND edit, int yFromTop) {
        RECT client{};
        GetClientRect(edit, &client);
        return POINT{client.right + 7, yFromTop};
    }
    static void click_at(HWND edit, POINT p) { wt::click(edit, p.x, p.y); }
};

TEST_F(MultiLineTest, LinesSplitAtCarriageReturnLineFeedAndLineFeed) {
    HWND edit = view("one\r\ntwo\nthree\r\n\r\nfive", kNoticeStyle | ES_AUTOHSCROLL);
    EXPECT_EQ(5, line_count(edit));
    EXPECT_EQ("one\r\ntwo\nthree\r\n\r\nfive", text_of(edit)) << "the text is kept as given";
}

TEST_F(MultiLineTest, LongLinesWrapAtTheWidthUnlessAutoScrolling) {
    const std::string sentence =
        "The quick brown fox jumps over the lazy dog and keeps on running far away";
    HWND wrapped = view(sentence, kNoticeStyle, 120);
    HWND unwrapped = view(sentence, kNoticeStyle | ES_AUTOHSCROLL, 120);
    EXPECT_GT(line_count(wrapped), 2);
    EXPECT_EQ(1, line_count(unwrapped));
    // A word longer than a line is broken inside.
    HWND longWord = view(std::string(80, 'm'), kNoticeStyle, 120);
    EXPECT_GT(line_count(longWord), 1);
}

TEST_F(MultiLineTest, WheelAndKeysScrollWithinTheText) {
    HWND edit = view(numbered_lines(40));
    wt::mouse_wheel(edit, 20, 20, -WHEEL_DELTA);
    wt::run_until_idle();
    EXPECT_EQ(3, first_line(edit));
    wt::mouse_wheel(edit, 20, 20, -WHEEL_DELTA / 2);
    wt::mouse_wheel(edit, 20, 20, -WHEEL_DELTA / 2);  // two halves make one notch
    wt::run_until_idle();
    EXPECT_EQ(6, first_line(edit));
    wt::mouse_wheel(edit, 20, 20, 10 * WHEEL_DELTA);
    wt::run_until_idle();
    EXPECT_EQ(0, first_line(edit));

    wt::click(edit, 20, 20);
    EXPECT_EQ(edit, GetFocus());
    key(VK_END);
    const int last = first_line(edit);
    EXPECT_GT(last, 20);
    key(VK_DOWN);
    EXPECT_EQ(last, first_line(edit)) << "never beyond the last page";
    key(VK_UP);
    EXPECT_EQ(last - 1, first_line(edit));
    key(VK_HOME);
    EXPECT_EQ(0, first_line(edit));
    key(VK_NEXT);
    EXPECT_GT(first_line(edit), 3);
}

TEST_F(MultiLineTest, ScrollBarArrowsTrackAndThumb) {
    HWND edit = view(numbered_lines(60));
    RECT client{};
    GetClientRect(edit, &client);
    click_at(edit, bar_point(edit, client.bottom - 5));  // down arrow
    EXPECT_EQ(1, first_line(edit));
    click_at(edit, bar_point(edit, 5));  // up arrow
    EXPECT_EQ(0, first_line(edit));
    click_at(edit, bar_point(edit, client.bottom - 25));  // track below the thumb
    const int page = first_line(edit);
    EXPECT_GT(page, 3);
    click_at(edit, bar_point(edit, 20));  // track above the thumb
    EXPECT_EQ(0, first_line(edit));

    // Drag the thumb from the top of the track to the bottom and back halfway.
    const POINT grab = bar_point(edit, 19);
    wt::mouse_down(edit, grab.x, grab.y);
    wt::mouse_move(edit, grab.x, client.bottom + 40);
    wt::run_until_idle();
    const int bottom = first_line(edit);
    EXPECT_EQ(line_count(edit) - page - 1, bottom) << "the last page";
    wt::mouse_move(edit, grab.x + 60, client.bottom / 2);  // off the bar: still dragging
    wt::mouse_up(edit, grab.x + 60, client.bottom / 2);
    wt::run_until_idle();
    EXPECT_GT(first_line(edit), 0);
    EXPECT_LT(first_line(edit), bottom);
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(MultiLineTest, PositionIsKeptWhileHidden) {
    HWND edit = view(numbered_lines(40));
    SendMessageA(edit, EM_LINESCROLL, 0, 10);
    wt::run_until_idle();
    EXPECT_EQ(10, first_line(edit));
    const wt::Image before = wt::window_pixels(edit);
    ShowWindow(edit, SW_HIDE);
    wt::run_until_idle();
    ShowWindow(edit, SW_SHOW);
    wt::run_until_idle();
    EXPECT_EQ(10, first_line(edit));
    EXPECT_EQ(before.pixels, wt::window_pixels(edit).pixels);
    // Scrolling changes what is drawn.
    SendMessageA(edit, EM_LINESCROLL, 0, 1);
    wt::run_until_idle();
    EXPECT_NE(before.pixels, wt::window_pixels(edit).pixels);
}

TEST_F(MultiLineTest, ReadOnlyViewIgnoresTyping) {
    HWND edit = view("notice");
    wt::click(edit, 10, 10);
    type("x");
    key(VK_BACK);
    key(VK_DELETE);
    EXPECT_EQ("notice", text_of(edit));
}

}  // namespace
}  // namespace controls_test
