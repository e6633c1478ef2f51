// `qkf render` against the SDL text printer itself: the same text and font
// drawn by SDL_printtextf on a 32-bit surface must give the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "printtext.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::Picture;
using tooltest::TestFont;

// The colour the transparent surface is filled with before printing. Any pixel still holding it
// afterwards was never drawn.
constexpr Uint32 kUntouched = 0x00010203;  // no glyph below uses this colour
// The surface is this many pixels wider and taller than qkf's picture, so ink outside the picture
// would show up in the margin.
constexpr int kMargin = 6;                 // surface beyond the picture, which must stay untouched

class QkfRender : public tooltest::ScratchFolder {
  protected:
    // Frees the font loaded by sdl_print before the scratch folder is removed.
    void TearDown() override {
        free_font(&font_);
        tooltest::ScratchFolder::TearDown();
    }

    // Draws `text` with the SDL printer on a surface of the given size filled
    // with `fill`, at (0, 0), and returns the surface's pixels row by row.
    std::vector<Uint32> sdl_print(const std::string& fontPath, const std::string& text, int width,
                                  int height, Uint32 fill) {
        // Loads the font into font_, the member that TearDown frees.
        read_font(&font_, fontPath.c_str());
        qkHwnd window{};
        // The masks put red in the low byte, as in the values stored in a .qkf, so printed pixels
        // compare directly with the packed PNG colours.
        window.screen =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x0000FF, 0x00FF00, 0xFF0000, 0);
        EXPECT_NE(window.screen, nullptr);
        if (window.screen == nullptr)
            return {};
        SDL_FillRect(window.screen, nullptr, fill);
        SDL_printtextf(&font_, &window, 0, 0, "%s", text.c_str());
        std::vector<Uint32> pixels;
        for (int y = 0; y < height; ++y) {
            // Rows are read by pitch, which can be wider than width * 4, and only the first width
            // pixels of each row are kept.
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(window.screen->pixels) + y * window.screen->pitch);
            pixels.insert(pixels.end(), row, row + width);
        }
        SDL_FreeSurface(window.screen);
        return pixels;
    }

    qkFont font_{};
};

// A font of small glyphs with the printer's special cases: blank glyphs,
// high-bit values, a non-zero transparent value, tab and code 127.
TestFont printer_font() {
    // patterned_font gets 5 x 6 cells, transparent value 0x00123456 and a palette that includes a
    // value with high bits set and a value with the transparent colour's low bits.
    TestFont font =
        tooltest::patterned_font(5, 6, 0x00123456, {0x0000FF, 0x00FF00, 0x7F123456, 0x00FFFFFF});
    // ' ', 'b' and code 0 are made entirely transparent, which brings in the printer's handling of
    // blank glyphs.
    for (const int blank : {int{' '}, int{'b'}, 0}) {
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 6; ++y)
                font.at(blank, x, y) = 0x00123456;
        }
    }
    // 'i' draws only its first column and top row: advance 0, lowest row 0.
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 6; ++y)
            font.at('i', x, y) = (x == 0 && y == 0) ? 0x00FF00 : 0x00123456;
    }
    return font;
}

// Compares qkf render pixel by pixel with SDL_printtextf on a surface that has a margin, both on
// transparency and on a background.
TEST_F(QkfRender, PixelsEqualTheSdlPrinters) {
    const std::string fontPath = path("printer.qkf");
    printer_font().write(fontPath);
    const std::string texts[] = {
        "Hello",
        "a a  a",                          // blank glyphs repeat the last advance
        "b a",                             // a blank glyph first moves by 0
        "\nfirst line\nsecond\n\nfourth",  // leading newline, growing line height
        "tab\there\x7f\x01",
        "skip \xC3\xA9 high codes",  // codes 128-255 have no glyph
        "iiii\ni",
        std::string("zero\0after", 10).substr(0, 4),
    };
    for (const std::string& text : texts) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE("text '" + text + (opaque ? "' on a background" : "' on transparency"));
            const std::string out = path("text.png");
            std::vector<std::string> args = {"render", fontPath, text, "-o", out};
            // Without --background the PNG is transparent where nothing is drawn.
            if (opaque)
                args.insert(args.end(), {"--background", "203040"});
            const Outcome outcome = run(args);
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            Picture picture;
            ASSERT_TRUE(tooltest::read_picture(out, &picture));
            // The success line reports the picture's size, which is then used to size the SDL
            // surface.
            EXPECT_EQ(outcome.out, "wrote '" + out + "': " + std::to_string(picture.width) + " x " +
                                       std::to_string(picture.height) + "\n");

            const int width = picture.width + kMargin;
            const int height = picture.height + kMargin;
            // Background "203040" packed with red in the low byte is 0x403020, so in opaque mode
            // the background pixels compare equal to the fill.
            const Uint32 fill = opaque ? 0x403020 : kUntouched;
            const std::vector<Uint32> surface = sdl_print(fontPath, text, width, height, fill);
            ASSERT_EQ(surface.size(), static_cast<std::size_t>(width) * height);
            bool drewOnEdgeRow = false, drewOnEdgeColumn = false;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Uint32 printed = surface[static_cast<std::size_t>(y) * width + x];
                    // In the margin, a pixel that is not fill means the printer drew beyond qkf's
                    // picture, so the picture is too small.
                    if (x >= picture.width || y >= picture.height) {
                        ASSERT_EQ(printed, fill)
                            << "the picture misses a pixel at " << x << "," << y;
                        continue;
                    }
                    const std::uint8_t* pixel = picture.pixel(x, y);
                    // Packs the PNG's RGB bytes with red lowest to match the surface format.
                    const Uint32 rendered = pixel[0] | pixel[1] << 8 | pixel[2] << 16;
                    // On transparency, an undrawn surface pixel must be fully transparent in the
                    // PNG. Any other pixel must be opaque and the same colour.
                    if (!opaque && printed == fill) {
                        ASSERT_EQ(pixel[3], 0) << x << "," << y;
                        continue;
                    }
                    ASSERT_EQ(pixel[3], 255) << x << "," << y;
                    ASSERT_EQ(rendered, printed) << x << "," << y;
                    drewOnEdgeRow = drewOnEdgeRow || (y == picture.height - 1 && printed != fill);
                    drewOnEdgeColumn =
                        drewOnEdgeColumn || (x == picture.width - 1 && printed != fill);
                }
            }
            // Skipped for a picture of one pixel or none.
            if (!opaque && picture.width * picture.height > 1) {
                // The picture is just big enough: its last row and column hold ink.
                EXPECT_TRUE(drewOnEdgeRow);
                EXPECT_TRUE(drewOnEdgeColumn);
            }
        }
    }
}

// Each bad input must give exit code 1, exactly one error line on standard error, and no output
// file.
TEST_F(QkfRender, BadInputFailsWithOneLineAndNoOutput) {
    const std::string fontPath = path("font.qkf");
    TestFont font = printer_font();
    font.write(fontPath);
    std::vector<unsigned char> shortFile = font.bytes();
    // Cutting 3 bytes makes the header's size claim 3 bytes more than the file holds.
    shortFile.resize(shortFile.size() - 3);
    tooltest::write_bytes(path("short.qkf"), shortFile);
    const std::string out = path("out.png");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"render", path("missing.qkf"), "x", "-o", out},
         "cannot read '" + path("missing.qkf") + "': No such file or directory"},
        {{"render", path("short.qkf"), "x", "-o", out},
         "'" + path("short.qkf") + "' is short by 3 bytes"},
        {{"render", "/dev/zero", "x", "-o", out}, "'/dev/zero' is not a regular file"},
        {{"render", fontPath, "x", "-o", path("none/out.png")},
         "cannot write '" + path("none/out.png") + "': No such file or directory"},
        {{"render", fontPath, "x", "-o", folder_},
         "cannot write '" + folder_ + "': Is a directory"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exitCode, 1) << c.error;
        EXPECT_EQ(outcome.err, "qkf: " + c.error + "\n");
        EXPECT_FALSE(tooltest::file_exists(out));
    }
}

// Pictures from qkf render for the layout tests, read back.
class QkfRenderLayout : public QkfRender {
  protected:
    // Every layout test renders with the same printer font, written once per test.
    void SetUp() override {
        QkfRender::SetUp();
        fontPath_ = path("printer.qkf");
        printer_font().write(fontPath_);
    }

    // Runs render with the extra arguments before "-o". input is passed as run's third argument,
    // which the standard-input cases use for the text, and the written PNG is read back.
    Picture render(const std::vector<std::string>& extra, const std::string& input = "") {
        const std::string out = path("layout.png");
        std::vector<std::string> args = {"render", fontPath_};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"-o", out});
        const Outcome outcome = run(args, "", input);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        Picture picture;
        EXPECT_TRUE(tooltest::read_picture(out, &picture));
        return picture;
    }

    std::string fontPath_;
};

// The picture of two glyphs equals the first glyph's picture with the second's
// drawn over it `offset` columns to the right.
void expect_composed(const Picture& both, const Picture& first, const Picture& second, int offset) {
    // The composed picture spans both glyph pictures: its width is the larger of the first width
    // and offset plus the second width.
    ASSERT_EQ(both.width, std::max(first.width, offset + second.width));
    ASSERT_EQ(both.height, std::max(first.height, second.height));
    for (int y = 0; y < both.height; ++y) {
        for (int x = 0; x < both.width; ++x) {
            // A pixel takes the second glyph's colour where it has ink (alpha not 0), else the
            // first glyph's where it has ink, else it must be transparent.
            const bool inSecond = x >= offset && x - offset < second.width && y < second.height;
            const std::uint8_t* expected = nullptr;
            if (inSecond && second.pixel(x - offset, y)[3] != 0)
                expected = second.pixel(x - offset, y);
            else if (x < first.width && y < first.height && first.pixel(x, y)[3] != 0)
                expected = first.pixel(x, y);
            const std::uint8_t* got = both.pixel(x, y);
            if (expected == nullptr) {
                ASSERT_EQ(got[3], 0) << x << "," << y;
            } else {
                ASSERT_EQ(std::vector<std::uint8_t>(got, got + 4),
                          std::vector<std::uint8_t>(expected, expected + 4))
                    << x << "," << y;
            }
        }
    }
}

TEST_F(QkfRenderLayout, LetterGapAndSpaceWidthMoveOnlyThePen) {
    const Picture a = render({"a"});
    const Picture c = render({"c"});
    // 'a' alone has a picture width equal to its advance plus 1.
    const int advance = a.width - 1;  // a lone glyph's picture ends on its rightmost ink
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int offset;
    };
    // Blank glyphs take the gap but --space-width does not. With gap 2, "a c" moves 2 * (advance +
    // 2). With space width 4 and gap 1, "a  c" moves advance + 1 for 'a' plus 4 + 4 for the
    // spaces.
    const Case cases[] = {
        {"FormatRule", {"ac"}, advance},
        {"LetterGap", {"ac", "--letter-gap", "3"}, advance + 3},
        {"BlankRepeatsTheAdvanceAndTakesTheGap", {"a c", "--letter-gap=2"}, 2 * (advance + 2)},
        {"SpaceWidth", {"a c", "--space-width", "4"}, advance + 4},
        {"SpaceWidthWithGap", {"a  c", "--space-width", "4", "--letter-gap", "1"},
         advance + 1 + 8},
    };
    for (const Case& layout : cases) {
        SCOPED_TRACE(layout.name);
        // Each case's picture must equal 'a' with 'c' drawn offset columns to its right.
        expect_composed(render(layout.args), a, c, layout.offset);
    }
}

TEST_F(QkfRenderLayout, TextFromAFileOrStandardInputBeyondOneArgumentsLimit) {
    const std::string text = "first line\nsecond  line\n\nlast";
    const Picture fromArgument = render({text, "--letter-gap", "1"});
    tooltest::write_bytes(path("text.txt"), std::vector<unsigned char>(text.begin(), text.end()));
    const Picture fromFile = render({"--text-file", path("text.txt"), "--letter-gap", "1"});
    // "-" as the text file reads the text from standard input.
    const Picture fromInput = render({"--text-file", "-", "--letter-gap", "1"}, text);
    EXPECT_EQ(fromFile.rgba, fromArgument.rgba);
    EXPECT_EQ(fromInput.rgba, fromArgument.rgba);
    // rgba equality alone could hide a different row length, so the width is compared as well.
    EXPECT_EQ(fromInput.width, fromArgument.width);

    // 140 KiB, more than one argument may hold: lines of 'i', which draws one
    // pixel and does not move the pen, so the picture stays small.
    std::string longText;
    // Each line is 101 bytes, so the loop stops after 1420 lines, the first length at or above
    // 143360 bytes.
    while (longText.size() < 140 * 1024)
        longText += std::string(99, 'i') + "a\n";
    // 'i' has advance 0, so each line's 'a' starts at x = 0 and the width stays that of a lone
    // 'a'.
    const Picture tall = render({"--text-file", "-"}, longText + "a");
    EXPECT_EQ(tall.width, render({"a"}).width);
    EXPECT_GT(tall.height, 1000);
}

TEST_F(QkfRenderLayout, CharactersWithoutGlyphsAreNamedOnceInAWarning) {
    const std::string out = path("warned.png");
    // The text repeats 'b' and é and mixes in the bytes 0x80 and 0xFF, which are not valid UTF-8.
    const Outcome outcome =
        run({"render", fontPath_, "a b\xC3\xA9\x80" "bb\xC3\xA9 c\xFF", "-o", out});
    EXPECT_EQ(outcome.exitCode, 0);
    // Each character is named once, in order of first appearance. The fully transparent 'b' counts
    // as having no glyph, while the equally blank space is not named. Invalid bytes are shown
    // escaped, and é as its UTF-8 character.
    EXPECT_EQ(outcome.err, "qkf: warning: the font has no glyph for 'b', '\xC3\xA9', '\\x80', "
                           "'\\xFF'\n");
    EXPECT_TRUE(tooltest::file_exists(out));
    // Text whose every character has a glyph must leave standard error empty.
    EXPECT_EQ(run({"render", fontPath_, "a c\nac", "-o", out}).err, "");
}

TEST_F(QkfRenderLayout, TextOptionsRefuseWhatTheyCannotUse) {
    const std::string out = path("refused.png");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string error;
    };
    // Usage errors exit with 2 and a read failure with 1. None of them may create the output.
    const Case cases[] = {
        {{"render", fontPath_, "x", "--text-file", "t.txt", "-o", out}, 2,
         "render takes a TEXT or --text-file, not both (try 'qkf --help')"},
        {{"render", fontPath_, "--letter-gap", "-1", "x", "-o", out}, 2,
         "option '--letter-gap' needs a whole number from 0 to 1000, not '-1'"},
        {{"render", fontPath_, "--space-width", "1001", "x", "-o", out}, 2,
         "option '--space-width' needs a whole number from 0 to 1000, not '1001'"},
        {{"render", fontPath_, "--text-file", path("missing.txt"), "-o", out}, 1,
         "cannot read '" + path("missing.txt") + "': No such file or directory"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.error;
        EXPECT_EQ(outcome.err, "qkf: " + c.error + "\n");
        EXPECT_FALSE(tooltest::file_exists(out));
    }
}

}  // namespace
