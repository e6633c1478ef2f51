// The ink lists behind the printers' direct path, found both ways a processor
// may take: by picking each step's places with the mask (where the processor
// has the instructions) and by listing positions first. Each must store the
// glyph the rules draw, and leave the pen what the rules leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "glyph_ink_lists_internal.h"
#include "printtext.h"
#include "printtext_reference.h"

namespace {

// Maps a glyph value to itself, so the stored picture shows the values.
struct SameValue {
    std::uint32_t map(int value) const { return static_cast<std::uint32_t>(value); }
};

constexpr std::uint32_t kUntouched = 0xDEADBEEFu;
constexpr int kPadding = 3;  // pixels past each row, which nothing may write

// What storing one glyph from the lists gave: the cell's memory and the pen's
// advance and lowest row.
struct StoredGlyph {
    std::vector<std::uint32_t> cell;
    int advance;
    int lowestRow;
};

StoredGlyph store_glyph(const qkFont& font, int code, bool byPlaces) {
    const int pitch = (font.width + kPadding) * 4;
    glyph_ink::InkLists lists(font, 4, pitch, byPlaces);
    StoredGlyph stored{
        std::vector<std::uint32_t>(static_cast<std::size_t>(font.width + kPadding) * font.height,
                                   kUntouched),
        0, 0};
    const glyph_ink::GlyphInk& ink = lists.ink_of(code);
    SameValue mapper;
    lists.store<std::uint32_t>(reinterpret_cast<unsigned char*>(stored.cell.data()), ink, mapper);
    stored.advance = ink.advance;
    stored.lowestRow = ink.lowestRow;
    return stored;
}

StoredGlyph rules_glyph(const qkFont& font, int code) {
    StoredGlyph expected{
        std::vector<std::uint32_t>(static_cast<std::size_t>(font.width + kPadding) * font.height,
                                   kUntouched),
        -1, -1};
    for (const PixelWrite& write :
         reference_writes(font, 0, 0, std::string(1, static_cast<char>(code)))) {
        expected.cell[static_cast<std::size_t>(write.y) * (font.width + kPadding) + write.x] =
            static_cast<std::uint32_t>(write.value);
        expected.advance = write.x;
        expected.lowestRow = std::max(expected.lowestRow, write.y);
    }
    return expected;
}

void expect_both_ways_store_the_rules(const qkFont& font, const std::vector<int>& codes) {
    std::vector<bool> ways = {false};
    if (ink_scan::has_place_scan()) {
        ways.push_back(true);
    }
    for (const bool byPlaces : ways) {
        for (const int code : codes) {
            SCOPED_TRACE(::testing::Message()
                         << font.width << " x " << font.height << ", code " << code
                         << (byPlaces ? ", by places" : ", by positions"));
            const StoredGlyph stored = store_glyph(font, code, byPlaces);
            const StoredGlyph expected = rules_glyph(font, code);
            EXPECT_EQ(stored.cell, expected.cell);
            EXPECT_EQ(stored.advance, expected.advance);
            EXPECT_EQ(stored.lowestRow, expected.lowestRow);
        }
    }
}

TEST(InkListsTest, BothWaysOfFindingInkStoreTheRulesGlyph) {
    // Seeded glyphs of every density, in several values, at sizes around the
    // comparison step; codes 0 (no ink), 8 (all ink) and some between.
    const int sizes[][2] = {{1, 1}, {7, 9}, {3, 16}, {5, 17}, {20, 25}, {60, 60}};
    for (const auto& size : sizes) {
        qkFont font;
        zero(&font);
        init_font(&font, size[0], size[1], 0x00102030);
        font.transparent = 0x00102030;
        fill_test_glyphs(&font, 11);
        expect_both_ways_store_the_rules(font, {0, 1, 4, 7, 8, 'A'});
        free_font(&font);
    }
    // One value throughout ('m'), and columns no longer back to back in two
    // values ('q').
    qkFont font;
    make_format_test_font(&font);
    expect_both_ways_store_the_rules(font, {'m', 'q'});
    free_format_test_font(&font);
}

}  // namespace
