// The main window through real input on the headless display: its layout at
// start-up, painting with press and drag, the tool buttons, Set Color, the
// character list, and a screenshot kept as a reference picture.
#include <cstring>

#include "editor_rules.h"
#include "editor_test_support.h"

namespace editor_testing {
namespace {

// The editor's starting drawing colour: the first press on a cell paints it, and the swatch shows
// it at start-up.
constexpr COLORREF kRed = RGB(255, 0, 0);
// The grey of the window's face, which fills the margins around the grid.
constexpr COLORREF kButtonFace = RGB(192, 192, 192);

// The centre of cell (x, y) in client coordinates.
POINT cell_centre(int x, int y) {
    // Cells are 10 pixels apart, and the offsets put each point half a cell in. For example, cell
    // (19, 24), the blank font's last cell, centres at (205, 265).
    return POINT{15 + 10 * x, 25 + 10 * y};
}

// Each test starts the editor with no document named, so it has the blank 20 x 25 font with glyph
// 97 chosen.
class MainWindowTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
    }
    // Reads the document's font itself, not the screen, so a test can tell the stored value apart
    // from what was painted.
    int glyph_pixel(int x, int y) const {
        return editorState.font.glyphs[editorState.currentGlyph][x][y];
    }
    COLORREF cell_on_screen(int x, int y) const {
        const POINT p = cell_centre(x, y);
        return client_pixel(p.x, p.y);
    }
    // Clicks near the field's left edge to give it focus, then selects all its text with EM_SETSEL
    // 0, -1 so the typed text replaces the old text. It then drains the queue so the edit is
    // handled before the caller reads anything.
    void type_into(HWND field, const std::string& text) {
        RECT client{};
        GetClientRect(field, &client);
        wt::click(field, 5, client.bottom / 2);
        SendMessageA(field, EM_SETSEL, 0, -1);
        wt::type_text(text);
        wt::run_until_idle();
    }
    // Moves the mouse in before clicking, so the control sees the pointer arrive the way a real
    // hand would.
    void click_control(HWND control) {
        RECT client{};
        GetClientRect(control, &client);
        wt::mouse_move(control, client.right / 2, client.bottom / 2);
        wt::click(control, client.right / 2, client.bottom / 2);
    }
};

// The 350 x 350 window and the side panel at x 220 belong to the blank 20 x 25 font. The panel
// sits just past the grid's 20 columns of 10 pixels.
TEST_F(MainWindowTest, StartsWithTheBlankFontAndTheSidePanelAtX220) {
    const RECT outer = window_rect(mainWindow);
    EXPECT_EQ(350, outer.right - outer.left);
    EXPECT_EQ(350, outer.bottom - outer.top);
    EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));
    EXPECT_TRUE(IsWindowVisible(mainWindow));

    // Each row holds a control, its expected text and its expected rectangle in the main window's
    // client coordinates.
    struct Expected {
        HWND control;
        const char* text;
        RECT place;
    };
    const MainWindowControls& c = mainControls;
    const Expected controls[] = {
        {c.redField, "255", {220, 25, 320, 50}},
        {c.redLabel, "Red value", {220, 5, 270, 18}},
        {c.greenLabel, "Green value", {220, 50, 270, 63}},
        {c.greenField, "0", {220, 70, 320, 95}},
        {c.blueLabel, "Blue value", {220, 100, 270, 113}},
        {c.blueField, "0", {220, 118, 320, 143}},
        {c.setColorButton, "Set Color", {220, 151, 320, 176}},
        {c.toolLabel, "[ Pencil ]", {220, 255, 280, 280}},
        {c.webAddressLine, QKF_WEB_ADDRESS, {10, 273, 210, 298}},
    };
    for (const Expected& e : controls) {
        // Labels any failure in this pass with the control's expected text, so a wrong rectangle
        // names its control.
        SCOPED_TRACE(e.text);
        EXPECT_EQ(e.text, window_text(e.control));
        const RECT place = child_rect(e.control);
        EXPECT_EQ(e.place.left, place.left);
        EXPECT_EQ(e.place.top, place.top);
        EXPECT_EQ(e.place.right, place.right);
        EXPECT_EQ(e.place.bottom, place.bottom);
    }
    // The web address line only shows text; it is disabled, so it takes no clicks.
    EXPECT_FALSE(IsWindowEnabled(c.webAddressLine));
    // The dialog IDs are fixed: 1 for the red field, 4 for Set Color and 5 for the character list.
    EXPECT_EQ(1, GetDlgCtrlID(c.redField));
    EXPECT_EQ(4, GetDlgCtrlID(c.setColorButton));
    EXPECT_EQ(5, GetDlgCtrlID(c.characterList));
    const RECT list = child_rect(c.characterList);
    EXPECT_EQ(220, list.left);
    EXPECT_EQ(196, list.top);
    // Only the list's left edge, top and width are pinned; its height is not checked.
    EXPECT_EQ(100, list.right - list.left);

    // One item per character code from 0 to 126, so the selected index is the code: 97 shows "a".
    EXPECT_EQ(127, SendMessageA(c.characterList, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(97, SendMessageA(c.characterList, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("a", window_text(c.characterList));
    // The buffer starts as "x", so the empty result proves that CB_GETLBTEXT wrote the text of
    // item 0.
    char item[8] = "x";
    SendMessageA(c.characterList, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ("", item);

    // The grid shows glyph 97 of the blank font: colour 0 everywhere, in face grey
    // margins; the swatch is the start colour.
    EXPECT_EQ(RGB(0, 0, 0), cell_on_screen(0, 0));
    // Cell (19, 24) is the blank font's last cell, so both corners of the grid show colour 0.
    EXPECT_EQ(RGB(0, 0, 0), cell_on_screen(19, 24));
    // The point (5, 100) lies left of the grid, in the margin.
    EXPECT_EQ(kButtonFace, client_pixel(5, 100));
    // The swatch is sampled at (270, 186), below the Set Color button.
    EXPECT_EQ(kRed, client_pixel(270, 186));
}

// All five top-level windows are made at start-up, and only the main one is shown.
TEST_F(MainWindowTest, AuxiliaryWindowsExistHiddenWithTheirClassesAndSizes) {
    struct Expected {
        HWND window;
        const char* className;
        const char* caption;
        int width;
        int height;
    };
    const Expected windows[] = {
        {mainWindow, "qkFontEditor", "qkFont Editor - Untitled.qkf", 350, 350},
        {aboutWindow, "qkAbout", "About this software", 400, 400},
        {newFontWindow, "qkNew", "Create New qkFont", 250, 250},
        {optionsWindow, "qkOptions", "Options", 180, 100},
        {convertWindow, "qkConvert", "Convert Font", 200, 110},
    };
    for (const Expected& e : windows) {
        SCOPED_TRACE(e.className);
        ASSERT_NE(nullptr, e.window);
        char className[64] = {};
        GetClassNameA(e.window, className, sizeof className);
        EXPECT_STREQ(e.className, className);
        EXPECT_EQ(e.caption, window_text(e.window));
        const RECT outer = window_rect(e.window);
        EXPECT_EQ(e.width, outer.right - outer.left);
        EXPECT_EQ(e.height, outer.bottom - outer.top);
        EXPECT_EQ(e.window == mainWindow, IsWindowVisible(e.window) != FALSE);
        // Every window has a system menu and a minimize box but neither a sizing frame nor a
        // maximize box, so none of them can be resized.
        EXPECT_EQ(static_cast<LONG>(WS_SYSMENU | WS_MINIMIZEBOX),
                  GetWindowLongA(e.window, GWL_STYLE) & (WS_SYSMENU | WS_MINIMIZEBOX));
        EXPECT_EQ(0, GetWindowLongA(e.window, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    }
    // Closing an auxiliary window only hides it.
    ShowWindow(optionsWindow, SW_SHOW);
    // After the close box, the window still exists but is hidden, and no quit message was posted.
    wt::close_box(optionsWindow);
    wt::run_until_idle();
    EXPECT_TRUE(IsWindow(optionsWindow));
    EXPECT_FALSE(IsWindowVisible(optionsWindow));
    EXPECT_FALSE(wt::quit_requested(nullptr));
}

TEST_F(MainWindowTest, PressAndDragPaintTheCellsUnderEachReportedPosition) {
    // A baseline count taken before any painting, so the count at the end shows whether paints
    // leak objects.
    const std::size_t drawingObjects = wt::live_gdi_object_count();
    const POINT first = cell_centre(0, 0);
    press(first.x, first.y);
    EXPECT_EQ(static_cast<int>(kRed), glyph_pixel(0, 0));
    EXPECT_EQ(kRed, cell_on_screen(0, 0));

    // The press is still held, so each move reports a position that gets painted.
    drag_to(cell_centre(3, 0).x, cell_centre(3, 0).y);
    drag_to(cell_centre(3, 5).x, cell_centre(3, 5).y);
    release(cell_centre(3, 5).x, cell_centre(3, 5).y);
    EXPECT_EQ(kRed, cell_on_screen(3, 0));
    EXPECT_EQ(kRed, cell_on_screen(3, 5));
    // Nothing is drawn between two reported positions.
    EXPECT_EQ(0, glyph_pixel(1, 0));
    EXPECT_EQ(0, glyph_pixel(3, 2));
    EXPECT_EQ(RGB(0, 0, 0), cell_on_screen(1, 0));

    // Moving without the button paints nothing.
    drag_to(cell_centre(8, 8).x, cell_centre(8, 8).y);
    EXPECT_EQ(0, glyph_pixel(8, 8));
    // Only glyph 97 changed.
    EXPECT_EQ(0, editorState.font.glyphs[98][0][0]);
    // Every paint deletes the brushes, pens and contexts it made.
    EXPECT_EQ(drawingObjects, wt::live_gdi_object_count());
}

// The repaint after each cell covers only part of the window. This test checks that those pieces
// add up to exactly what one full repaint draws.
TEST_F(MainWindowTest, SmallRepaintsLeaveTheSamePixelsAsAFullRepaint) {
    // Neighbouring cells of different colours, so the outlines overlap.
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    int n = 0;
    for (int x = 5; x <= 8; ++x) {
        for (int y = 10; y <= 13; ++y) {
            // The colour index is (x + 2y + n) % 4, where n counts presses. For example, (5, 10)
            // with n 0 gives 25 % 4 = 1, green, and (5, 11) with n 1 gives 28 % 4 = 0, red, so
            // neighbouring cells differ.
            editorState.currentColour = static_cast<int>(colours[(x + 2 * y + n++) % 4]);
            press(cell_centre(x, y).x, cell_centre(x, y).y);
            release(cell_centre(x, y).x, cell_centre(x, y).y);
        }
    }
    const wt::Image piecewise = wt::client_pixels(mainWindow);
    // Invalidates the whole client area with erase, then lets it repaint so that the second
    // picture comes from a single full paint.
    InvalidateRect(mainWindow, nullptr, TRUE);
    wt::run_until_idle();
    const wt::Image whole = wt::client_pixels(mainWindow);
    ASSERT_EQ(whole.width, piecewise.width);
    // Only the grid's part of the client area, x below 215 and y below 280, is compared; the side
    // panel lies outside it.
    for (int y = 0; y < 280; ++y) {
        for (int x = 0; x < 215; ++x) {
            ASSERT_EQ(whole.at(x, y), piecewise.at(x, y)) << x << "," << y;
        }
    }
}

TEST_F(MainWindowTest, ToolsAreChosenByWhereTheButtonIsReleased) {
    const int eraserX = 225;
    const int pencilX = 255;
    const int fillX = 285;
    const int buttonY = 235;

    // A tool button shows its pressed picture while held, and a release outside
    // every button keeps the tool.
    const COLORREF normalFace = client_pixel(eraserX + 20, 226);
    press(eraserX, buttonY);
    EXPECT_TRUE(editorState.eraserPressed);
    EXPECT_NE(normalFace, client_pixel(eraserX + 15, 228));
    // (300, 300) lies outside every tool button.
    release(300, 300);
    EXPECT_FALSE(editorState.eraserPressed);
    EXPECT_EQ(normalFace, client_pixel(eraserX + 20, 226));
    EXPECT_EQ(Tool::Pencil, editorState.tool);

    // Pressing on the grid and releasing over Fill chooses Fill.
    press(cell_centre(0, 0).x, cell_centre(0, 0).y);
    release(fillX, buttonY);
    EXPECT_EQ(Tool::Fill, editorState.tool);
    EXPECT_EQ("[ Fill ]", window_text(mainControls.toolLabel));

    // Fill replaces every black pixel of the glyph, wherever it lies.
    editorState.currentColour = static_cast<int>(RGB(0, 0, 255));
    // The click lands on black cell (10, 10), but the far cell (19, 24) changes too. Cell (0, 0),
    // left red by the earlier press, keeps its colour.
    click(cell_centre(10, 10).x, cell_centre(10, 10).y);
    EXPECT_EQ(static_cast<int>(RGB(0, 0, 255)), glyph_pixel(19, 24));
    EXPECT_EQ(static_cast<int>(kRed), glyph_pixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 255), cell_on_screen(19, 24));

    // The eraser paints the transparent value, 0 for the blank font.
    click(eraserX, buttonY);
    EXPECT_EQ(Tool::Eraser, editorState.tool);
    EXPECT_EQ("[ Eraser ]", window_text(mainControls.toolLabel));
    click(cell_centre(0, 0).x, cell_centre(0, 0).y);
    EXPECT_EQ(0, glyph_pixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 0), cell_on_screen(0, 0));

    click(pencilX, buttonY);
    EXPECT_EQ(Tool::Pencil, editorState.tool);
    EXPECT_EQ("[ Pencil ]", window_text(mainControls.toolLabel));
}

// Each value keeps only its low byte: "256" gives 0 and "300px" gives 300, which becomes 44. The
// leading blank in " 128" and the trailing "px" are skipped.
TEST_F(MainWindowTest, SetColorTakesTheThreeFieldsAndKeepsTheirTexts) {
    type_into(mainControls.redField, "256");
    type_into(mainControls.greenField, " 128");
    type_into(mainControls.blueField, "300px");
    click_control(mainControls.setColorButton);
    EXPECT_EQ(static_cast<int>(RGB(0, 128, 44)), editorState.currentColour);
    EXPECT_EQ(RGB(0, 128, 44), client_pixel(270, 186));
    // Set Color does not rewrite the fields: they keep exactly what was typed.
    EXPECT_EQ("256", window_text(mainControls.redField));
    EXPECT_EQ("300px", window_text(mainControls.blueField));

    // The next pencil click paints with the colour that Set Color chose.
    click(cell_centre(2, 2).x, cell_centre(2, 2).y);
    EXPECT_EQ(RGB(0, 128, 44), cell_on_screen(2, 2));
}

TEST_F(MainWindowTest, ChoosingACharacterShowsItsGlyph) {
    // Plants a mark in glyph 98 before it is chosen, so the grid can be seen switching to that
    // glyph.
    editorState.font.glyphs[98][4][4] = static_cast<int>(RGB(0, 255, 0));
    click_control(mainControls.characterList);
    // Down moves the list's selection from 97 to 98, and Return confirms it.
    wt::press_key(VK_DOWN);
    wt::press_key(VK_RETURN);
    wt::run_until_idle();
    EXPECT_EQ(98, editorState.currentGlyph);
    EXPECT_EQ("b", window_text(mainControls.characterList));
    EXPECT_EQ(RGB(0, 255, 0), cell_on_screen(4, 4));

    // Chooses glyph 0, which is blank, so cell (4, 4) goes back to black.
    select_character(0);
    wt::run_until_idle();
    EXPECT_EQ(0, editorState.currentGlyph);
    EXPECT_EQ(0, SendMessageA(mainControls.characterList, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(RGB(0, 0, 0), cell_on_screen(4, 4));
}

TEST_F(MainWindowTest, ScreenshotAfterPaintingMatchesTheReference) {
    // A small red "L" and a blue dot, then the Fill button held down. Press and
    // release are handled one at a time: the layer keeps one invalid rectangle and
    // does not repaint controls that a union of separate requests comes to cover.
    auto paintCell = [this](int x, int y) {
        press(cell_centre(x, y).x, cell_centre(x, y).y);
        release(cell_centre(x, y).x, cell_centre(x, y).y);
    };
    // Paints a vertical stroke of column 4, rows 3 to 9. The two cells that follow add its foot
    // along row 9.
    for (int y = 3; y <= 9; ++y) {
        paintCell(4, y);
    }
    paintCell(5, 9);
    paintCell(6, 9);
    editorState.currentColour = static_cast<int>(RGB(0, 0, 255));
    paintCell(12, 5);
    // Holds the Fill button down during the capture so the reference shows its pressed picture;
    // the release comes only afterwards.
    press(285, 235);
    expect_reference(wt::window_pixels(mainWindow), "main_window_painted");
    release(285, 235);
}

TEST_F(MainWindowTest, TheSwatchOpensTheColourDialogFromItsLastConfirmedColour) {
    // Reads a field of whichever popup is in front, by its control ID.
    auto fieldText = [](int id) { return window_text(GetDlgItem(active_popup(), id)); };
    // The colour dialog's red, green and blue fields have control IDs 301 to 303.
    constexpr int kDialogRed = 301;
    constexpr int kDialogGreen = 302;
    constexpr int kDialogBlue = 303;
    // First opening: black, then 10, 20, 30 confirmed.
    run_with_steps([this] { click(270, 186); },
                   {[&] {
                        // The first opening starts from black.
                        EXPECT_EQ("0", fieldText(kDialogRed));
                        save_screenshot(wt::window_pixels(active_popup()), "colour_dialog");
                        type_over(GetDlgItem(active_popup(), kDialogRed), "10");
                    },
                    [] { type_over(GetDlgItem(active_popup(), kDialogGreen), "20"); },
                    [] { type_over(GetDlgItem(active_popup(), kDialogBlue), "30"); },
                    [] { wt::press_key(VK_RETURN); }});
    EXPECT_EQ(static_cast<int>(RGB(10, 20, 30)), editorState.currentColour);
    EXPECT_EQ(RGB(10, 20, 30), client_pixel(270, 186));
    // Confirming in the dialog leaves the side panel's fields alone: red still reads 255.
    EXPECT_EQ("255", window_text(mainControls.redField));

    // Cancel keeps the colour; Set Color then takes the fields' colour instead.
    run_with_steps([this] { click(270, 186); }, {[] { cancel_dialog(); }});
    EXPECT_EQ(static_cast<int>(RGB(10, 20, 30)), editorState.currentColour);
    // The fields still read 255, 0, 0, so Set Color replaces the colour from the dialog with red.
    click_control(mainControls.setColorButton);
    EXPECT_EQ(static_cast<int>(RGB(255, 0, 0)), editorState.currentColour);

    // The next opening starts from the last confirmed colour, not the current one.
    run_with_steps([this] { click(270, 186); }, {[&] {
                       EXPECT_EQ("10", fieldText(kDialogRed));
                       EXPECT_EQ("20", fieldText(kDialogGreen));
                       EXPECT_EQ("30", fieldText(kDialogBlue));
                       cancel_dialog();
                   }});
    EXPECT_EQ(static_cast<int>(RGB(255, 0, 0)), editorState.currentColour);
    EXPECT_EQ(kRed, client_pixel(270, 186));
}

}  // namespace
}  // namespace editor_testing
