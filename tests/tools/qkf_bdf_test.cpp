// `qkf export --format bdf` checked with FreeType as the independent reader, and
// `qkf import` of BDF written by other tools and of malformed BDF.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_BDF_H
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::TestFont;

// Tests on this fixture name their files with path() and start qkf with run(), whose Outcome
// carries the exit code and both output streams.
class QkfBdf : public tooltest::ScratchFolder {};

// Where the text printer goes on after each glyph: its rightmost set column, or
// for a glyph that draws nothing the median of those (the lower middle one).
std::vector<int> printer_advances(const TestFont& font) {
    // One slot per code 0 to 126; -1 marks a glyph with no set pixel until the blank advance
    // replaces it.
    std::vector<int> advances(127, -1);
    std::vector<int> drawn;
    for (int code = 0; code < 127; ++code) {
        // x rises in the outer loop, so the last set pixel found leaves the rightmost set column;
        // the advance is that column's index, so a glyph drawing only column 0 advances 0.
        for (int x = 0; x < font.width; ++x) {
            for (int y = 0; y < font.height; ++y) {
                if (font.set(code, x, y))
                    advances[code] = x;
            }
        }
        if (advances[code] >= 0)
            drawn.push_back(advances[code]);
    }
    // Lower middle of the sorted drawn advances: for 1, 2, 2, 9 the index is (4 - 1) / 2 = 1,
    // giving 2. If no glyph draws anything, blank glyphs advance 0.
    std::sort(drawn.begin(), drawn.end());
    const int blank = drawn.empty() ? 0 : drawn[(drawn.size() - 1) / 2];
    for (int& advance : advances)
        advance = advance < 0 ? blank : advance;
    return advances;
}

// Every glyph FreeType loads from the BDF must be the .qkf glyph's set pixels,
// with the baseline `ascent` rows below the cell's top, and advance as the
// printer does (or by the cell, for a cell font).
void expect_freetype_reads(const std::string& bdf, const TestFont& font, int ascent,
                           bool cellAdvance) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    // Opens face 0 of the exported file; if FreeType cannot parse it, the check ends and the
    // message names the file.
    ASSERT_EQ(FT_New_Face(library, bdf.c_str(), 0, &face), 0) << "FreeType cannot read " << bdf;
    // The format name shows that FreeType's BDF driver read the file, not some other driver.
    EXPECT_STREQ(FT_Get_Font_Format(face), "BDF");
    ASSERT_NE(face->charmap, nullptr);
    // Codes 0 to 126 are looked up below as character codes through this charmap, so it must be
    // the Unicode one.
    EXPECT_EQ(face->charmap->encoding, FT_ENCODING_UNICODE);
    // A cell font advances every glyph by the full width; otherwise each glyph advances as the
    // printer would.
    const std::vector<int> advances =
        cellAdvance ? std::vector<int>(127, font.width) : printer_advances(font);
    int sum = 0;
    for (const int advance : advances)
        sum += advance;
    BDF_PropertyRec property;
    ASSERT_EQ(FT_Get_BDF_Property(face, "AVERAGE_WIDTH", &property), 0);
    // AVERAGE_WIDTH is in tenths of a pixel: the mean of the 127 advances times 10, rounded to
    // nearest, since (sum * 20 + 127) / 254 is (sum * 10 + 63.5) / 127. For 127 advances of 20,
    // sum 2540 gives 50927 / 254 = 200.
    EXPECT_EQ(property.u.integer, (sum * 20 + 127) / 254);
    ASSERT_EQ(FT_Get_BDF_Property(face, "SPACING", &property), 0);
    // The advances are all equal only when every one of the 127 matches the first.
    const bool same = std::count(advances.begin(), advances.end(), advances[0]) == 127;
    // C for cell advance, M when all advances are equal, P otherwise.
    EXPECT_STREQ(property.u.atom, cellAdvance ? "C" : same ? "M" : "P");
    for (int code = 0; code < 127; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        // Index 0 means FreeType found no glyph for the code, so every code 0 to 126 must be
        // present.
        ASSERT_NE(index, 0u) << "code " << code << " missing";
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_DEFAULT), 0) << code;
        const FT_GlyphSlot slot = face->glyph;
        ASSERT_EQ(slot->format, FT_GLYPH_FORMAT_BITMAP);
        const FT_Bitmap& bitmap = slot->bitmap;
        ASSERT_EQ(bitmap.pixel_mode, FT_PIXEL_MODE_MONO);
        // The bitmap is the whole cell, not cropped to the glyph's ink, so even a blank glyph is
        // width by height.
        ASSERT_EQ(static_cast<int>(bitmap.width), font.width) << code;
        ASSERT_EQ(static_cast<int>(bitmap.rows), font.height) << code;
        EXPECT_EQ(slot->bitmap_left, 0) << code;
        // bitmap_top counts rows from the baseline up to the bitmap's top; for a full-cell bitmap
        // that is the ascent.
        EXPECT_EQ(slot->bitmap_top, ascent) << code;
        // advance.x is 26.6 fixed point, 64 units to a pixel.
        EXPECT_EQ(slot->advance.x, advances[code] * 64) << code;
        for (int y = 0; y < font.height; ++y) {
            // Rows are pitch bytes apart. Within a row, the leftmost pixel is the high bit of the
            // first byte.
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < font.width; ++x) {
                // Column x is bit 7 - x % 8 of byte x / 8, so x = 9 reads mask 0x40 in byte 1.
                const bool on = (row[x / 8] & (0x80 >> (x % 8))) != 0;
                ASSERT_EQ(on, font.set(code, x, y)) << "code " << code << " at " << x << "," << y;
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(QkfBdf, FreeTypeReadsEveryExportedGlyph) {
    // ascentOption holds the extra export arguments, and ascent is the baseline depth FreeType
    // must then report.
    struct Case {
        const char* name;
        int width, height;
        std::uint32_t transparent;
        std::vector<std::string> ascentOption;
        int ascent;
    };
    // Without --ascent the baseline sits at the cell's bottom, so ascent equals the height (25,
    // and 12 for cell_advance). odd_sizes uses the --ascent=0 spelling with 9 columns (two bytes a
    // row) and a single row.
    const Case cases[] = {
        {"default_ascent", 20, 25, 0, {}, 25},
        {"ascent_option", 13, 9, 0x00123456, {"--ascent", "7"}, 7},
        {"odd_sizes", 9, 1, 0xFF000000, {"--ascent=0"}, 0},
        {"cell_advance", 10, 12, 0, {"--cell-advance"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colours include the transparent value's low 24 bits and high-bit values:
        // "set" means any difference from transparent.
        const TestFont font = tooltest::patterned_font(
            c.width, c.height, c.transparent,
            {0x00FFFFFF, c.transparent & 0x00FFFFFFu, 0x7F000000 | c.transparent, 1});
        const std::string qkf = path(std::string(c.name) + ".qkf");
        const std::string bdf = path(std::string(c.name) + ".bdf");
        font.write(qkf);
        std::vector<std::string> args = {"export", qkf, "-o", bdf};
        // The case's options go after the output path.
        args.insert(args.end(), c.ascentOption.begin(), c.ascentOption.end());
        const Outcome outcome = run(args);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        // Export reports the file, the format, the cell size and the 127 glyphs on stdout.
        EXPECT_EQ(outcome.out, "wrote '" + bdf + "': bdf, " + std::to_string(c.width) + " x " +
                                   std::to_string(c.height) + ", 127 glyphs\n");
        // Only the cell_advance case expects advances of the full width and SPACING C.
        const bool cellAdvance = std::string(c.name) == "cell_advance";
        expect_freetype_reads(bdf, font, c.ascent, cellAdvance);

        // Back in: the set pixels in one colour, the rest transparent 0.
        const std::string back = path(std::string(c.name) + "_back.qkf");
        // --colour 102030 comes back as the value 0x302010: the first hex pair lands in the lowest
        // byte.
        ASSERT_EQ(run({"import", bdf, "-o", back, "--colour", "102030"}).exitCode, 0);
        const TestFont imported = TestFont::read(back);
        ASSERT_EQ(imported.width, c.width);
        ASSERT_EQ(imported.height, c.height);
        // Import makes 0 the transparent value, so unset pixels read 0.
        EXPECT_EQ(imported.transparent, 0u);
        // Every pixel that differed from the original transparent value must now hold the import
        // colour, and every other pixel must be 0.
        for (std::size_t i = 0; i < font.values.size(); ++i) {
            ASSERT_EQ(imported.values[i], font.values[i] != c.transparent ? 0x302010u : 0u) << i;
        }
    }
}

// An --ascent above the height is a usage error with exit 2, checked before anything is written.
TEST_F(QkfBdf, AnAscentAboveTheCellIsAUsageErrorAndAnEmptyFontNoBdf) {
    tooltest::patterned_font(4, 5, 0, {1}).write(path("small.qkf"));
    Outcome outcome = run({"export", path("small.qkf"), "-o", path("small.bdf"), "--ascent", "6"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, "qkf: option '--ascent' is 6, more than the font's height 5\n");
    EXPECT_FALSE(tooltest::file_exists(path("small.bdf")));
    // A 3 x 0 font has no rows; the exporter refuses it with exit 1 and also leaves no BDF behind.
    TestFont(3, 0, 0).write(path("flat.qkf"));
    outcome = run({"export", path("flat.qkf"), "-o", path("flat.bdf")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "qkf: cannot export '" + path("flat.qkf") +
                               "' as bdf: a font of 3 x 0 pixels cannot be a BDF font\n");
    EXPECT_FALSE(tooltest::file_exists(path("flat.bdf")));
}

// The other tool's file holds 6 glyphs; import keeps those with codes 0 to 126, and its message
// counts read, kept and dropped glyphs.
TEST_F(QkfBdf, AnotherToolsBdfImportsIntoOneCell) {
    const std::string out = path("handmade.qkf");
    const Outcome outcome = run({"import", QKF_TEST_DATA "/other_tool.bdf", "-o", out});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "qkf: '" QKF_TEST_DATA
                           "/other_tool.bdf': 6 glyphs read, 4 kept (codes 0-126), 2 dropped\n");
    const TestFont font = TestFont::read(out);
    // The kept glyphs span 5 columns; ascent 6 and descent 2 make 8 rows with
    // the baseline 6 rows down; every glyph lands by its own box and offsets.
    // '#' is white, '.' transparent 0.
    ASSERT_EQ(font.width, 5);
    ASSERT_EQ(font.height, 8);
    struct Expected {
        int code;
        std::vector<std::string> rows;
    };
    // ' ' and 'B' must come out fully transparent.
    const Expected expected[] = {
        {'A', {"..#..", ".#.#.", "#...#", "#####", "#...#", "#...#", ".....", "....."}},
        {'i', {".#...", ".....", ".#...", ".#...", ".#...", ".#...", ".....", "....."}},
        {'j', {".#...", ".....", ".#...", ".#...", ".#...", ".#...", ".#...", "#...."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'B', {".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    };
    for (const Expected& glyph : expected) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Without --colour, import draws set pixels as 0x00FFFFFF.
                const std::uint32_t want = glyph.rows[y][x] == '#' ? 0x00FFFFFFu : 0u;
                EXPECT_EQ(font.at(glyph.code, x, y), want)
                    << "'" << static_cast<char>(glyph.code) << "' at " << x << "," << y;
            }
        }
    }
}

// Each case must fail with exit 1, name the file and the line at fault, print nothing to stdout
// and leave no output file.
TEST_F(QkfBdf, MalformedBdfIsRefusedWithItsLineAndNoOutput) {
    const std::string head = "STARTFONT 2.1\nFONTBOUNDINGBOX 4 4 0 0\nCHARS 1\n";  // lines 1-3
    const std::string glyph = "STARTCHAR a\nENCODING 97\nBBX 4 4 0 0\nBITMAP\nF0\n90\n90\nF0\n";
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"empty", "", "line 1: not a BDF font (no STARTFONT)"},
        {"not_bdf", "hello\n", "line 1: not a BDF font (no STARTFONT)"},
        {"no_endfont", head + glyph + "ENDCHAR\n", "line 13: the file ends before ENDFONT"},
        {"cut_bitmap", head + "STARTCHAR a\nENCODING 97\nBITMAP\nF0\n",
         "line 8: the file ends inside a bitmap"},
        {"bad_hex", head + "STARTCHAR a\nENCODING 97\nBITMAP\nFG\n",
         "line 7: bitmap row 'FG' is not 2 hex digits"},
        {"short_row", head + "STARTCHAR a\nENCODING 97\nBBX 12 1 0 0\nBITMAP\nFF0\n",
         "line 8: bitmap row 'FF0' is not 4 hex digits"},
        {"too_many_rows", head + glyph + "F0\nENDCHAR\nENDFONT\n",
         "line 12: ENDCHAR expected after 4 bitmap rows"},
        {"huge_box", "STARTFONT 2.1\nFONTBOUNDINGBOX 99999 4 0 0\n",
         "line 2: FONTBOUNDINGBOX value '99999' is not a whole number from 0 to 10000"},
        {"few_rows", head + glyph.substr(0, glyph.size() - 6) + "ENDCHAR\nENDFONT\n",
         "line 10: ENDCHAR after 2 bitmap rows; BBX says 4"},
        {"bad_number", head + "STARTCHAR a\nENCODING x\n",
         "line 5: ENCODING value 'x' is not a whole number from -1 to 2147483647"},
        {"missing_numbers", head + "STARTCHAR a\nENCODING 97\nBBX 4 4\n",
         "line 6: BBX needs 4 numbers"},
        {"no_box", "STARTFONT 2.1\nSTARTCHAR a\n", "line 2: STARTCHAR before FONTBOUNDINGBOX"},
        {"twice", head + glyph + "ENDCHAR\n" + glyph + "ENDCHAR\nENDFONT\n",
         "line 13: code 97 again (first on line 4)"},
        {"cell_too_tall",
         "STARTFONT 2.1\nFONTBOUNDINGBOX 4 200 0 0\nSTARTCHAR a\nENCODING 97\nBBX 1 1 0 -100\n"
         "BITMAP\n80\nENDCHAR\nENDFONT\n",
         "the glyphs need a cell of 1 x 300 pixels, more than 250 x 250"},
    };
    for (const Case& c : cases) {
        const std::string in = path(std::string(c.name) + ".bdf");
        const std::string out = path(std::string(c.name) + ".qkf");
        // The text is written byte for byte, so the empty case is a zero-length file.
        tooltest::write_bytes(in, std::vector<unsigned char>(c.text.begin(), c.text.end()));
        const Outcome outcome = run({"import", in, "-o", out});
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        // Errors with a line number follow the file name after a space; the others follow it after
        // a colon.
        const std::string where = c.error.rfind("line ", 0) == 0 ? " " : ": ";
        EXPECT_EQ(outcome.err, "qkf: '" + in + "'" + where + c.error + "\n") << c.name;
        EXPECT_EQ(outcome.out, "") << c.name;
        // A refused import must not leave a partial .qkf.
        EXPECT_FALSE(tooltest::file_exists(out)) << c.name << ": no partial output";
    }
}

// A real font: a bounding box and glyphs far above code 126 that no kept
// glyph needs, and glyphs that are all beyond the codes kept.
TEST_F(QkfBdf, TheCellFitsTheKeptGlyphsAndAFontWithoutThemIsRefused) {
    // The font box, 338 x 300 at -20, -60, is far larger than the kept glyph; FONT_ASCENT 5 and
    // FONT_DESCENT 1 set the rows around the baseline.
    const std::string head = "STARTFONT 2.1\nFONTBOUNDINGBOX 338 300 -20 -60\n"
                             "STARTPROPERTIES 2\nFONT_ASCENT 5\nFONT_DESCENT 1\nENDPROPERTIES\n";
    // Code 12354 lies beyond 126 and is dropped. Its 300 columns take 38 bytes, 76 hex digits a
    // row.
    const std::string wide = "STARTCHAR wide\nENCODING 12354\nBBX 300 2 -20 -60\nBITMAP\n" +
                             std::string(76, 'F') + "\n" + std::string(76, '0') + "\nENDCHAR\n";
    // 'a' is 3 wide starting at column 1, with its bottom row one below the baseline. Its rows E0,
    // A0, E0, 20 read ###, #.#, ### and ..#, shifted one column right.
    const std::string letter =
        "STARTCHAR a\nENCODING 97\nBBX 3 4 1 -1\nBITMAP\nE0\nA0\nE0\n20\nENDCHAR\n";
    tooltest::write_bytes(path("big.bdf"), tooltest::bytes_of(head + wide + letter + "ENDFONT\n"));
    Outcome outcome = run({"import", path("big.bdf"), "-o", path("big.qkf")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err,
              "qkf: '" + path("big.bdf") + "': 2 glyphs read, 1 kept (codes 0-126), 1 dropped\n");
    // The cell follows the kept glyph and the font's ascent and descent, not the font box or the
    // dropped glyph.
    const TestFont font = TestFont::read(path("big.qkf"));
    // Columns 0 to 3 (the glyph starts at x = 1), rows from the ascent 5 down
    // to the descent 1: 4 x 6, the glyph's top row on row 5 - 3 = 2.
    ASSERT_EQ(font.width, 4);
    ASSERT_EQ(font.height, 6);
    const char* rows[] = {"....", "....", ".###", ".#.#", ".###", "...#"};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(font.set('a', x, y), rows[y][x] == '#') << x << "," << y;
    }

    // Only the dropped wide glyph remains, so no code 0 to 126 has a glyph.
    tooltest::write_bytes(path("none.bdf"), tooltest::bytes_of(head + wide + "ENDFONT\n"));
    // false runs first, so none.qkf cannot be left over from the run that writes it.
    for (const bool allowed : {false, true}) {
        std::vector<std::string> args = {"import", path("none.bdf"), "-o", path("none.qkf")};
        if (allowed)
            args.push_back("--allow-empty");
        outcome = run(args);
        // The count line is printed in both runs; the refusal adds a line naming --allow-empty.
        std::string said =
            "qkf: '" + path("none.bdf") + "': 1 glyphs read, 0 kept (codes 0-126), 1 dropped\n";
        if (!allowed) {
            said += "qkf: '" + path("none.bdf") +
                    "' has no glyph for codes 0 to 126, so the font would be blank "
                    "(--allow-empty writes it)\n";
        }
        EXPECT_EQ(outcome.err, said);
        EXPECT_EQ(outcome.exitCode, allowed ? 0 : 1);
        EXPECT_EQ(tooltest::file_exists(path("none.qkf")), allowed);
    }
}

}  // namespace
