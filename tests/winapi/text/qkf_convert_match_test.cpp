// The layer's text and `qkf convert` go through one font engine, so every
// character TextOutA draws at (0,0) on black must equal the glyph qkf convert
// wrote for the same face, em size, colour and rendering.
#include <gtest/gtest.h>
#include <qkfont.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "run_process.h"
#include "text_test_support.h"

namespace {

// The em size goes to qkf convert as -s and to the font as a negative lfHeight. The glyph side is
// both -W and -H, and kColourArgument is kColour's red, green and blue in hex for -c.
constexpr int kEmPixels = 20;
constexpr int kGlyphSide = 28;
constexpr int kSquareSide = 200;  // qkf convert draws on a square this big
constexpr COLORREF kColour = RGB(0xFF, 0xC8, 0x28);
constexpr const char* kColourArgument = "FFC828";

struct ConvertCase {
    const char* face;
    bool antialias;
};

// Spaces become underscores because test names may not contain them. The same name also makes the
// per-case output file name.
std::string case_name(const ::testing::TestParamInfo<ConvertCase>& info) {
    std::string name = info.param.face;
    for (char& c : name) {
        if (c == ' ') {
            c = '_';
        }
    }
    return name + (info.param.antialias ? "_antialiased" : "_1bit");
}

class QkfConvertMatch : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(QkfConvertMatch, EveryCharacterHasTheSamePixels) {
    const ConvertCase& c = GetParam();
    const std::string output = std::string(QKWIN_TEXT_OUTPUT) + "/convert_" +
                               case_name(::testing::TestParamInfo<ConvertCase>(c, 0)) + ".qkf";
    // Any earlier output is removed first, so read_font can only find a file this run's convert
    // wrote.
    std::remove(output.c_str());
    std::vector<std::string> command{QKF_TOOL,
                                     "convert",
                                     c.face,
                                     "-o",
                                     output,
                                     "-W",
                                     std::to_string(kGlyphSide),
                                     "-H",
                                     std::to_string(kGlyphSide),
                                     "-s",
                                     std::to_string(kEmPixels),
                                     "-c",
                                     kColourArgument};
    if (c.antialias) {
        command.push_back("-a");
    }
    const auto converted = testsupport::run_process(command);
    ASSERT_EQ(converted.exitCode, 0) << testsupport::describe(converted);
    qkFont font;
    zero(&font);
    read_font(&font, output.c_str());
    ASSERT_EQ(font.width, kGlyphSide);
    ASSERT_EQ(font.height, kGlyphSide);

    gdi_test::MemoryCanvas canvas(kSquareSide, kSquareSide, RGB(0, 0, 0));
    text_test::FontRequest request;
    request.face = c.face;
    request.height = -kEmPixels;
    request.quality = c.antialias ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY;
    text_test::SelectedFont selected(canvas.dc(), request);
    SetTextColor(canvas.dc(), kColour);
    SetBkColor(canvas.dc(), RGB(0, 0, 0));
    const RECT square{0, 0, kSquareSide, kSquareSide};
    int inked = 0;
    int mismatches = 0;
    // Each code from 1 to 126 is drawn alone at (0, 0) on a freshly blacked canvas. Only the
    // top-left kGlyphSide square is compared, against glyphs indexed [code][x][y].
    for (int code = 1; code <= 126; ++code) {
        FillRect(canvas.dc(), &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const char character = static_cast<char>(code);
        ASSERT_TRUE(TextOutA(canvas.dc(), 0, 0, &character, 1));
        for (int x = 0; x < kGlyphSide; ++x) {
            for (int y = 0; y < kGlyphSide; ++y) {
                const COLORREF pixel = GetPixel(canvas.dc(), x, y);
                inked += pixel != 0 ? 1 : 0;
                // Every mismatch is counted, but only the first five are reported in detail.
                if (pixel != static_cast<COLORREF>(font.glyphs[code][x][y]) && mismatches++ < 5) {
                    ADD_FAILURE() << "code " << code << " pixel (" << x << ", " << y
                                  << "): TextOutA " << std::hex << pixel << ", qkf convert "
                                  << font.glyphs[code][x][y];
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // An all-black result could match a blank font, so more than 1000 inked pixels in total are
    // required.
    EXPECT_GT(inked, 1000) << "nothing was drawn";
    free_font(&font);
}

INSTANTIATE_TEST_SUITE_P(Faces, QkfConvertMatch,
                         ::testing::Values(ConvertCase{"DejaVu Sans", false},
                                           ConvertCase{"DejaVu Sans", true},
                                           ConvertCase{"Liberation Sans", false},
                                           ConvertCase{"Liberation Sans", true}),
                         case_name);

}  // namespace
