// Bitmap import through the real open dialog and message boxes: a picture of the
// glyph's size taken over as it is, other sizes only after Yes (enlarged by repeating
// pixels, shrunk by ANDing the dropped ones), and files that are not bitmaps refused
// with the glyph unchanged.
#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "dialog_control_ids.h"
#include "editor_test_support.h"
#include "resource.h"

namespace editor_testing {
namespace {

constexpr const char* kResizeText = "Image not same size would you like to resize?";

using Glyph = std::vector<std::vector<int>>;

Glyph glyph_copy(int code) {
    const qkFont& font = editorState.font;
    Glyph copy(static_cast<std::size_t>(font.width));
    for (int x = 0; x < font.width; ++x) {
        copy[static_cast<std::size_t>(x)].assign(font.glyphs[code][x],
                                                 font.glyphs[code][x] + font.height);
    }
    return copy;
}

Glyph glyph_of(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    Glyph glyph(static_cast<std::size_t>(width),
                std::vector<int>(static_cast<std::size_t>(height)));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            glyph[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                static_cast<int>(pixel(x, y));
        }
    }
    return glyph;
}

COLORREF plain_green(int, int) {
    return RGB(10, 200, 30);
}

COLORREF gradient(int x, int y) {
    return RGB(x * 12, y * 10, 255 - x - y);
}

class BitmapImportTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
        // Marked neighbours show that only the current glyph changes.
        for (int code : {96, 98}) {
            for (int x = 0; x < 20; ++x) {
                for (int y = 0; y < 25; ++y) {
                    editorState.font.glyphs[code][x][y] = code * 0x010101;
                }
            }
        }
        editorState.font.transparent = 0x00445566;
    }

    std::string write_picture(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = temp_path(name);
        write_bytes(path, bytes);
        return path;
    }

    // Insert Bitmap with `path` chosen, then `more` steps for the boxes that follow.
    void insert(const std::string& path, std::vector<Step> more = {}) {
        std::vector<Step> steps{[path] {
            EXPECT_EQ("Open Bitmap", window_text(active_popup()));
            // The dialog opens on the second filter, every file.
            HWND types = GetDlgItem(active_popup(), dialog_ids::kFileTypeId);
            EXPECT_EQ(1, SendMessageA(types, CB_GETCURSEL, 0, 0));
            EXPECT_EQ(2, SendMessageA(types, CB_GETCOUNT, 0, 0));
            EXPECT_TRUE(IsWindowEnabled(mainWindow)) << "the dialog has no owner";
            answer_file_dialog(path);
        }};
        steps.insert(steps.end(), more.begin(), more.end());
        run_with_steps([this] { menu_command(ID_EDIT_INSERT_BITMAP); }, steps);
    }

    void expect_neighbours_and_transparent_unchanged() {
        for (int code : {96, 98}) {
            EXPECT_EQ(glyph_of(20, 25, [code](int, int) { return code * 0x010101; }),
                      glyph_copy(code));
        }
        EXPECT_EQ(0x00445566, editorState.font.transparent);
    }
};

TEST_F(BitmapImportTest, APictureOfTheGlyphSizeIsTakenOverWithoutAQuestion) {
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const std::string path =
            write_picture(topDown ? "top.bmp" : "bottom.bmp", bmp_24bit(20, 25, gradient, topDown));
        insert(path);  // a question would find no step and fail
        EXPECT_EQ(glyph_of(20, 25, gradient), glyph_copy(97));
        expect_neighbours_and_transparent_unchanged();
        // The grid shows the picture: cell (3, 4) at its centre.
        wt::run_until_idle();
        EXPECT_EQ(gradient(3, 4), client_pixel(15 + 30, 25 + 40));
        // A plain colour so the second run shows a change.
        editorState.font.glyphs[97][3][4] = 0;
    }
}

struct ResizeCase {
    const char* name;
    int width;
    int height;
    std::function<COLORREF(int, int)> picture;
    int answer;
    std::function<COLORREF(int, int)> expected;  // empty: the glyph stays as it was
};

// Each 2 x 2 block of the 40 x 50 picture ANDs to its block colour; neighbouring
// blocks differ, so a block boundary off by one pixel gives other values.
COLORREF block_colour(int blockX, int blockY) {
    return RGB(0xF0 - blockX * 4, 0x0F + blockY * 8, 0xA5 ^ (blockX + blockY));
}
COLORREF block_picture(int x, int y) {
    // Within a block each pixel adds other bits; the AND keeps only the block colour.
    static const COLORREF extra[2][2] = {{0x000A0301, 0x00500C02}, {0x00010030, 0x00A04008}};
    return block_colour(x / 2, y / 2) | (extra[y % 2][x % 2] & ~block_colour(x / 2, y / 2));
}

TEST_F(BitmapImportTest, OtherSizesAreScaledOnlyAfterYes) {
    const ResizeCase cases[] = {
        {"1 x 1 with Yes fills the glyph", 1, 1, plain_green, IDYES, plain_green},
        {"1 x 1 with No", 1, 1, plain_green, IDNO, nullptr},
        {"right width, other height", 20, 24, gradient, IDNO, nullptr},
        {"right height, other width", 21, 25, gradient, IDNO, nullptr},
        {"10 x 5 enlarged", 10, 5, gradient, IDYES,
         [](int x, int y) { return gradient(x / 2, y / 5); }},
        {"40 x 50 shrunk with AND", 40, 50, block_picture, IDYES, block_colour},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Glyph before = glyph_copy(97);
        const std::string path =
            write_picture("picture.bmp", bmp_24bit(c.width, c.height, c.picture));
        insert(path, {expect_box_and_press("Resize Bitmap", kResizeText, c.answer)});
        EXPECT_EQ(c.expected ? glyph_of(20, 25, c.expected) : before, glyph_copy(97));
        expect_neighbours_and_transparent_unchanged();
        editorState.font.glyphs[97][0][0] = 0x00010203;  // differs from every next picture
    }
}

TEST_F(BitmapImportTest, FilesThatAreNotLoadableBitmapsGiveTheErrorBox) {
    const std::vector<unsigned char> good = bmp_24bit(20, 25, gradient);
    std::vector<unsigned char> huge = bmp_24bit(1, 1, gradient);
    huge[18] = 0x40;  // width 0x9C40 = 40000
    huge[19] = 0x9C;
    huge[22] = 0x40;  // height 40000: far more pixels than a picture may have
    huge[23] = 0x9C;
    struct Broken {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Broken files[] = {
        {"empty.bmp", {}},
        {"text.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"header_only.bmp", std::vector<unsigned char>(good.begin(), good.begin() + 30)},
        {"cut_pixels.bmp", std::vector<unsigned char>(good.begin(), good.begin() + 200)},
        {"huge.bmp", huge},
    };
    const Glyph before = glyph_copy(97);
    for (const Broken& file : files) {
        SCOPED_TRACE(file.name);
        insert(write_picture(file.name, file.bytes),
               {expect_box_and_press("Error", "Error Couldnt Load Bitmap!", IDOK)});
        EXPECT_EQ(before, glyph_copy(97));
        expect_neighbours_and_transparent_unchanged();
    }
}

TEST_F(BitmapImportTest, ACancelledDialogDoesNothing) {
    const Glyph before = glyph_copy(97);
    run_with_steps([this] { menu_command(ID_EDIT_INSERT_BITMAP); }, {[] { cancel_dialog(); }});
    EXPECT_EQ(before, glyph_copy(97));
}

}  // namespace
}  // namespace editor_testing
