// Rasterising: 1-bit glyphs are pure on/off, greyscale glyphs are smooth, glyphs
// sit on the baseline, lines span the advance, and the cache keeps each glyph.
#include <font_engine.h>
#include <gtest/gtest.h>

#include <set>

#include "engine_test_support.h"

namespace {

using enginetest::coverage_at;
using enginetest::ink_of;
using enginetest::open_or_fail;
using enginetest::spec_for;

// Every printable ASCII code is checked: the buffer is exactly width times height bytes and each
// byte is 0 or 255; +value prints the byte as a number.
TEST(GlyphRender, OneBitCoverageIsOnlyOffOrOn) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20, false));
    ASSERT_NE(font, nullptr);
    for (std::uint32_t code = 32; code < 127; ++code) {
        const fontengine::Glyph& glyph = font->glyph(code);
        ASSERT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.width) * glyph.height);
        for (std::uint8_t value : glyph.coverage) {
            ASSERT_TRUE(value == 0 || value == 255) << "code " << code << " value " << +value;
        }
    }
}

// More than ten distinct levels show real smoothing; the minimum 0 shows the bitmap still has
// untouched background around the ring.
TEST(GlyphRender, AntialiasedCoverageHasIntermediateValues) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20, true));
    ASSERT_NE(font, nullptr);
    std::set<int> values;
    for (std::uint8_t value : font->glyph('O').coverage)
        values.insert(value);
    EXPECT_GT(values.size(), 10u);
    EXPECT_EQ(*values.begin(), 0);
}

// Cell rows run downwards and ink_of's bottom is exclusive, so bottom equal to ascent puts the
// last ink row directly above the baseline.
TEST(GlyphRender, GlyphsSitOnTheBaselineAndDescendersGoBelow) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(font, nullptr);
    const auto x = ink_of(font->glyph('x'));
    const auto g = ink_of(font->glyph('g'));
    const auto cap = ink_of(font->glyph('T'));
    EXPECT_EQ(x.bottom, font->ascent());
    EXPECT_EQ(cap.bottom, font->ascent());
    EXPECT_GT(g.bottom, font->ascent());
    EXPECT_LE(g.bottom, font->cellHeight());
    EXPECT_GE(cap.top, 0);
    EXPECT_EQ(ink_of(font->glyph(' ')).count, 0);
    EXPECT_GT(font->glyph(' ').advance, 0);
}

TEST(GlyphRender, UnderlineAndStrikeOutSpanTheAdvance) {
    fontengine::FontSpec spec = spec_for("Liberation Sans", -20);
    spec.underline = true;
    auto underlined = open_or_fail(spec);
    spec.underline = false;
    spec.strikeOut = true;
    auto struck = open_or_fail(spec);
    ASSERT_TRUE(underlined && struck);

    // A row counts only if every pixel from 0 to advance-1 is 255; coverage_at gives 0 outside the
    // bitmap, so a bitmap narrower than the advance fails.
    const auto fullRow = [](const fontengine::Glyph& glyph, int y) {
        for (int x = 0; x < glyph.advance; ++x) {
            if (coverage_at(glyph, x, y) != 255)
                return false;
        }
        return true;
    };
    // A space has no ink of its own, so every full row is the line.
    const fontengine::Glyph& underSpace = underlined->glyph(' ');
    const fontengine::Glyph& struckSpace = struck->glyph(' ');
    int underRows = 0, struckRows = 0;
    for (int y = 0; y < underlined->cellHeight(); ++y) {
        if (fullRow(underSpace, y)) {
            ++underRows;
            EXPECT_GE(y, underlined->ascent()) << "the underline lies below the baseline";
        }
        if (fullRow(struckSpace, y)) {
            ++struckRows;
            EXPECT_LT(y, struck->ascent()) << "the strike-out lies above the baseline";
            // For em 20 the ascent is 18, so this keeps the strike-out on rows 7 to 17.
            EXPECT_GT(y, struck->ascent() / 3);
        }
    }
    EXPECT_GE(underRows, 1);
    EXPECT_GE(struckRows, 1);
    // The line starts at column 0 and ends exactly at the advance, without overhang.
    EXPECT_EQ(ink_of(underSpace).right, underSpace.advance);
    EXPECT_EQ(ink_of(underSpace).left, 0);
    // A letter keeps its own ink besides the line.
    auto plain = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(plain, nullptr);
    EXPECT_GT(ink_of(underlined->glyph('o')).count, ink_of(plain->glyph('o')).count);
}

// glyph() returns a reference into the cache; it must stay valid while 1504 further codes are
// added, so cached entries may not move as storage grows.
TEST(GlyphRender, TheCacheReturnsTheSameGlyphObject) {
    auto font = open_or_fail(spec_for("DejaVu Sans", -16));
    ASSERT_NE(font, nullptr);
    const fontengine::Glyph* first = &font->glyph('A');
    for (std::uint32_t code = 0x20; code < 0x600; ++code)
        font->glyph(code);  // forces rehashes
    EXPECT_EQ(&font->glyph('A'), first);
}

// Two unrelated missing codes must share one bitmap, the face's own missing glyph, which has ink
// and an advance.
TEST(GlyphRender, MissingCharactersGetTheFacesMissingGlyph) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(font, nullptr);
    // Liberation Sans has no glyph for a control code or a private-use code point.
    const fontengine::Glyph& control = font->glyph(1);
    const fontengine::Glyph& privateUse = font->glyph(0xE123);
    EXPECT_GT(ink_of(control).count, 0);
    EXPECT_EQ(control.coverage, privateUse.coverage);
    EXPECT_GT(control.advance, 0);
}

}  // namespace
