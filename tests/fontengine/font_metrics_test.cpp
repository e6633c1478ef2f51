// Sizes in LOGFONT terms: a negative height is the em, a positive one the whole
// cell, and a width scales the em horizontally.
#include <font_engine.h>
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace {

using enginetest::ink_of;
using enginetest::open_or_fail;
using enginetest::spec_for;

// Liberation Sans: 2048 units per em, OS/2 winAscent 1854, winDescent 434, so
// an em of n pixels gives 1854 n / 2048 and 434 n / 2048, each rounded to the
// nearest pixel (em 11: 9.96 and 2.33; em 20: 18.1 and 4.24; em 32: 28.97 and
// 6.78; em 64: 57.94 and 13.56).
TEST(FontMetrics, NegativeHeightIsTheEmSize) {
    struct Case {
        int em, ascent, descent;
    };
    const Case cases[] = {{11, 10, 2}, {20, 18, 4}, {32, 29, 7}, {64, 58, 14}};
    for (const Case& c : cases) {
        auto font = open_or_fail(spec_for("Liberation Sans", -c.em));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->ascent(), c.ascent) << "em " << c.em;
        EXPECT_EQ(font->descent(), c.descent) << "em " << c.em;
        EXPECT_EQ(font->cellHeight(), c.ascent + c.descent) << "em " << c.em;
    }
}

TEST(FontMetrics, PositiveHeightIsTheCellHeightExactly) {
    for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
        for (int height : {1, 7, 10, 13, 24, 25, 37, 100}) {
            auto font = open_or_fail(spec_for(family, height));
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->cellHeight(), height) << family << " " << height;
            EXPECT_EQ(font->ascent() + font->descent(), height);
            EXPECT_GT(font->ascent(), font->descent()) << family << " " << height;
        }
    }
}

TEST(FontMetrics, TheSameEmGivesTheSameGlyphsWhicheverWayItIsAsked) {
    // A cell of 46 pixels holds an em of 46 * 2048 / 2288 = 41.2, rounded to 41.
    auto byCell = open_or_fail(spec_for("Liberation Sans", 46));
    auto byEm = open_or_fail(spec_for("Liberation Sans", -41));
    auto otherEm = open_or_fail(spec_for("Liberation Sans", -37));
    ASSERT_TRUE(byCell && byEm && otherEm);
    EXPECT_EQ(byCell->glyph('W').coverage, byEm->glyph('W').coverage);
    EXPECT_NE(byCell->glyph('W').coverage, otherEm->glyph('W').coverage);
}

TEST(FontMetrics, CapitalHeightGrowsWithTheEm) {
    // Liberation Sans capitals are 1409/2048 of the em tall.
    for (int em : {20, 40, 80}) {
        auto font = open_or_fail(spec_for("Liberation Sans", -em));
        ASSERT_NE(font, nullptr);
        const auto ink = ink_of(font->glyph('H'));
        const double expected = em * 1409.0 / 2048.0;
        EXPECT_NEAR(ink.bottom - ink.top, expected, 1.0) << "em " << em;
        EXPECT_EQ(ink.bottom, font->ascent()) << "'H' sits on the baseline at em " << em;
    }
}

TEST(FontMetrics, WidthScalesTheEmHorizontallyOnly) {
    auto natural = open_or_fail(spec_for("Liberation Sans", -40));
    ASSERT_NE(natural, nullptr);
    fontengine::FontSpec wide = spec_for("Liberation Sans", -40);
    wide.width = natural->averageWidth() * 2;
    auto wideFont = open_or_fail(wide);
    ASSERT_NE(wideFont, nullptr);
    EXPECT_EQ(wideFont->averageWidth(), wide.width);
    EXPECT_EQ(wideFont->cellHeight(), natural->cellHeight());
    const auto narrowInk = ink_of(natural->glyph('H'));
    const auto wideInk = ink_of(wideFont->glyph('H'));
    EXPECT_NEAR(wideInk.right - wideInk.left, 2 * (narrowInk.right - narrowInk.left), 2);
    EXPECT_EQ(wideInk.bottom - wideInk.top, narrowInk.bottom - narrowInk.top);
}

TEST(FontMetrics, DefaultAndExtremeSizesStayUsable) {
    auto byDefault = open_or_fail(spec_for("Liberation Sans", 0));
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->ascent(), 14);  // em 16: 14.48 and 3.39
    EXPECT_EQ(byDefault->descent(), 3);
    for (int height : {INT32_MIN, INT32_MAX, -100000}) {
        fontengine::FontSpec spec = spec_for("Liberation Sans", height);
        spec.width = height;
        std::string error;
        auto font = fontengine::Font::open(spec, &error);
        ASSERT_NE(font, nullptr) << height << ": " << error;
        EXPECT_GT(font->cellHeight(), 0);
        EXPECT_LE(font->cellHeight(), 2000);
        EXPECT_GT(font->glyph('W').advance, 0);
    }
}

// The bounding box is the face's, scaled to the em and rounded: DejaVu Sans spans
// 5763 of 2048 units (em 16: 45.02), DejaVu Sans Mono 2614 (20.42; twice as wide
// with a width of twice the average, em 33 across: 42.1), Liberation Sans 2567
// (20.05). The range is the OS/2 table's; a bitmap font without that table (a
// strike of six-pixel cells, codes 0 to 255) gives its character map's and its
// advance.
TEST(FontMetrics, BoundingBoxAndCharacterRangeComeFromTheFacesTables) {
    struct Case {
        const char* face;
        int width;
        int boxWidth;
        std::uint32_t first, last;
        bool fromOs2Table;
    };
    const Case cases[] = {
        {"DejaVu Sans", 0, 45, 32, 0xFFFF, true},
        {"DejaVu Sans Mono", 0, 20, 32, 0xFFFF, true},
        {"DejaVu Sans Mono", 20, 42, 32, 0xFFFF, true},
        {"Liberation Sans", 0, 20, 33, 0xFB02, true},
        {"/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz", 0, 6, 0, 0xFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        fontengine::FontSpec spec = spec_for(c.face, -16);
        spec.width = c.width;
        auto font = open_or_fail(spec);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->boundingBoxWidth(), c.boxWidth);
        const fontengine::CharacterRange range = font->characterRange();
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        EXPECT_EQ(range.fromOs2Table, c.fromOs2Table);
    }
}

}  // namespace
