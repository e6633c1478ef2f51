// The About window: its picture, the link text inside its zone, the link zone's
// borders for the hand pointer, the underline and the click, the address opened through a stand-in
// opener first on the search path, clicks elsewhere doing nothing, and the notice box that keeps
// its place.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor_test_support.h"
#include "resource.h"
#include "web_address.h"

namespace editor_testing {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr RECT kLinkZone{20, 125, 175, 150};  // both bounds inclusive
// How long a started opener may take to write its record.
constexpr auto kOpenerWait = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(20);

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int line_count(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

class AboutWindowTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
        menu_command(ID_HELP_ABOUT);
        ASSERT_TRUE(IsWindowVisible(aboutWindow));
        wt::mouse_move(aboutWindow, 300, 137);
        wt::run_until_idle();
    }

    void move(int x, int y) {
        wt::mouse_move(aboutWindow, x, y);
        wt::run_until_idle();
    }

    // Link-coloured pixels in the longest run along one row of the link's area: the
    // underline spans the text, letters do not.
    int longest_link_run() const {
        const wt::Image image = wt::client_pixels(aboutWindow);
        int longest = 0;
        for (int y = kLinkZone.top; y <= kLinkZone.bottom; ++y) {
            int run = 0;
            for (int x = 0; x < image.width; ++x) {
                run = image.at(x, y) == kLinkColour ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

    HCURSOR arrow() const { return LoadCursorA(nullptr, IDC_ARROW); }
    HCURSOR hand() const { return LoadCursorA(nullptr, IDC_HAND); }
};

TEST_F(AboutWindowTest, LooksAsDrawn) {
    expect_reference(wt::client_pixels(aboutWindow), "about_window");
    save_screenshot(wt::window_pixels(aboutWindow), "about_window_whole");
}

TEST_F(AboutWindowTest, TheLinkZoneBordersShowTheHandAndTheUnderline) {
    const int plainRun = longest_link_run();
    ASSERT_GT(plainRun, 0) << "the link text is drawn in blue";
    const POINT inside[] = {{20, 125}, {175, 125}, {20, 150}, {175, 150}, {100, 137}};
    for (const POINT& point : inside) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        move(point.x, point.y);
        EXPECT_EQ(hand(), wt::current_cursor());
        EXPECT_GT(longest_link_run(), plainRun + 50) << "underlined";
        move(300, 137);
        EXPECT_EQ(arrow(), wt::current_cursor());
        EXPECT_EQ(plainRun, longest_link_run()) << "the underline is gone";
    }
}

TEST_F(AboutWindowTest, TheLinkTextLiesInsideTheZone) {
    // Every link-coloured pixel between the banner and the notice box, plain and
    // underlined: the underline spans the text, so its end is the text's end.
    auto expectInside = [](const char* state) {
        SCOPED_TRACE(state);
        const wt::Image image = wt::client_pixels(aboutWindow);
        RECT drawn{image.width, image.height, -1, -1};
        for (int y = 96; y < 160; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.at(x, y) == kLinkColour) {
                    drawn = RECT{std::min(drawn.left, LONG{x}), std::min(drawn.top, LONG{y}),
                                 std::max(drawn.right, LONG{x}), std::max(drawn.bottom, LONG{y})};
                }
            }
        }
        ASSERT_GE(drawn.right, drawn.left) << "the link is drawn";
        EXPECT_GE(drawn.left, kLinkZone.left);
        EXPECT_LE(drawn.right, kLinkZone.right);
        EXPECT_GE(drawn.top, kLinkZone.top);
        EXPECT_LE(drawn.bottom, kLinkZone.bottom);
        // Most of the zone is text, so the link is easy to find and to hit.
        EXPECT_GT(drawn.right - drawn.left, (kLinkZone.right - kLinkZone.left) / 2);
    };
    expectInside("plain");
    move(100, 137);
    expectInside("underlined");
}

TEST_F(AboutWindowTest, PointsJustOutsideTheZoneChangeAndRepaintNothing) {
    const wt::Image before = wt::client_pixels(aboutWindow);
    const POINT outside[] = {{19, 125}, {176, 150}, {20, 124}, {175, 151}, {100, 50}};
    for (const POINT& point : outside) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        wt::clear_presented();
        move(point.x, point.y);
        EXPECT_EQ(arrow(), wt::current_cursor());
        EXPECT_TRUE(wt::presented_rects(aboutWindow).empty());
        EXPECT_EQ(before.pixels, wt::client_pixels(aboutWindow).pixels);
    }
}

TEST_F(AboutWindowTest, AClickInTheZoneOpensTheAddressAndClicksElsewhereDoNothing) {
    // A stand-in opener, first on the search path, that records its arguments.
    const std::string bin = temp_path("bin");
    ASSERT_EQ(0, mkdir(bin.c_str(), 0700));
    const std::string record = temp_path("opened.txt");
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" << record << "'\necho >> '" << record
               << "'\n";
    }
    ASSERT_EQ(0, chmod((bin + "/xdg-open").c_str(), 0700));
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);

    const POINT outside[] = {{19, 125}, {176, 150}, {20, 124}, {175, 151}, {100, 50}, {200, 300}};
    for (const POINT& point : outside) {
        move(point.x, point.y);
        wt::click(aboutWindow, point.x, point.y);
    }
    const POINT inside[] = {{20, 125}, {175, 150}};
    const std::string expectedLine = "1|" + std::string(kWebAddress) + "|\n";
    std::string expected;
    for (const POINT& point : inside) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        move(point.x, point.y);
        wt::click(aboutWindow, point.x, point.y);
        expected += expectedLine;
        const auto deadline = std::chrono::steady_clock::now() + kOpenerWait;
        while (line_count(file_text(record)) < line_count(expected) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kPollStep);
        }
        // Openers started by the clicks outside would have written by now as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(expected, file_text(record));
    }
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(AboutWindowTest, TheNoticeIsReadOnlyAndKeepsItsPlaceWhenShownAgain) {
    HWND notice = ChildWindowFromPoint(aboutWindow, POINT{200, 250});
    ASSERT_NE(nullptr, notice);
    ASSERT_NE(aboutWindow, notice);
    const RECT place = child_rect(notice);
    EXPECT_EQ((std::vector<LONG>{10, 160, 390, 346}),
              (std::vector<LONG>{place.left, place.top, place.right, place.bottom}));
    const LONG style = GetWindowLongA(notice, GWL_STYLE);
    EXPECT_EQ(ES_READONLY | ES_MULTILINE | WS_VSCROLL,
              style & (ES_READONLY | ES_MULTILINE | WS_VSCROLL));
    EXPECT_NE(0, GetWindowLongA(notice, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    const std::string text = window_text(notice);
    EXPECT_NE(std::string::npos, text.find("\r\n"));
    EXPECT_EQ(std::string::npos, text.find("\n\n")) << "lines end in carriage return, line feed";

    SetFocus(notice);
    wt::type_text("typed");
    wt::mouse_wheel(notice, 100, 100, -WHEEL_DELTA);
    wt::run_until_idle();
    EXPECT_EQ(text, window_text(notice));
    const LRESULT firstLine = SendMessageA(notice, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(firstLine, 0) << "the notice is longer than its box";

    wt::close_box(aboutWindow);
    wt::run_until_idle();
    EXPECT_FALSE(IsWindowVisible(aboutWindow));
    menu_command(ID_HELP_ABOUT);
    EXPECT_TRUE(IsWindowVisible(aboutWindow));
    EXPECT_EQ(text, window_text(notice));
    EXPECT_EQ(firstLine, SendMessageA(notice, EM_GETFIRSTVISIBLELINE, 0, 0));
}

}  // namespace
}  // namespace editor_testing
