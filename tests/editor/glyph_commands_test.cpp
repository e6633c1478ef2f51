// The editor's keys and the grid's context menu through real input: undo and redo
// of strokes and commands with the save-changes mark, copy and paste between
// glyphs, the glyph operations, paging through glyphs, the file keys, and Escape
// closing the auxiliary windows.
#include <string>

#include "editor_test_support.h"
#include "resource.h"

namespace editor_testing {
namespace {

// COLORREF keeps red in the low byte, so 0x0000FF equals RGB(255, 0, 0). That is why the tests
// compare it both with stored pixels and with screen pixels.
constexpr int kRed = 0x0000FF;

// Starts the editor before each test and adds helpers that drive it through real mouse and key
// input.
class GlyphCommandsTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
    }
    // Glyphs are indexed column first, [x][y]. A negative glyph means the current one.
    int pixel(int x, int y, int glyph = -1) const {
        return editorState.font.glyphs[glyph < 0 ? editorState.currentGlyph : glyph][x][y];
    }
    // A single click in a cell's middle is a one-cell pencil stroke in the current colour.
    void paint_cell(int x, int y) {
        const POINT middle = cell_middle(x, y);
        click(middle.x, middle.y);
    }
    // Holds Ctrl, and Shift if asked, around the key press and lets go in reverse order. It then
    // runs until idle so the command's effects are visible to the next check.
    void control_key(UINT key, bool shift = false) {
        wt::key_down(VK_CONTROL);
        if (shift) {
            wt::key_down(VK_SHIFT);
        }
        wt::press_key(key);
        if (shift) {
            wt::key_up(VK_SHIFT);
        }
        wt::key_up(VK_CONTROL);
        wt::run_until_idle();
    }
    void key(UINT virtualKey) {
        wt::press_key(virtualKey);
        wt::run_until_idle();
    }
    // Opens the context menu over cell (x, y) and clicks its entry `text`.
    void choose_from_menu(int x, int y, const std::string& text);
};

// Entry tops in the menu, as it lays them out: 18 for an entry, 7 for a separator.
int entry_middle(const std::string& text) {
    // The order must match the menu exactly. An empty string stands for a separator, and each
    // label earlier in the list moves the later entries down.
    const char* const entries[] = {"Undo",        "Redo",       "",         "Copy Glyph",
                                   "Paste Glyph", "Clear Glyph", "",        "Flip Horizontally",
                                   "Flip Vertically", "Shift Left", "Shift Right", "Shift Up",
                                   "Shift Down",  "Invert Ink", "",         "Preview..."};
    // Worked example: "Undo" spans from 1 to 19, "Redo" from 19 to 37, and the separator from 37
    // to 44, so "Copy Glyph" starts at 44 and its middle is 53.
    int top = 1;
    for (const char* entry : entries) {
        const int height = entry[0] != '\0' ? 18 : 7;
        if (text == entry) {
            return top + height / 2;
        }
        top += height;
    }
    // An unknown label fails the test and returns 0, which would click the menu's top edge.
    ADD_FAILURE() << "no entry " << text;
    return 0;
}

void GlyphCommandsTest::choose_from_menu(int x, int y, const std::string& text) {
    const POINT middle = cell_middle(x, y);
    wt::mouse_move(mainWindow, middle.x, middle.y);
    // The press carrying the extra argument 1 is the one that opens the glyph context menu over
    // the cell.
    wt::mouse_down(mainWindow, middle.x, middle.y, 1);
    wt::mouse_up(mainWindow, middle.x, middle.y, 1);
    wt::run_until_idle();
    HWND menu = glyph_menu();
    ASSERT_NE(nullptr, menu) << "no context menu";
    const int entryY = entry_middle(text);
    // x 40 is assumed to fall inside every entry's width.
    wt::mouse_move(menu, 40, entryY);
    wt::mouse_down(menu, 40, entryY);
    wt::mouse_up(menu, 40, entryY);
    wt::run_until_idle();
    EXPECT_EQ(nullptr, glyph_menu()) << "the menu closes after a choice";
}

// Draws one stroke from (2, 3) through (3, 3) to (5, 3), then clicks (7, 7) as a second, separate
// stroke.
TEST_F(GlyphCommandsTest, AStrokeIsOneUndoStepAndTheSaveMarkFollows) {
    const POINT a = cell_middle(2, 3);
    const POINT b = cell_middle(5, 3);
    press(a.x, a.y);
    drag_to(cell_middle(3, 3).x, a.y);
    drag_to(b.x, b.y);
    release(b.x, b.y);
    paint_cell(7, 7);
    ASSERT_EQ(kRed, pixel(5, 3));
    ASSERT_TRUE(editorState.changed);

    // The first undo removes only the click. The second removes the whole drag, which shows the
    // three cells were one step.
    control_key('Z');
    EXPECT_EQ(0, pixel(7, 7));
    EXPECT_EQ(kRed, pixel(2, 3));
    // Checks the screen too, so undo must repaint the cell and not just change the data.
    EXPECT_EQ(0u, client_pixel(cell_middle(7, 7).x, cell_middle(7, 7).y)) << "repainted";
    control_key('Z');
    EXPECT_EQ(0, pixel(2, 3));
    EXPECT_EQ(0, pixel(3, 3));
    EXPECT_EQ(0, pixel(5, 3));
    EXPECT_FALSE(editorState.changed) << "back to the document as it started";
    // Redo runs oldest first: Ctrl+Y brings back the drag, then Ctrl+Shift+Z brings back the
    // click.
    control_key('Y');
    EXPECT_EQ(kRed, pixel(3, 3));
    control_key('Z', true);  // Ctrl+Shift+Z redoes too
    EXPECT_EQ(kRed, pixel(7, 7));
    EXPECT_EQ(static_cast<COLORREF>(RGB(255, 0, 0)),
              client_pixel(cell_middle(7, 7).x, cell_middle(7, 7).y));
    EXPECT_TRUE(editorState.changed);
}

TEST_F(GlyphCommandsTest, UndoCoversSetTransparentAndNewAndShowsTheChangedGlyph) {
    paint_cell(1, 1);
    // Confirming the dialog sets the transparent value to the current colour, red.
    run_with_steps([this] { menu_command(ID_EDIT_SET_TRANSPARENT); },
                   {[] { press_button(active_popup(), IDOK); }});
    ASSERT_EQ(kRed, editorState.font.transparent);
    // PageDown moves from glyph 97 to 98 before the undos.
    key(VK_NEXT);  // another glyph is current now
    ASSERT_EQ(98, editorState.currentGlyph);
    control_key('Z');
    EXPECT_EQ(0, editorState.font.transparent);
    control_key('Z');
    // Undoing a stroke in another glyph switches the editor back to that glyph.
    EXPECT_EQ(97, editorState.currentGlyph) << "the undone stroke's glyph is shown";
    EXPECT_EQ(0, pixel(1, 1));

    // New with another size, undone: the old font and the old layout come back.
    paint_cell(4, 4);
    // The popup answered Yes is the one raised by New. The font is then made 40 wide from the
    // width field at (20, 55).
    run_with_steps([this] { menu_command(ID_FILE_NEW); },
                   {[] { press_button(active_popup(), IDYES); }});
    HWND widthField = child_at(newFontWindow, 20, 55);
    run_with_steps([&] {
        type_over(widthField, "40");
        wt::run_until_idle();
        SendMessageA(newFontWindow, WM_COMMAND, 6, 0);
        wt::run_until_idle();
    }, {[] { press_button(active_popup(), IDNO); }});
    ASSERT_EQ(40, editorState.font.width);
    SetFocus(mainWindow);
    control_key('Z');
    EXPECT_EQ(20, editorState.font.width);
    EXPECT_EQ(kRed, pixel(4, 4));
    // Undoing the new font also restores the window width of the 20-wide layout, and repaints the
    // old pixels.
    EXPECT_EQ(350, window_rect(mainWindow).right - window_rect(mainWindow).left);
    EXPECT_EQ(static_cast<COLORREF>(RGB(255, 0, 0)),
              client_pixel(cell_middle(4, 4).x, cell_middle(4, 4).y));
}

TEST_F(GlyphCommandsTest, KeysRunTheGlyphOperationsAsOneStepEach) {
    // An asymmetric mark: cells (0, 0) and (1, 0) and (0, 1).
    paint_cell(0, 0);
    paint_cell(1, 0);
    paint_cell(0, 1);
    struct KeyCase {
        const char* name;
        UINT key;
        bool control;
        // The three cells expected to hold ink after the operation.
        GridCell inked[3];
    };
    // The grid is 20 by 25. Flipping horizontally maps x to 19 - x, so (1, 0) goes to (18, 0), and
    // flipping vertically maps y to 24 - y.
    const KeyCase cases[] = {
        {"flip horizontally", 'H', false, {{19, 0}, {18, 0}, {19, 1}}},
        {"flip vertically", 'V', false, {{0, 24}, {1, 24}, {0, 23}}},
        {"shift right", VK_RIGHT, true, {{1, 0}, {2, 0}, {1, 1}}},
        {"shift down", VK_DOWN, true, {{0, 1}, {1, 1}, {0, 2}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.control) {
            control_key(c.key);
        } else {
            key(c.key);
        }
        // Counting every red cell makes sure no ink was copied or lost, beyond checking the three
        // expected cells.
        int inkCount = 0;
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 25; ++y) {
                inkCount += pixel(x, y) == kRed ? 1 : 0;
            }
        }
        EXPECT_EQ(3, inkCount);
        for (const GridCell& cell : c.inked) {
            EXPECT_EQ(kRed, pixel(cell.x, cell.y));
            const POINT middle = cell_middle(cell.x, cell.y);
            EXPECT_EQ(static_cast<COLORREF>(kRed), client_pixel(middle.x, middle.y));
        }
        // Each case is undone, and (1, 0) red with (1, 1) empty confirms the original mark is back
        // before the next case.
        control_key('Z');
        EXPECT_EQ(kRed, pixel(1, 0));
        EXPECT_EQ(0, pixel(1, 1));
    }
    // Shifting left loses the column at the edge; undo brings it back.
    control_key(VK_LEFT);
    EXPECT_EQ(kRed, pixel(0, 0));
    EXPECT_EQ(0, pixel(0, 1));
    control_key('Z');
    key(VK_DELETE);
    EXPECT_EQ(0, pixel(0, 0));
    key('I');  // invert: the cleared glyph takes the current colour everywhere
    EXPECT_EQ(kRed, pixel(10, 10));
    // Two undos, of the invert and then of the Delete, bring the original mark back.
    control_key('Z');
    control_key('Z');
    EXPECT_EQ(kRed, pixel(0, 1));
}

// Copies from glyph 97, pastes into 99 and pages back to the empty glyph 98.
TEST_F(GlyphCommandsTest, CopyAndPasteAGlyphAndPageThroughGlyphs) {
    paint_cell(3, 4);
    control_key('C');
    key(VK_NEXT);
    key(VK_NEXT);
    ASSERT_EQ(99, editorState.currentGlyph);
    // The character list's selected index follows paging. Here index 99 matches glyph 99.
    EXPECT_EQ(99, static_cast<int>(SendMessageA(mainControls.characterList, CB_GETCURSEL, 0, 0)));
    control_key('V');
    EXPECT_EQ(kRed, pixel(3, 4));
    const POINT middle = cell_middle(3, 4);
    EXPECT_EQ(static_cast<COLORREF>(kRed), client_pixel(middle.x, middle.y));
    key(VK_PRIOR);
    EXPECT_EQ(98, editorState.currentGlyph);
    EXPECT_EQ(0, pixel(3, 4));
    // Paging stops at the ends of the list.
    select_character(126);
    key(VK_NEXT);
    EXPECT_EQ(126, editorState.currentGlyph);
}

TEST_F(GlyphCommandsTest, TheContextMenuRunsTheOperations) {
    paint_cell(0, 0);
    choose_from_menu(5, 5, "Flip Horizontally");
    EXPECT_EQ(kRed, pixel(19, 0));
    EXPECT_EQ(0, pixel(0, 0));
    choose_from_menu(5, 5, "Undo");
    EXPECT_EQ(kRed, pixel(0, 0));
    choose_from_menu(5, 5, "Copy Glyph");
    select_character(65);
    // Glyph 65 receives the copy of glyph 97, whose flip was undone, so cell (0, 0) is red again.
    choose_from_menu(5, 5, "Paste Glyph");
    EXPECT_EQ(kRed, pixel(0, 0));
    choose_from_menu(5, 5, "Clear Glyph");
    EXPECT_EQ(0, pixel(0, 0));

    // The menu as it shows, for looking at; Escape closes it without a command.
    const POINT middle = cell_middle(5, 5);
    wt::mouse_down(mainWindow, middle.x, middle.y, 1);
    wt::mouse_up(mainWindow, middle.x, middle.y, 1);
    wt::run_until_idle();
    ASSERT_NE(nullptr, glyph_menu());
    // Hovering an entry highlights it for the screenshot.
    wt::mouse_move(glyph_menu(), 40, entry_middle("Shift Left"));
    wt::run_until_idle();
    const RECT outer = window_rect(mainWindow);
    const RECT menu = window_rect(glyph_menu());
    // The capture covers the union of the window and the menu, because the menu can reach past the
    // window's edges.
    save_screenshot(wt::screen_pixels(RECT{outer.left, outer.top, std::max(outer.right, menu.right),
                                           std::max(outer.bottom, menu.bottom)}),
                    "context_menu");
    key(VK_ESCAPE);
    EXPECT_EQ(nullptr, glyph_menu());
    // Escape ran no entry, so the cleared glyph stays cleared.
    EXPECT_EQ(0, pixel(0, 0));
    // A right click off the grid opens nothing.
    wt::mouse_down(mainWindow, 300, 300, 1);
    wt::mouse_up(mainWindow, 300, 300, 1);
    wt::run_until_idle();
    EXPECT_EQ(nullptr, glyph_menu());
}

TEST_F(GlyphCommandsTest, FileKeysRunTheirCommands) {
    paint_cell(2, 2);
    // Ctrl+S on an untitled font asks for a name, as Save does; the key also works
    // from a colour field.
    SetFocus(mainControls.redField);
    // Ctrl+S on an untitled font brings up a dialog. Cancelling it keeps the name "Untitled.qkf".
    run_with_steps([this] { control_key('S'); }, {[] { cancel_dialog(); }});
    EXPECT_STREQ("Untitled.qkf", editorState.fileName);
    const std::string path = temp_path("keys.qkf");
    // Ctrl+Shift+S saves under a chosen path, takes that name and clears the changed mark.
    run_with_steps([this] { control_key('S', true); }, {[path] { answer_file_dialog(path); }});
    EXPECT_EQ(path, editorState.fileName);
    EXPECT_FALSE(editorState.changed);
    // Answering No leaves the new-font window hidden.
    run_with_steps([this] { control_key('N'); }, {[] { press_button(active_popup(), IDNO); }});
    EXPECT_FALSE(IsWindowVisible(newFontWindow));
    // Cancelling Open keeps the current file name.
    run_with_steps([this] { control_key('O'); }, {[] { cancel_dialog(); }});
    EXPECT_EQ(path, editorState.fileName);
}

TEST_F(GlyphCommandsTest, EscapeClosesTheAuxiliaryWindowsAsTheirCloseBoxDoes) {
    // Each window is shown directly, and Escape must hide it.
    for (HWND window : {aboutWindow, newFontWindow, optionsWindow, convertWindow}) {
        SCOPED_TRACE(window_text(window));
        ShowWindow(window, SW_SHOW);
        wt::run_until_idle();
        ASSERT_TRUE(IsWindowVisible(window));
        key(VK_ESCAPE);
        EXPECT_FALSE(IsWindowVisible(window));
    }
    // Also with the focus in one of the window's fields.
    ShowWindow(newFontWindow, SW_SHOW);
    SetFocus(child_at(newFontWindow, 20, 55));
    wt::run_until_idle();
    key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(newFontWindow));
    // Escape hides the window but does not destroy it, so it can be shown again later.
    EXPECT_TRUE(IsWindow(newFontWindow));
}

}  // namespace
}  // namespace editor_testing
