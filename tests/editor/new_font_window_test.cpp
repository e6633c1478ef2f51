// New: the confirmation, the New-font window's fields and Create, with the
// refusal of invalid sizes and the new layout of the main window.
#include <string>

#include "editor_test_support.h"
#include "resource.h"

namespace editor_testing {
namespace {

// Finds the width and height fields by where they lie in the New-font window, and Create by its
// ID, 6. SetUp fails at once if either field is missing or both points find the same control.
class NewFontTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
        widthField_ = child_at(newFontWindow, 20, 50);
        heightField_ = child_at(newFontWindow, 20, 105);
        createButton_ = GetDlgItem(newFontWindow, 6);
        ASSERT_NE(nullptr, widthField_);
        ASSERT_NE(nullptr, heightField_);
        ASSERT_NE(widthField_, heightField_);
        ASSERT_NE(nullptr, createButton_);
    }
    // File > New, answered Yes in the confirmation box.
    void confirm_new() {
        run_with_steps([this] { menu_command(ID_FILE_NEW); },
                       {expect_box_and_press(
                           "New Font", "Are you sure you wish to create a new Font?", IDYES)});
    }
    // The steps answer whatever modal loop the click starts, such as the "Invalid Input" box.
    void click_create(std::vector<Step> steps = {}) {
        RECT client{};
        GetClientRect(createButton_, &client);
        run_with_steps(
            [&] {
                wt::mouse_move(createButton_, client.right / 2, client.bottom / 2);
                wt::click(createButton_, client.right / 2, client.bottom / 2);
            },
            std::move(steps));
    }
    // Drains the queue after each field, so each edit is handled before the next one begins.
    void enter_sizes(const std::string& width, const std::string& height) {
        type_over(widthField_, width);
        wt::run_until_idle();
        type_over(heightField_, height);
        wt::run_until_idle();
    }

    HWND widthField_ = nullptr;
    HWND heightField_ = nullptr;
    HWND createButton_ = nullptr;
};

TEST_F(NewFontTest, NoChangesNothingAndYesOnlyShowsTheWindow) {
    // Paints cell (0, 0) with the starting colour. 0xFF as an int is RGB(255, 0, 0), which shows
    // that later steps keep the glyph.
    click(15, 25);
    run_with_steps(
        [this] { menu_command(ID_FILE_NEW); },
        {[] { save_screenshot(wt::window_pixels(active_popup()), "new_font_box"); },
         expect_box_and_press("New Font", "Are you sure you wish to create a new Font?", IDNO)});
    // No leaves the window hidden and the painted pixel in place.
    EXPECT_FALSE(IsWindowVisible(newFontWindow));
    EXPECT_EQ(0xFF, editorState.font.glyphs[97][0][0]);

    // Yes only shows the window; the font is unchanged until Create. The fields start at 20 and
    // 25.
    confirm_new();
    EXPECT_TRUE(IsWindowVisible(newFontWindow));
    EXPECT_EQ(0xFF, editorState.font.glyphs[97][0][0]);
    EXPECT_EQ("20", window_text(widthField_));
    EXPECT_EQ("25", window_text(heightField_));
    save_screenshot(wt::window_pixels(newFontWindow), "new_font_window");
    // Both windows stay usable: the main window still paints while it is shown.
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
    // Where the New-font window lies over the grid, the user brings the main window
    // forward first (windows cascade, so it depends on how many were made before).
    SetForegroundWindow(mainWindow);
    wt::run_until_idle();
    // (25, 25) is the centre of cell (1, 0).
    click(25, 25);
    EXPECT_EQ(0xFF, editorState.font.glyphs[97][1][0]);

    // Closing hides the window and keeps what was typed.
    enter_sizes("33", "34");
    // Closing hides the window without creating a font, and the typed "33" and "34" are still
    // there on the next New.
    wt::close_box(newFontWindow);
    wt::run_until_idle();
    EXPECT_FALSE(IsWindowVisible(newFontWindow));
    EXPECT_EQ(20, editorState.font.width);
    confirm_new();
    EXPECT_EQ("33", window_text(widthField_));
    EXPECT_EQ("34", window_text(heightField_));
}

TEST_F(NewFontTest, InvalidSizesAreRefusedAndChangeNothing) {
    confirm_new();
    // 19 and 41 lie just outside the sizes accepted elsewhere in these tests (20 to 40). Zero,
    // negative, empty, non-numeric and overflowing text are refused too.
    const std::pair<const char*, const char*> cases[] = {
        {"19", "25"}, {"20", "41"},  {"0", "30"},           {"-20", "30"},
        {"", "30"},   {"30", "abc"}, {"99999999999", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " x " + c.second);
        enter_sizes(c.first, c.second);
        // Each refusal shows "Invalid Input" and leaves the window shown, its fields as typed and
        // the font at 20 x 25.
        click_create({expect_box_and_press("Invalid Input", "Invalid Width/Height", IDOK)});
        EXPECT_TRUE(IsWindowVisible(newFontWindow));
        EXPECT_EQ(c.first, window_text(widthField_));
        EXPECT_EQ(c.second, window_text(heightField_));
        EXPECT_EQ(20, editorState.font.width);
        EXPECT_EQ(25, editorState.font.height);
    }
}

TEST_F(NewFontTest, Forty_by_FortyGrowsTheWindowAndMovesTheSidePanel) {
    const std::string saved = temp_path("before.qkf");
    write_test_font(saved, 20, 25);
    // Names a document first, so that Create can be seen resetting the name to Untitled.qkf.
    prepare_document(saved.c_str());  // a titled document, to see the name reset
    // Create keeps the chosen glyph.
    editorState.currentGlyph = 98;
    const RECT before = window_rect(mainWindow);
    confirm_new();
    enter_sizes("40", "40");
    click_create();

    EXPECT_FALSE(IsWindowVisible(newFontWindow));
    EXPECT_EQ(40, editorState.font.width);
    EXPECT_EQ(40, editorState.font.height);
    EXPECT_EQ(0, editorState.font.transparent);
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);
    EXPECT_EQ("qkFont Editor - Untitled.qkf", window_text(mainWindow));
    EXPECT_EQ(98, editorState.currentGlyph);

    const RECT after = window_rect(mainWindow);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    // Each extra cell adds 10 pixels. Twenty more columns give 350 + 200 = 550 wide, and fifteen
    // more rows give 350 + 150 = 500 tall.
    EXPECT_EQ(550, after.right - after.left);
    EXPECT_EQ(500, after.bottom - after.top);
    const MainWindowControls& c = mainControls;
    struct Place {
        HWND control;
        RECT place;
    };
    // The side panel moves to x 415, and the web address line moves down to y 423.
    const Place places[] = {
        {c.redField, {415, 25, 515, 50}},         {c.redLabel, {415, 5, 465, 18}},
        {c.greenLabel, {415, 50, 465, 63}},       {c.greenField, {415, 75, 515, 100}},
        {c.blueLabel, {415, 100, 465, 113}},      {c.blueField, {415, 118, 515, 143}},
        {c.setColorButton, {415, 151, 515, 176}}, {c.toolLabel, {420, 255, 480, 280}},
        {c.webAddressLine, {10, 423, 210, 448}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(window_text(p.control));
        const RECT r = child_rect(p.control);
        EXPECT_EQ(p.place.left, r.left);
        EXPECT_EQ(p.place.top, r.top);
        EXPECT_EQ(p.place.right, r.right);
        EXPECT_EQ(p.place.bottom, r.bottom);
    }
    const RECT list = child_rect(c.characterList);
    EXPECT_EQ(415, list.left);
    EXPECT_EQ(250, list.right - list.left);

    // Swatch and tool buttons are painted from x 420, the grid to cell (39, 39).
    const wt::Image client = wt::client_pixels(mainWindow);
    // The swatch is now sampled at x 470 rather than 270, and x 418 is still margin. (405, 415) is
    // the centre of the new last cell, (39, 39).
    EXPECT_EQ(RGB(255, 0, 0), client.at(470, 186));
    EXPECT_EQ(RGB(192, 192, 192), client.at(418, 186));
    EXPECT_EQ(0u, client.at(405, 415));
    save_screenshot(wt::window_pixels(mainWindow), "main_window_40x40");
    // The new cells take paint.
    click(405, 415);
    EXPECT_EQ(0xFF, editorState.font.glyphs[98][39][39]);
}

TEST_F(NewFontTest, LeadingBlanksSignsAndTrailingTextReadAsTheirNumber) {
    confirm_new();
    // " +30px" reads as 30 and "30.9" as 30. The window becomes 350 + 10 × 10 = 450 wide.
    enter_sizes(" +30px", "30.9");
    click_create();
    EXPECT_EQ(30, editorState.font.width);
    EXPECT_EQ(30, editorState.font.height);
    EXPECT_EQ(450, window_rect(mainWindow).right - window_rect(mainWindow).left);
}

}  // namespace
}  // namespace editor_testing
