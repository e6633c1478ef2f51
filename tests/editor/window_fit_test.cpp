// The main window at every font size: the side panel always inside the client
// area, and fonts too large for the screen at 10-pixel cells shown with smaller
// cells that painting and the mouse both follow. Screenshots of small and huge
// fonts are written for looking at.
#include <string>

#include "editor_test_support.h"
#include "qkfont.h"

namespace editor_testing {
namespace {

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class WindowFitTest : public EditorTest {
  protected:
    void start_with_font(int width, int height) {
        path_ = temp_path("font.qkf");
        write_test_font(path_, width, height);
        start(path_.c_str());
        ASSERT_EQ(width, editorState.font.width);
        ASSERT_EQ(height, editorState.font.height);
    }
    std::string path_;
};

TEST_F(WindowFitTest, TheSidePanelLiesInsideTheClientAreaForFontsFrom1x1To40x40) {
    const SIZE sizes[] = {{1, 1}, {1, 40}, {40, 1}, {8, 8}, {12, 16}, {19, 24}, {20, 25}, {40, 40}};
    for (const SIZE size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        start_with_font(size.cx, size.cy);
        EXPECT_EQ(10, editorState.cellSide);
        RECT client{};
        GetClientRect(mainWindow, &client);
        const MainWindowControls& c = mainControls;
        for (HWND control : {c.redField, c.redLabel, c.greenLabel, c.greenField, c.blueLabel,
                             c.blueField, c.setColorButton, c.characterList, c.toolLabel,
                             c.webAddressLine}) {
            SCOPED_TRACE(window_text(control));
            EXPECT_TRUE(inside(child_rect(control), client));
            // The web address line covers no control of the side panel.
            RECT overlap{};
            const RECT web = child_rect(c.webAddressLine);
            const RECT place = child_rect(control);
            EXPECT_TRUE(control == c.webAddressLine || !IntersectRect(&overlap, &web, &place));
        }
        for (const ToolButton& button : kToolButtons) {
            EXPECT_TRUE(inside(tool_button_rect(editorState, button), client));
        }
        EXPECT_TRUE(inside(swatch_rect(editorState), client));
        // The grid and its hit areas stay where they always were.
        EXPECT_EQ(editorState.cellRect(GridCell{0, 0}), (Rect{10, 20, 20, 30}));
        click(15, 25);
        EXPECT_EQ(kStartColour, editorState.font.glyphs[97][0][0]);
        // The tool buttons answer where they are drawn.
        const RECT fill = tool_button_rect(editorState, kToolButtons[2]);
        click(fill.left + 5, fill.top + 5);
        EXPECT_EQ(Tool::Fill, editorState.tool);
        if (size.cx == 8 || size.cx == 12) {
            save_screenshot(wt::window_pixels(mainWindow),
                            "font_" + std::to_string(size.cx) + "x" + std::to_string(size.cy));
        }
        end_program();
    }
}

TEST_F(WindowFitTest, AHugeFontGetsTheLargestCellThatFitsAndTheMouseFollows) {
    start_with_font(kMaxFontSide, kMaxFontSide);
    // 3-pixel cells would make the window 850 tall; 2 pixels fit 1024 x 768.
    EXPECT_EQ(2, editorState.cellSide);
    const RECT outer = window_rect(mainWindow);
    EXPECT_EQ(650, outer.right - outer.left);
    EXPECT_EQ(600, outer.bottom - outer.top);
    EXPECT_EQ(520, child_rect(mainControls.redField).left);

    const COLORREF old = static_cast<COLORREF>(97 * 0x010203);
    const COLORREF red = RGB(255, 0, 0);
    for (const POINT cell : {POINT{0, 0}, POINT{249, 249}, POINT{100, 37}}) {
        SCOPED_TRACE(std::to_string(cell.x) + ", " + std::to_string(cell.y));
        const POINT middle = cell_middle(cell.x, cell.y);
        click(middle.x, middle.y);
        EXPECT_EQ(static_cast<int>(red), editorState.font.glyphs[97][cell.x][cell.y]);
        EXPECT_EQ(red, client_pixel(10 + 2 * cell.x, 20 + 2 * cell.y));
        EXPECT_EQ(red, client_pixel(11 + 2 * cell.x, 21 + 2 * cell.y));
        // The neighbours keep their colour: the cell is exactly 2 x 2 pixels.
        if (cell.x < 249) {
            EXPECT_EQ(old, client_pixel(12 + 2 * cell.x, 20 + 2 * cell.y));
        }
    }
    // Just beyond the grid nothing is hit.
    click(511, 300);
    EXPECT_EQ(static_cast<int>(old), editorState.font.glyphs[97][249][140]);
    save_screenshot(wt::window_pixels(mainWindow), "font_250x250");
}

}  // namespace
}  // namespace editor_testing
