// The preview window: the sample text drawn with the current font at 1x and 2x by
// the text printer's rules, drawn again as pixels change and as the text is edited.
#include <string>

#include "editor_test_support.h"

namespace editor_testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kFace = RGB(192, 192, 192);

// The drawing's top-left corner in the preview's client area, and the 1x line's
// height before the 2x line (the font's height and a margin).
constexpr int kLeft = 10;
constexpr int kTop = 60;

class PreviewWindowTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
    }
    // Paints cell (x, y) of glyph `code`.
    void paint(int code, int x, int y) {
        select_character(code);
        wt::run_until_idle();
        const POINT middle = cell_middle(x, y);
        click(middle.x, middle.y);
    }
    HWND text_field() const { return child_at(preview_window(), 20, 35); }
    COLORREF at(int x, int y) const {
        const wt::Image image = wt::client_pixels(preview_window());
        return image.at(x, y);
    }
};

TEST_F(PreviewWindowTest, DrawsTheSampleTextAt1xAnd2xAndFollowsTheFont) {
    // 'A' has ink in column 2, rows 0 and 24; 'B' in column 0, row 5.
    paint('A', 2, 0);
    paint('A', 2, 24);
    paint('B', 0, 5);
    show_preview_window();
    wt::run_until_idle();
    ASSERT_NE(nullptr, preview_window());
    ASSERT_TRUE(IsWindowVisible(preview_window()));
    type_over(text_field(), "AB A");
    wt::run_until_idle();
    ASSERT_EQ("AB A", window_text(text_field()));

    // A at 0; B starts on A's last inked column (2); B's last inked column is 0,
    // so the blank and the second A stay at 2: A's ink lands at 4.
    struct Ink {
        int x, y;
        COLORREF colour;
    };
    const int top2 = kTop + 25 + 10;  // the 2x line lies below the 1x one
    const Ink first[] = {
        {kLeft + 2, kTop, kRed},          {kLeft + 2, kTop + 24, kRed},
        {kLeft + 2, kTop + 5, kRed},      {kLeft + 4, kTop, kRed},
        {kLeft + 3, kTop, kFace},         {kLeft + 4 * 2, top2, kRed},
        {kLeft + 4 * 2 + 1, top2 + 1, kRed}, {kLeft + 2 * 2, top2 + 10, kRed},
        {kLeft + 3 * 2, top2, kFace},
    };
    for (const Ink& ink : first) {
        SCOPED_TRACE(std::to_string(ink.x) + ", " + std::to_string(ink.y));
        EXPECT_EQ(ink.colour, at(ink.x, ink.y));
    }
    save_screenshot(wt::window_pixels(preview_window()), "preview_window");

    // A stroke in B's column 1 makes B and the blank after it advance 1 each: the
    // second A's ink moves from 4 to 6 at once.
    paint('B', 1, 5);
    EXPECT_EQ(kRed, at(kLeft + 6, kTop));
    EXPECT_EQ(kFace, at(kLeft + 4, kTop));
    EXPECT_EQ(kRed, at(kLeft + 6 * 2, top2));

    // Escape closes it as its close box does.
    SetFocus(text_field());
    wt::press_key(VK_ESCAPE);
    wt::run_until_idle();
    EXPECT_FALSE(IsWindowVisible(preview_window()));
}

}  // namespace
}  // namespace editor_testing
