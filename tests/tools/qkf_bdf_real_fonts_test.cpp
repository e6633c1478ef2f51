// Real X11 fonts (Debian's xfonts-base, PCF turned into BDF by pcf2bdf)
// through `qkf import`: the read/kept/dropped line, a cell that is exactly the
// kept glyphs' boxes with the origin, ascent and descent, and every glyph 0-126
// equal to what FreeType draws from the original PCF.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "run_process.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::TestFont;

// These tests read installed X11 misc fonts and run `/usr/bin/pcf2bdf`, so both must be present on
// the test machine.
const std::string kMiscFonts = "/usr/share/fonts/X11/misc/";

// Glyphs in a BDF text: all of them, and those whose code is 0 to 126.
struct BdfCounts {
    int read = 0;
    int kept = 0;
};

// Lines are matched by prefix only. A glyph with a negative ENCODING is counted as read but not
// kept. `stoi` reads just the first number after "ENCODING ", the 9 characters skipped, and throws
// if no number follows.
BdfCounts count_glyphs(const std::string& bdf) {
    BdfCounts counts;
    std::istringstream lines(bdf);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("STARTCHAR", 0) == 0)
            ++counts.read;
        if (line.rfind("ENCODING ", 0) == 0) {
            const int code = std::stoi(line.substr(9));
            counts.kept += code >= 0 && code <= 126 ? 1 : 0;
        }
    }
    return counts;
}

// One glyph as FreeType draws it: a 1-bit bitmap placed from the origin.
struct DrawnGlyph {
    // Stays false for codes the font does not map, so those cells must come out blank.
    bool present = false;
    // `left` and `top` place the bitmap's top-left corner relative to the glyph origin, with `top`
    // counted upward from the baseline.
    int left = 0, top = 0, width = 0, rows = 0;
    // Holds `width * rows` entries, indexed as `y * width + x`.
    std::vector<bool> pixels;  // rows top first
};

// FreeType's drawing of codes 0-126 and the font's ascent and descent.
struct DrawnFont {
    // An empty `problem` means the drawing succeeded; callers must check it before using the other
    // fields.
    std::string problem;
    int ascent = 0, descent = 0;
    std::vector<DrawnGlyph> glyphs;
};

DrawnFont draw_with_freetype(const std::string& file) {
    DrawnFont drawn;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        drawn.problem = "FreeType cannot read " + file;
        FT_Done_FreeType(library);
        return drawn;
    }
    // FreeType picks a charmap by itself only when it finds a Unicode one. Otherwise the first
    // charmap is chosen so that `FT_Get_Char_Index` can map codes.
    if (face->charmap == nullptr && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
    // The strike's ascent and descent: the PCF's own, which some fonts (the
    // cursor font) carry in no property.
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
        drawn.problem = "FreeType finds no strike in " + file;
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return drawn;
    }
    // The size metrics are in 26.6 fixed point, so dividing by 64 gives pixels. The descender is
    // negative and is negated to make `descent` a positive depth.
    drawn.ascent = static_cast<int>(face->size->metrics.ascender / 64);
    drawn.descent = static_cast<int>(-face->size->metrics.descender / 64);
    // One slot per code 0-126. Unmapped codes keep the default `DrawnGlyph`.
    drawn.glyphs.resize(127);
    for (int code = 0; code < 127 && drawn.problem.empty(); ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        // Glyph index 0 is the font's missing glyph, so such codes are left absent rather than
        // drawn.
        if (index == 0)
            continue;
        // `FT_LOAD_MONOCHROME` yields 1-bit rows packed 8 pixels per byte, most significant bit
        // first.
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0) {
            drawn.problem = "code " + std::to_string(code) + " does not load";
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        DrawnGlyph& glyph = drawn.glyphs[static_cast<std::size_t>(code)];
        glyph = DrawnGlyph{true,
                           slot->bitmap_left,
                           slot->bitmap_top,
                           static_cast<int>(slot->bitmap.width),
                           static_cast<int>(slot->bitmap.rows),
                           {}};
        for (int y = 0; y < glyph.rows; ++y) {
            // `pitch` is the byte length of a bitmap row, which can exceed `width / 8`.
            const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            for (int x = 0; x < glyph.width; ++x)
                glyph.pixels.push_back((row[x / 8] & (0x80 >> (x % 8))) != 0);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return drawn;
}

class QkfRealBdf : public tooltest::ScratchFolder {};

TEST_F(QkfRealBdf, ImportFitsTheCellToTheKeptGlyphsAndDrawsThemAsFreeTypeDoes) {
    struct Case {
        const char* font;  // in xfonts-base
        const char* why;
    };
    const Case cases[] = {
        {"6x13", "Unicode, thousands of glyphs above 126 dropped"},
        {"12x13ja", "19,208 glyphs, double-width ones above 126"},
        {"cursor", "glyphs left of the origin and below the descent"},
        {"olgl10", "proportional, all below the baseline (ascent 0)"},
        {"micro", "tiny, no descent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + ": " + c.why);
        const std::string pcf = kMiscFonts + c.font + ".pcf.gz";
        const std::string bdf = path(std::string(c.font) + ".bdf");
        const std::string qkf = path(std::string(c.font) + ".qkf");
        // The BDF is made from the same PCF that FreeType draws, so the import and the reference
        // share one source.
        ASSERT_EQ(testsupport::run_process({"/usr/bin/pcf2bdf", "-o", bdf, pcf}).exitCode, 0);
        const BdfCounts counts = count_glyphs(tooltest::read_text(bdf));
        ASSERT_GT(counts.kept, 0);

        const Outcome outcome = run({"import", bdf, "-o", qkf});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        // For example, 100 STARTCHARs of which 95 are encoded 0-126 must give "100 glyphs read, 95
        // kept (codes 0-126), 5 dropped".
        EXPECT_EQ(outcome.err, "qkf: '" + bdf + "': " + std::to_string(counts.read) +
                                   " glyphs read, " + std::to_string(counts.kept) +
                                   " kept (codes 0-126), " +
                                   std::to_string(counts.read - counts.kept) + " dropped\n");

        const DrawnFont drawn = draw_with_freetype(pcf);
        ASSERT_EQ(drawn.problem, "");
        // The tight cell: the kept glyphs' boxes, the origin column, the ascent and descent.
        int left = 0, right = 0, top = std::max(drawn.ascent, 0),
            bottom = std::min(-drawn.descent, 0);
        int present = 0;
        for (const DrawnGlyph& glyph : drawn.glyphs) {
            present += glyph.present ? 1 : 0;
            // Present glyphs with an empty bitmap, such as a space, count as kept but do not widen
            // the cell.
            if (!glyph.present || glyph.width == 0 || glyph.rows == 0)
                continue;
            left = std::min(left, glyph.left);
            right = std::max(right, glyph.left + glyph.width);
            top = std::max(top, glyph.top);
            bottom = std::min(bottom, glyph.top - glyph.rows);
        }
        EXPECT_EQ(present, counts.kept);
        const TestFont font = TestFont::read(qkf);
        // For example, boxes from left -7 to right 9 require a cell 16 pixels wide.
        ASSERT_EQ(font.width, right - left);
        ASSERT_EQ(font.height, top - bottom);

        for (int code = 0; code < 127; ++code) {
            const DrawnGlyph& glyph = drawn.glyphs[static_cast<std::size_t>(code)];
            int differences = 0;
            for (int x = 0; x < font.width; ++x) {
                for (int y = 0; y < font.height; ++y) {
                    // Cell column x lies at x + left from the origin. Cell row y lies top - y
                    // above the baseline, so a glyph with top 8 in a cell with top 10 starts at
                    // cell row 2.
                    const int gx = x + left - glyph.left;
                    const int gy = y - (top - glyph.top);
                    // Cell pixels outside the glyph's box, and every pixel of an absent code, must
                    // be unset in the imported font.
                    const bool inside =
                        glyph.present && gx >= 0 && gx < glyph.width && gy >= 0 && gy < glyph.rows;
                    const bool drawnPixel =
                        inside && glyph.pixels[static_cast<std::size_t>(gy * glyph.width + gx)];
                    differences += drawnPixel != font.set(code, x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(differences, 0) << "code " << code;
        }
    }
}

// A font whose glyphs all lie outside 0-126 would give a blank font, so the import is refused.
TEST_F(QkfRealBdf, AFontWithNoGlyphInCodes0To126IsRefused) {
    for (const char* name : {"k14", "arabic24"}) {
        SCOPED_TRACE(name);
        const std::string bdf = path(std::string(name) + ".bdf");
        const std::string qkf = path(std::string(name) + ".qkf");
        ASSERT_EQ(
            testsupport::run_process({"/usr/bin/pcf2bdf", "-o", bdf, kMiscFonts + name + ".pcf.gz"})
                .exitCode,
            0);
        const BdfCounts counts = count_glyphs(tooltest::read_text(bdf));
        ASSERT_EQ(counts.kept, 0);
        const Outcome outcome = run({"import", bdf, "-o", qkf});
        // The refusal exits with 1, not 2, because the command line itself is valid. The summary
        // line is still printed before the refusal.
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "qkf: '" + bdf + "': " + std::to_string(counts.read) +
                                   " glyphs read, 0 kept (codes 0-126), " +
                                   std::to_string(counts.read) + " dropped\nqkf: '" + bdf +
                                   "' has no glyph for codes 0 to 126, so the font would be blank "
                                   "(--allow-empty writes it)\n");
        // The refusal must leave no partial `.qkf` behind.
        EXPECT_FALSE(tooltest::file_exists(qkf));
    }
}

}  // namespace
