// The preview's placing of glyphs by the text printer's spacing rules.
#include "text_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLayout, FollowsThePrintersAdvanceAndLineHeight) {
    qkFont font;
    zero(&font);
    init_font(&font, 3, 2, 0);
    const int a = 'A';
    const int b = 'B';
    font.glyphs[a][1][0] = 5;  // ink in column 1, rows 0 and 1
    font.glyphs[a][1][1] = 5;
    font.glyphs[b][2][0] = 6;  // ink in column 2, row 0
    const TextLayout layout = layout_text(font, "AB A\nB");
    struct Expected {
        int code, x, y;
    };
    // A advances 1, B 2; the blank has no ink and moves by B's 2; the newline moves
    // down by the lowest ink row so far (1) and back to the start.
    const Expected expected[] = {{'A', 0, 0}, {'B', 1, 0}, {'A', 5, 0}, {'B', 0, 1}};
    ASSERT_EQ(4u, layout.glyphs.size());
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].code, layout.glyphs[i].code);
        EXPECT_EQ(expected[i].x, layout.glyphs[i].x);
        EXPECT_EQ(expected[i].y, layout.glyphs[i].y);
    }
    EXPECT_EQ(7, layout.width);
    EXPECT_EQ(2, layout.height);

    // A newline before any ink does not move down, and a glyph without ink before
    // any other moves the pen by nothing.
    const TextLayout second = layout_text(font, "\n B");
    ASSERT_EQ(1u, second.glyphs.size());
    EXPECT_EQ('B', second.glyphs[0].code);
    EXPECT_EQ(0, second.glyphs[0].x);
    EXPECT_EQ(0, second.glyphs[0].y);
    free_font(&font);

    qkFont empty;
    zero(&empty);
    EXPECT_TRUE(layout_text(empty, "abc").glyphs.empty());
}

}  // namespace
