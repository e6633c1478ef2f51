// Font conversion through the real font dialog: the glyphs equal what `qkf convert`
// draws for the same face, em size and colour (fonts larger than the 200-pixel square
// included), glyph 0 black and glyph 127 untouched, the character list in the chosen
// font; the colour taken at "Create"; cancelling, "Create" with no font, when
// replaced fonts are released, and a large font's grid shown whole after "Create".
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_control_ids.h"
#include "editor_test_support.h"
#include "qkfont.h"
#include "resource.h"
#include "run_process.h"

namespace editor_testing {
namespace {

// press_create looks up the Convert window's Create button by this control id; if the id finds
// nothing, the ASSERT_NE there fails before any click.
constexpr int kCreateButtonId = 1;
// mark_glyph writes kMarker + x * 256 + y, so each pixel gets its own value; for example, pixel
// (2, 3) holds kMarker + 515. expect_marked can then tell that conversion left glyph 127
// untouched.
constexpr int kMarker = 0x00C0FFEE;
// The glyph code of 'A', used to compare what two different fonts drew into the same glyph.
constexpr int kCapitalA = 'A';

// Glyphs are indexed [code][x][y], so one x column is a contiguous run of height ints; it is
// copied out, so the vector keeps the old pixels after a later conversion overwrites the glyph.
std::vector<int> column(int code, int x) {
    int* const pixels = editorState.font.glyphs[code][x];
    return std::vector<int>(pixels, pixels + editorState.font.height);
}

// One answer of the font dialog: the family typed into the name field, the size
// typed into the size field, and a colour clicked in the effects list (-1: keep).
struct FontAnswer {
    // Typed into the name field, which has the focus when the first step runs; the second step
    // reads it back to check it landed there.
    const char* family;
    const char* points;
    // The row in the dropped colour list, counted from 0.
    int colourIndex;
};

// While a step runs, the font dialog is the active popup, so this finds that dialog's controls by
// id.
HWND dialog_item(int id) {
    return GetDlgItem(active_popup(), id);
}

// A mouse-down and mouse-up at the same client point, which together make one click.
void queue_click(HWND window, int x, int y) {
    wt::mouse_down(window, x, y);
    wt::mouse_up(window, x, y);
}

// Builds the steps that run_with_steps plays in order while the dialog is open. The colour pick is
// split in two steps: the combo is clicked open in one, and the next step asserts it is dropped
// before clicking a row. The last step saves a screenshot only when a name is given, then presses
// OK.
std::vector<Step> answer_font_dialog(const FontAnswer& answer, const std::string& screenshot) {
    std::vector<Step> steps;
    steps.push_back([answer] { wt::type_text(answer.family); });
    steps.push_back([answer] {
        EXPECT_EQ(answer.family, window_text(dialog_item(dialog_ids::kFontNameId)));
        HWND size = dialog_item(dialog_ids::kSizeNameId);
        SetFocus(size);
        // Selecting the whole size field makes the typed points replace the preset size instead of
        // adding to it.
        SendMessageA(size, EM_SETSEL, 0, -1);
        wt::type_text(answer.points);
    });
    if (answer.colourIndex >= 0) {
        steps.push_back([] { queue_click(dialog_item(dialog_ids::kColourComboId), 6, 6); });
        steps.push_back([answer] {
            HWND combo = dialog_item(dialog_ids::kColourComboId);
            ASSERT_NE(FALSE, SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
            RECT dropped{};
            SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
            const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
            // Aims at the middle of the chosen row. With a row height of 16 and index 11, the
            // point is top + 1 + 176 + 8 = top + 185, with x 20 pixels in from the list's left
            // edge.
            const POINT at{dropped.left + 20, dropped.top + 1 + answer.colourIndex * row + row / 2};
            wt::mouse_move_screen(at);
            wt::mouse_down_screen(at);
            wt::mouse_up_screen(at);
        });
    }
    steps.push_back([screenshot] {
        if (!screenshot.empty()) {
            save_screenshot(wt::window_pixels(active_popup()), screenshot);
        }
        queue_click(dialog_item(IDOK), 6, 6);
    });
    return steps;
}

class FontConversionTest : public EditorTest {
  protected:
    // Opens Convert Font from the menu and answers the dialog; the optional name is the screenshot
    // of the filled-in dialog.
    void choose_font(const FontAnswer& answer, const std::string& screenshot = "") {
        run_with_steps([this] { menu_command(ID_EDIT_CONVERT_FONT); },
                       answer_font_dialog(answer, screenshot));
    }
    void cancel_font_dialog() {
        run_with_steps([this] { menu_command(ID_EDIT_CONVERT_FONT); }, {[] { cancel_dialog(); }});
    }
    void press_create() {
        HWND button = GetDlgItem(convertWindow, kCreateButtonId);
        ASSERT_NE(nullptr, button);
        // After a dialog the main window is on top; the user brings the Convert
        // window forward before clicking into it.
        SetForegroundWindow(convertWindow);
        // Letting the activation settle before moving the mouse means the click lands on an active
        // Convert window.
        wt::run_until_idle();
        wt::mouse_move(button, 10, 10);
        wt::click(button, 10, 10);
    }
    // WM_GETFONT gives the control's font handle, or null while the control uses its default font.
    static HFONT font_of(HWND control) {
        return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    }
    // GetObjectA returns 0 once the handle no longer names a font, so this reports whether the
    // editor has deleted it.
    static bool font_alive(HFONT font) {
        LOGFONTA description{};
        return GetObjectA(font, sizeof description, &description) != 0;
    }
    static void mark_glyph(int code) {
        for (int x = 0; x < editorState.font.width; ++x) {
            for (int y = 0; y < editorState.font.height; ++y) {
                editorState.font.glyphs[code][x][y] = kMarker + x * 256 + y;
            }
        }
    }

    // The font `qkf convert` makes with the same face, glyph size, em and colour; the
    // font dialog asks for the platform's default quality, which is antialiased.
    void run_qkf_convert(const std::string& family, int emPixels, COLORREF colour,
                         qkFont* converted) {
        const std::string output = temp_path("reference.qkf");
        // Six hex digits plus the terminator. The digits go in red, green, blue order, so RGB(0,
        // 255, 255) prints as "00FFFF".
        char colourText[7];
        std::snprintf(colourText, sizeof colourText, "%02X%02X%02X", GetRValue(colour),
                      GetGValue(colour), GetBValue(colour));
        // Width and height come from the editor's font, so the reference has the same grid as the
        // glyphs it is compared with.
        const auto convertedRun = testsupport::run_process(
            {QKF_TOOL, "convert", family, "-o", output, "-W",
             std::to_string(editorState.font.width), "-H", std::to_string(editorState.font.height),
             "-s", std::to_string(emPixels), "-c", colourText, "-a"});
        ASSERT_EQ(0, convertedRun.exitCode) << testsupport::describe(convertedRun);
        // The reference is cleared before read_font fills it; the caller releases it with
        // free_font.
        zero(converted);
        read_font(converted, output.c_str());
        ASSERT_EQ(editorState.font.width, converted->width);
        ASSERT_EQ(editorState.font.height, converted->height);
    }

    // Compares glyphs first through last, inclusive, pixel by pixel. It also counts the editor's
    // nonzero pixels, so an all-black result cannot pass just by matching an equally blank
    // reference.
    void expect_glyphs_equal(const qkFont& expected, int first, int last) {
        int mismatches = 0;
        int inked = 0;
        for (int code = first; code <= last; ++code) {
            for (int x = 0; x < expected.width; ++x) {
                for (int y = 0; y < expected.height; ++y) {
                    const int actual = editorState.font.glyphs[code][x][y];
                    inked += actual != 0 ? 1 : 0;
                    // The count rises only on a difference, and post-increment reports the first
                    // five mismatches while the total keeps counting.
                    if (actual != expected.glyphs[code][x][y] && mismatches++ < 5) {
                        ADD_FAILURE() << "code " << code << " pixel (" << x << ", " << y
                                      << "): editor " << std::hex << actual << ", qkf convert "
                                      << expected.glyphs[code][x][y];
                    }
                }
            }
        }
        EXPECT_EQ(0, mismatches);
        EXPECT_GT(inked, 1000) << "nothing was drawn";
    }

    void expect_black(int code) {
        for (int x = 0; x < editorState.font.width; ++x) {
            for (int y = 0; y < editorState.font.height; ++y) {
                ASSERT_EQ(0, editorState.font.glyphs[code][x][y]) << x << ", " << y;
            }
        }
    }

    void expect_marked(int code) {
        for (int x = 0; x < editorState.font.width; ++x) {
            for (int y = 0; y < editorState.font.height; ++y) {
                ASSERT_EQ(kMarker + x * 256 + y, editorState.font.glyphs[code][x][y])
                    << x << ", " << y;
            }
        }
    }
};

struct ConversionCase {
    const char* name;
    FontAnswer answer;
    // Points × 96 / 72, rounded: 20 points gives 26.67, so 27; 16 gives 21.33, so 21; 72 gives 96.
    int emPixels;  // the dialog's points at 96 dots per inch
    COLORREF colour;
};

class FontConversionMatch : public FontConversionTest {
  protected:
    // Glyph 127 is marked beforehand, so after Create the check shows conversion filled only 1 to
    // 126, blacked out 0, and left 127 alone. The remaining checks follow what the user sees: the
    // dialog, then the Convert window in the chosen face, then Create.
    void convert_and_compare(const ConversionCase& c, bool screenshots) {
        SCOPED_TRACE(c.name);
        mark_glyph(127);
        choose_font(c.answer, screenshots ? "font_dialog" : "");
        // The colour is taken at once, before "Create".
        EXPECT_EQ(static_cast<int>(c.colour), editorState.currentColour);
        ASSERT_NE(nullptr, conversionFont);
        EXPECT_TRUE(IsWindowVisible(convertWindow));
        HWND faceBox = face_name_box();
        EXPECT_EQ(c.answer.family, window_text(faceBox));
        EXPECT_EQ(conversionFont, font_of(faceBox));
        if (screenshots) {
            expect_reference(wt::window_pixels(convertWindow), "convert_window");
        }

        press_create();
        EXPECT_FALSE(IsWindowVisible(convertWindow));
        EXPECT_EQ(97, editorState.currentGlyph);
        EXPECT_EQ(97, SendMessageA(character_list(), CB_GETCURSEL, 0, 0));
        EXPECT_EQ(conversionFont, font_of(character_list()));
        expect_black(0);
        expect_marked(127);
        qkFont reference;
        run_qkf_convert(c.answer.family, c.emPixels, c.colour, &reference);
        expect_glyphs_equal(reference, 1, 126);
        free_font(&reference);
    }
};

TEST_F(FontConversionMatch, GlyphsEqualWhatQkfConvertDrawsForTheSameFontSizeAndColour) {
    start();
    const ConversionCase cases[] = {
        {"Liberation Sans 20 yellow", {"Liberation Sans", "20", 11}, 27, RGB(255, 255, 0)},
        {"DejaVu Sans 16 aqua", {"DejaVu Sans", "16", 14}, 21, RGB(0, 255, 255)},
    };
    // Only the first case takes screenshots and compares the Convert window with its reference.
    bool first = true;
    for (const ConversionCase& c : cases) {
        convert_and_compare(c, first);
        first = false;
    }
    // The grid shows the converted glyph 97 once the repaint has run.
    wt::run_until_idle();
    // Looks for a pixel of 'a' in the exact full colour, because antialiased edges hold blends.
    // After both cases, glyph 97 holds the aqua conversion.
    int inkedX = -1;
    int inkedY = -1;
    for (int x = 0; x < editorState.font.width && inkedX < 0; ++x) {
        for (int y = 0; y < editorState.font.height && inkedX < 0; ++y) {
            if (editorState.font.glyphs[97][x][y] == RGB(0, 255, 255)) {
                inkedX = x;
                inkedY = y;
            }
        }
    }
    ASSERT_GE(inkedX, 0) << "'a' has no pixel in the full colour";
    // Cell (x, y) is drawn from client (15 + 10x, 25 + 10y); for example, pixel (3, 7) is read at
    // (45, 95).
    EXPECT_EQ(RGB(0, 255, 255), client_pixel(15 + 10 * inkedX, 25 + 10 * inkedY));
    EXPECT_EQ(0u, client_pixel(15, 25));
}

TEST_F(FontConversionMatch, GlyphsLargerThanTheDrawingSquareConvertExactly) {
    const std::string path = temp_path("large.qkf");
    // A 250 by 240 glyph grid with a 96-pixel em tests glyphs larger than the drawing square.
    write_test_font(path, 250, 240);
    start(path.c_str());
    convert_and_compare(
        {"DejaVu Sans 72 on 250 x 240", {"DejaVu Sans", "72", 12}, 96, RGB(0, 0, 255)}, false);
}

TEST_F(FontConversionTest, ACancelledDialogChangesNothing) {
    start();
    cancel_font_dialog();
    EXPECT_EQ(nullptr, conversionFont);
    EXPECT_FALSE(IsWindowVisible(convertWindow));
    // 0x000000FF is the colour the editor starts with, and nothing may replace it on cancel.
    EXPECT_EQ(0x000000FF, editorState.currentColour);
    EXPECT_EQ("Font Name", window_text(face_name_box()));
}

TEST_F(FontConversionTest, CreateAfterACancelledSecondDialogUsesTheDefaultFont) {
    start();
    // colourIndex -1 leaves the dialog's colour alone, so the current colour stays the preset one.
    choose_font({"DejaVu Sans", "20", -1});
    EXPECT_EQ(0x000000FF, editorState.currentColour) << "the preset colour comes back";
    const HFONT first = conversionFont;
    press_create();
    // 'A' as the first font drew it, kept to show the later Create used a different font.
    const std::vector<int> firstA = column(kCapitalA, 5);

    // A second choice: the face box shows it, the list keeps the first font alive.
    choose_font({"Liberation Sans", "12", -1});
    const HFONT second = conversionFont;
    ASSERT_NE(first, second);
    EXPECT_EQ("Liberation Sans", window_text(face_name_box()));
    EXPECT_EQ(first, font_of(character_list()));
    EXPECT_TRUE(font_alive(first));

    // Cancelled while the window is shown: the window and its face name stay.
    cancel_font_dialog();
    // Cancelling clears the chosen font but leaves the window open, so the next Create has no font
    // to use.
    EXPECT_EQ(nullptr, conversionFont);
    EXPECT_TRUE(IsWindowVisible(convertWindow));
    EXPECT_EQ("Liberation Sans", window_text(face_name_box()));
    EXPECT_TRUE(font_alive(second)) << "the face box still shows its name in it";

    press_create();
    EXPECT_FALSE(IsWindowVisible(convertWindow));
    // With no chosen font, the list goes back to its default font, and the first font, now used by
    // no control, is deleted.
    EXPECT_EQ(nullptr, font_of(character_list()));
    EXPECT_FALSE(font_alive(first)) << "no control uses the first font any more";
    EXPECT_TRUE(font_alive(second));
    expect_black(0);
    // The default font drew 'A' differently from DejaVu Sans at 20 points.
    EXPECT_NE(firstA, column(kCapitalA, 5));
    int inked = 0;
    for (int x = 0; x < editorState.font.width; ++x) {
        for (int y = 0; y < editorState.font.height; ++y) {
            inked += editorState.font.glyphs[kCapitalA][x][y] != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 10) << "the default font drew the character";
}

// True on the first pixel exactly equal to colour; a blended edge pixel does not count.
bool glyph_has(int code, COLORREF colour) {
    for (int x = 0; x < editorState.font.width; ++x) {
        for (int y = 0; y < editorState.font.height; ++y) {
            if (editorState.font.glyphs[code][x][y] == static_cast<int>(colour)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(FontConversionTest, CreateDrawsInTheColourSetAfterTheDialog) {
    start();
    choose_font({"DejaVu Sans", "20", 11});
    EXPECT_EQ(static_cast<int>(RGB(255, 255, 0)), editorState.currentColour);
    // The colour is set through the main window's Set Color button, as the user would after
    // closing the dialog.
    SetForegroundWindow(mainWindow);
    SendMessageA(mainControls.redField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
    SendMessageA(mainControls.greenField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("255"));
    SendMessageA(mainControls.blueField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
    // A BN_CLICKED notification from the Set Color button applies the three typed fields.
    SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(kSetColorId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(mainControls.setColorButton));
    press_create();
    // Create draws in the colour current when it is pressed, green here, not the yellow chosen in
    // the dialog.
    EXPECT_TRUE(glyph_has(kCapitalA, RGB(0, 255, 0)));
    EXPECT_FALSE(glyph_has(kCapitalA, RGB(255, 255, 0)));
}

TEST_F(FontConversionTest, ALargeFontShowsTheConvertedGlyphInItsFarCorner) {
    // At 10-pixel cells the grid of a 120 x 90 font would reach beyond x 1024 and
    // y 768; the cells shrink so the window fits the screen.
    const std::string path = temp_path("large.qkf");
    write_test_font(path, 120, 90);
    start(path.c_str());
    choose_font({"DejaVu Sans", "20", -1});
    press_create();
    ASSERT_EQ(97, editorState.currentGlyph);
    const wt::Image client = wt::client_pixels(mainWindow);
    // The far corner, a cell near it, and the two other edge corners away from the origin.
    for (const POINT cell : {POINT{115, 85}, POINT{119, 89}, POINT{119, 0}, POINT{0, 89}}) {
        SCOPED_TRACE(std::to_string(cell.x) + ", " + std::to_string(cell.y));
        const int pixel = editorState.font.glyphs[97][cell.x][cell.y];
        // A pixel still equal to 97 * 0x010203, the old glyph's value, would mean the conversion
        // did not reach this cell.
        EXPECT_NE(97 * 0x010203, pixel) << "the converted glyph differs from the old one";
        // cell_middle applies the shrunk cell size, so the pixel read is inside the cell whatever
        // its size.
        const POINT middle = cell_middle(cell.x, cell.y);
        EXPECT_EQ(static_cast<COLORREF>(pixel), client.at(middle.x, middle.y));
    }
}

}  // namespace
}  // namespace editor_testing
