// Fonts too large for the screen at 10-pixel cells: a 120 x 90 font's grid would be
// 1210 x 920 pixels, so on the 1024 x 768 screen its cells shrink to 7 pixels, the
// window fits the screen, and its bottom-right cells show the current glyph after
// each change that repaints the whole window.
#include <string>

#include "editor_test_support.h"
#include "qkfont.h"
#include "resource.h"

namespace editor_testing {
namespace {

constexpr int kWide = 120;
constexpr int kTall = 90;

// The colour write_test_font gives every pixel of glyph `code`.
COLORREF glyph_colour(int code) {
    return static_cast<COLORREF>(code * 0x010203);
}

class LargeFontTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        path_ = temp_path("large.qkf");
        write_test_font(path_, kWide, kTall);
        start(path_.c_str());
        ASSERT_EQ(kWide, editorState.font.width);
        ASSERT_EQ(7, editorState.cellSide);
    }
    // The centre of cell (x, y) on screen.
    COLORREF cell_on_screen(int x, int y) const {
        const POINT middle = cell_middle(x, y);
        return client_pixel(middle.x, middle.y);
    }
    // The cells in the far corner, beyond x 1024 and y 768, and one near the origin.
    void expect_glyph_on_screen(int code) {
        EXPECT_EQ(glyph_colour(code), cell_on_screen(0, 0));
        EXPECT_EQ(glyph_colour(code), cell_on_screen(115, 85));
        EXPECT_EQ(glyph_colour(code), cell_on_screen(kWide - 1, kTall - 1));
        EXPECT_EQ(glyph_colour(code), cell_on_screen(kWide - 1, 0));
        EXPECT_EQ(glyph_colour(code), cell_on_screen(0, kTall - 1));
    }

    std::string path_;
};

TEST_F(LargeFontTest, ChoosingAnotherCharacterRepaintsTheWholeGrid) {
    const RECT outer = window_rect(mainWindow);
    EXPECT_LE(outer.right - outer.left, 1024);
    EXPECT_LE(outer.bottom - outer.top, 768);
    expect_glyph_on_screen(97);
    HWND list = mainControls.characterList;
    RECT client{};
    GetClientRect(list, &client);
    wt::mouse_move(list, client.right / 2, client.bottom / 2);
    wt::click(list, client.right / 2, client.bottom / 2);
    wt::press_key(VK_DOWN);
    wt::press_key(VK_RETURN);
    wt::run_until_idle();
    ASSERT_EQ(98, editorState.currentGlyph);
    expect_glyph_on_screen(98);
}

TEST_F(LargeFontTest, OpeningAnotherFontOfTheSameSizeRepaintsTheWholeGrid) {
    // The same size with other colours: glyph c of the new font is c * 0x010203 + 1.
    const std::string other = temp_path("other.qkf");
    write_test_font(other, kWide, kTall);
    qkFont font;
    zero(&font);
    read_font(&font, other.c_str());
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int x = 0; x < kWide; ++x) {
            for (int y = 0; y < kTall; ++y) {
                font.glyphs[c][x][y] = static_cast<int>(glyph_colour(c)) + 1;
            }
        }
    }
    ASSERT_TRUE(write_font(&font, other.c_str()));
    free_font(&font);

    run_with_steps([this] { menu_command(ID_FILE_OPEN); },
                   {[other] { answer_file_dialog(other); }});
    ASSERT_EQ(other, editorState.fileName);
    ASSERT_EQ(0, editorState.currentGlyph);
    EXPECT_EQ(glyph_colour(0) + 1, cell_on_screen(115, 85));
    EXPECT_EQ(glyph_colour(0) + 1, cell_on_screen(kWide - 1, kTall - 1));
    EXPECT_EQ(glyph_colour(0) + 1, cell_on_screen(3, 3));
}

}  // namespace
}  // namespace editor_testing
