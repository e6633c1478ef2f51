// `qkf export --format bmfont`: a line laid out from the .fnt and its page
// alone, as a game engine would, must equal what the printer draws (qkf render,
// itself checked against the SDL printer) for text without blank glyphs.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::Picture;
using tooltest::TestFont;

// The key=value fields of one line of a BMFont text file.
std::map<std::string, std::string> fields_of(const std::string& line) {
    // Splits the line on whitespace and maps each key to the text after its first '='. Words
    // without '=', such as the leading tag, are skipped, and a quoted value keeps its quotes.
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return fields;
}

// x and y locate the glyph's rectangle on the page, the offsets place it from the pen and the
// line's top, and xadvance moves the pen.
struct BmfontChar {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

struct Bmfont {
    std::map<int, BmfontChar> chars;
    std::string page;
    // Stays -1 until a common line is read.
    int lineHeight = -1;
};

Bmfont read_fnt(const std::string& path) {
    Bmfont font;
    std::istringstream lines(tooltest::read_text(path));
    std::string line;
    while (std::getline(lines, line)) {
        const auto fields = fields_of(line);
        // The trailing space keeps the chars count line from matching. A missing field makes at()
        // throw, which fails the test.
        if (line.rfind("char ", 0) == 0) {
            font.chars[std::stoi(fields.at("id"))] = {
                std::stoi(fields.at("x")),       std::stoi(fields.at("y")),
                std::stoi(fields.at("width")),   std::stoi(fields.at("height")),
                std::stoi(fields.at("xoffset")), std::stoi(fields.at("yoffset")),
                std::stoi(fields.at("xadvance"))};
        } else if (line.rfind("page ", 0) == 0) {
            const std::string file = fields.at("file");
            font.page = file.substr(1, file.size() - 2);  // without its quotes
        } else if (line.rfind("common ", 0) == 0) {
            font.lineHeight = std::stoi(fields.at("lineHeight"));
        }
    }
    return font;
}

class QkfBmfont : public tooltest::ScratchFolder {};

TEST_F(QkfBmfont, ALineLaidOutFromTheFntEqualsThePrinters) {
    const std::string qkf = path("sans.qkf");
    // The font is converted from an installed typeface with colour FFCC00. The .fnt extension
    // alone selects BMFont, and export writes the PNG page beside the .fnt with the same stem.
    ASSERT_EQ(run({"convert", "Liberation Sans", "-o", qkf, "-c", "FFCC00"}).exitCode, 0);
    const std::string fnt = path("sans.fnt");
    const Outcome outcome = run({"export", qkf, "-o", fnt});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "wrote '" + fnt + "': bmfont, 20 x 25, 127 glyphs\nwrote '" +
                               path("sans.png") + "': bmfont, 20 x 25, 127 glyphs\n");
    const Bmfont font = read_fnt(fnt);
    ASSERT_EQ(font.page, "sans.png");
    ASSERT_EQ(font.chars.size(), 127u);
    Picture page;
    ASSERT_TRUE(tooltest::read_picture(path(font.page), &page));

    const std::string text = "Quick,brown(fox)jumps_over{42}lazy~dogs!";
    const std::string rendered = path("line.png");
    ASSERT_EQ(run({"render", qkf, text, "-o", rendered}).exitCode, 0);
    Picture printed;
    ASSERT_TRUE(tooltest::read_picture(rendered, &printed));

    // An engine's layout: each glyph's rectangle at pen + offset, alpha 0 clear.
    const int canvasWidth = printed.width + 40, canvasHeight = printed.height + 40;
    // The 40-pixel margin beyond the printed line catches glyphs that the .fnt places past it,
    // because every canvas pixel there must stay 0.
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(canvasWidth) * canvasHeight, 0);
    int pen = 0;
    for (const char c : text) {
        const BmfontChar& glyph = font.chars.at(static_cast<unsigned char>(c));
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const std::uint8_t* pixel = page.pixel(glyph.x + x, glyph.y + y);
                const int atX = pen + glyph.xoffset + x, atY = glyph.yoffset + y;
                // Page pixels with alpha 0 are clear and leave the canvas as it is; where glyphs
                // overlap, later ones overwrite earlier ones.
                if (pixel[3] == 0 || atX >= canvasWidth || atY >= canvasHeight)
                    continue;
                // Pixels compare as opaque 0xFFBBGGRR, red in the low byte, the same packing used
                // for the printed line.
                canvas[static_cast<std::size_t>(atY) * canvasWidth + atX] =
                    0xFF000000u | pixel[0] | pixel[1] << 8 | pixel[2] << 16;
            }
        }
        // Only xadvance moves the pen; no kerning is applied.
        pen += glyph.xadvance;
    }
    int inked = 0;
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            std::uint32_t want = 0;
            if (x < printed.width && y < printed.height) {
                const std::uint8_t* pixel = printed.pixel(x, y);
                if (pixel[3] != 0)
                    want = 0xFF000000u | pixel[0] | pixel[1] << 8 | pixel[2] << 16;
            }
            ASSERT_EQ(canvas[static_cast<std::size_t>(y) * canvasWidth + x], want) << x << "," << y;
            inked += want != 0;
        }
    }
    // Guards against both pictures being blank, which would also compare equal.
    EXPECT_GT(inked, 300) << "the line is drawn";
}

TEST_F(QkfBmfont, BlankGlyphsGetTheMedianAdvanceOrTheOneAsked) {
    // Drawing glyphs advance by their rightmost drawn column: 1, 2, 2 and 9,
    // whose median (the lower middle one) is 2. Everything else is blank.
    TestFont font(10, 3, 0);
    font.at('a', 1, 0) = 0xFFFFFF;
    font.at('b', 2, 2) = 0xFFFFFF;
    font.at('c', 0, 1) = 0xFFFFFF;
    font.at('c', 2, 0) = 0xFFFFFF;
    font.at('d', 9, 1) = 0xFFFFFF;
    font.write(path("small.qkf"));
    // The .fnt name picks BMFont. No blank advance is asked for, so ' ' and code 0 take the median
    // 2.
    ASSERT_EQ(run({"export", path("small.qkf"), "-o", path("small.fnt")}).exitCode, 0);
    Bmfont fnt = read_fnt(path("small.fnt"));
    const std::map<int, int> advances = {{'a', 1}, {'b', 2}, {'c', 2}, {'d', 9}, {' ', 2}, {0, 2}};
    for (const auto& [code, advance] : advances)
        EXPECT_EQ(fnt.chars.at(code).xadvance, advance) << code;
    EXPECT_EQ(fnt.lineHeight, 2) << "the lowest row any glyph draws";

    // --format bmfont with a .txt name: the page takes the stem with .png, giving asked.png.
    ASSERT_EQ(run({"export", path("small.qkf"), "--format", "bmfont", "--blank-advance", "7", "-o",
                   path("asked.txt")})
                  .exitCode,
              0);
    fnt = read_fnt(path("asked.txt"));
    EXPECT_EQ(fnt.page, "asked.png");
    // --blank-advance sets only the blank glyphs; 'd' keeps its drawn advance of 9.
    EXPECT_EQ(fnt.chars.at(' ').xadvance, 7);
    EXPECT_EQ(fnt.chars.at('d').xadvance, 9);
    EXPECT_TRUE(tooltest::file_exists(path("asked.png")));

    // The page goes beside the .fnt with ".png": a .fnt named so would be lost.
    const Outcome clash =
        run({"export", path("small.qkf"), "--format", "bmfont", "-o", path("clash.png")});
    // The page would replace the .fnt itself, so export fails with exit 1 and writes neither file.
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_EQ(clash.err, "qkf: cannot export '" + path("small.qkf") +
                             "' as bmfont: its PNG page "
                             "would be '" +
                             path("clash.png") +
                             "' itself; give the .fnt another "
                             "extension\n");
    EXPECT_FALSE(tooltest::file_exists(path("clash.png")));
}

}  // namespace
