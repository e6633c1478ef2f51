// Undo and redo over every kind of change with the save-changes mark, the memory
// bound of the history, and the glyph operations on a small asymmetric glyph.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor_state.h"

namespace {

// Everything a change can touch: size, transparent value and every pixel.
std::vector<int> font_contents(const qkFont& font) {
    // Stops at the first empty glyph slot. Each glyph adds width columns of height values, so a
    // change of size also changes the vector's length.
    std::vector<int> all{font.width, font.height, font.transparent};
    for (int c = 0; c < kGlyphSlots && font.glyphs[c] != nullptr; ++c) {
        for (int x = 0; x < font.width; ++x) {
            all.insert(all.end(), font.glyphs[c][x], font.glyphs[c][x] + font.height);
        }
    }
    return all;
}

class HistoryTest : public ::testing::Test {
  protected:
    // A 4 by 3 font with one pixel set in the start glyph, so every change below differs from it.
    void SetUp() override {
        init_font(&state.font, 4, 3, 0);
        state.font.glyphs[kStartGlyph][1][1] = 0x111111;
    }
    // The history is dropped before the font is freed.
    void TearDown() override {
        state.forgetHistory();
        free_font(&state.font);
    }
    EditorState state;
};

// A named change for the table test. make performs it on the state, as one step or through an
// operation that opens its own step.
struct Change {
    const char* name;
    std::function<void(EditorState&)> make;
};

TEST_F(HistoryTest, EveryKindOfChangeIsOneStepAndTheSaveMarkFollows) {
    // Tool coordinates map to cells: x 15, 25 and 45 land on columns 0, 1 and 3, and y 25 and 35
    // on rows 0 and 1.
    const Change changes[] = {
        {"pencil stroke over three cells",
         [](EditorState& s) {
             s.beginChange();
             s.applyTool(15, 25);
             s.applyTool(25, 25);
             s.applyTool(25, 35);
             s.endChange();
         }},
        {"eraser stroke",
         [](EditorState& s) {
             s.tool = Tool::Eraser;
             s.beginChange();
             s.applyTool(25, 35);
             s.endChange();
         }},
        {"fill",
         [](EditorState& s) {
             s.tool = Tool::Fill;
             s.currentColour = 0x00FF00;
             s.beginChange();
             s.applyTool(15, 25);
             s.endChange();
         }},
        {"conversion of the whole font",
         [](EditorState& s) {
             s.beginChange();
             // Writes into every stored glyph within one step, and all of it must undo together.
             for (int c = 0; c < kStoredGlyphs; ++c) {
                 s.storePixel(c, c % 4, c % 3, 0x200 + c);
             }
             s.endChange();
         }},
        {"bitmap import into the current glyph",
         [](EditorState& s) {
             s.beginChange();
             for (int x = 0; x < 4; ++x) {
                 s.storePixel(s.currentGlyph, x, 2, 0x300 + x);
             }
             s.endChange();
         }},
        {"set transparent colour",
         [](EditorState& s) {
             s.beginChange();
             s.setTransparent(0x00ABCDEF);
             s.endChange();
         }},
        {"new font of another size", [](EditorState& s) { s.startNewFont(2, 5); }},
        {"invert", [](EditorState& s) { s.applyGlyphOperation(GlyphOperation::Invert); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Clears the mark as Save leaves it, so each change starts from a saved state.
        state.changed = false;  // as Save leaves it
        const std::vector<int> before = font_contents(state.font);
        change.make(state);
        const std::vector<int> after = font_contents(state.font);
        ASSERT_NE(before, after);
        EXPECT_TRUE(state.changed);

        EXPECT_TRUE(state.undo().done);
        EXPECT_EQ(before, font_contents(state.font));
        EXPECT_FALSE(state.changed) << "undone back to the saved state";
        EXPECT_TRUE(state.redo().done);
        EXPECT_EQ(after, font_contents(state.font));
        EXPECT_TRUE(state.changed);
        // Only the one step exists, so a second redo finds nothing.
        EXPECT_FALSE(state.redo().done) << "one step only";

        // Saved after the change: undoing now leaves the saved state.
        state.changed = false;
        state.undo();
        EXPECT_TRUE(state.changed);
        state.redo();
        EXPECT_FALSE(state.changed);
    }
}

TEST_F(HistoryTest, StepsWithoutChangesAreNotKeptAndNewChangesDropTheRedoSteps) {
    // Paints cell (0, 0), then tries a point off the grid, which changes nothing.
    state.beginChange();
    state.applyTool(15, 25);
    state.applyTool(500, 500);  // off the grid
    state.endChange();
    state.tool = Tool::Pencil;
    state.currentColour = 0x00FF00;
    // Paints cell (0, 0) green and then back to the start colour. The step ends with no net
    // change, so no step is kept.
    state.beginChange();
    state.applyTool(15, 25);
    state.currentColour = kStartColour;
    state.applyTool(15, 25);  // back to what the step began with
    state.endChange();
    // This undo reaches the first step. It is the only step, so a second undo finds nothing.
    EXPECT_TRUE(state.undo().done);
    EXPECT_EQ(0, state.font.glyphs[kStartGlyph][0][0]) << "the empty step was not kept";
    EXPECT_FALSE(state.undo().done);
    EXPECT_FALSE(state.changed);

    state.redo();
    EXPECT_EQ(kStartColour, state.font.glyphs[kStartGlyph][0][0]);
    state.undo();
    // A new step after an undo discards the step that was undone.
    state.beginChange();
    state.applyTool(35, 25);
    state.endChange();
    EXPECT_FALSE(state.redo().done) << "a new change drops what was undone";

    // A step opened while another is open (a button released outside the window)
    // closes the first.
    state.beginChange();
    state.applyTool(45, 25);
    state.beginChange();
    state.applyTool(45, 35);
    state.endChange();
    state.undo();
    EXPECT_EQ(kStartColour, state.font.glyphs[kStartGlyph][3][0]);
    EXPECT_EQ(0, state.font.glyphs[kStartGlyph][3][1]);
}

// Undoing the new font reports fontReplaced and restores width 4. Undoing the invert then reports
// glyph 65.
TEST_F(HistoryTest, UndoReportsTheGlyphOrAWholeFont) {
    state.currentGlyph = 65;
    state.applyGlyphOperation(GlyphOperation::Invert);
    state.startNewFont(3, 3);
    HistoryOutcome outcome = state.undo();
    EXPECT_TRUE(outcome.fontReplaced);
    EXPECT_EQ(4, state.font.width);
    outcome = state.undo();
    EXPECT_FALSE(outcome.fontReplaced);
    EXPECT_EQ(65, outcome.glyph);
    EXPECT_FALSE(state.undo().done);
}

TEST_F(HistoryTest, OpeningForgetsTheHistory) {
    state.applyGlyphOperation(GlyphOperation::Invert);
    state.changed = false;  // Open leaves a saved document
    state.forgetHistory();
    EXPECT_FALSE(state.undo().done);
    EXPECT_FALSE(state.changed);
    // Forgetting the history frees all of it, so its byte count is 0.
    EXPECT_EQ(0u, state.history.bytes());
}

TEST_F(HistoryTest, MemoryBoundsTheHistoryAndTheNewestStepStays) {
    // Every step here keeps one 4 x 3 glyph: room for ten of them.
    state.applyGlyphOperation(GlyphOperation::Invert);
    // The size of one step, measured from the first invert, sets a budget of ten and a half steps.
    const std::size_t oneStep = state.history.bytes();
    state.history.setBudget(10 * oneStep + oneStep / 2);
    for (int i = 1; i < 100; ++i) {
        // A different colour each time makes every invert change the glyph, so each one adds a
        // step.
        state.currentColour = 0x100 + i;
        state.applyGlyphOperation(GlyphOperation::Invert);
    }
    EXPECT_LE(state.history.bytes(), 10 * oneStep + oneStep / 2);
    int undone = 0;
    while (state.undo().done) {
        ++undone;
    }
    // Only the ten newest steps fit. The saved state was lost with the older steps, so the changed
    // mark stays set.
    EXPECT_EQ(10, undone);
    EXPECT_TRUE(state.changed) << "the saved state lies beyond the oldest step kept";

    // A step larger than the whole budget is still kept, alone.
    state.history.setBudget(10);
    state.startNewFont(30, 30);
    EXPECT_TRUE(state.undo().done);
    EXPECT_EQ(4, state.font.width);
    EXPECT_TRUE(state.redo().done);
    EXPECT_EQ(30, state.font.width);
}

// The fixture glyph, rows top to bottom; 0 is the transparent value:
//   1 3 0
//   2 0 4
using Rows = std::vector<std::vector<int>>;

struct OperationCase {
    GlyphOperation operation;
    const char* name;
    Rows expected;
};

// A 3 by 2 glyph in which every operation gives a distinct result.
class GlyphOperationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        init_font(&state.font, 3, 2, 0);
        set(kStartGlyph, Rows{{1, 3, 0}, {2, 0, 4}});
        // Invert turns cells holding the transparent 0 into this colour 9, and every other cell
        // into 0.
        state.currentColour = 9;
    }
    void TearDown() override {
        state.forgetHistory();
        free_font(&state.font);
    }
    // Rows are given top to bottom, but the font is indexed [x][y], so rows[y][x] is written to
    // glyphs[glyph][x][y].
    void set(int glyph, const Rows& rows) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                state.font.glyphs[glyph][x][y] = rows[y][x];
            }
        }
    }
    Rows rows(int glyph = kStartGlyph) const {
        Rows result(2, std::vector<int>(3));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                result[y][x] = state.font.glyphs[glyph][x][y];
            }
        }
        return result;
    }
    EditorState state;
};

TEST_F(GlyphOperationTest, EachOperationIsOneUndoStep) {
    set(5, Rows{{7, 7, 7}, {7, 7, 7}});
    // Shifts drop the cells pushed over the edge and fill the emptied side with 0. Shift left
    // turns row 1 3 0 into 3 0 0.
    const OperationCase cases[] = {
        {GlyphOperation::Clear, "clear", {{0, 0, 0}, {0, 0, 0}}},
        {GlyphOperation::FlipHorizontal, "flip horizontally", {{0, 3, 1}, {4, 0, 2}}},
        {GlyphOperation::FlipVertical, "flip vertically", {{2, 0, 4}, {1, 3, 0}}},
        {GlyphOperation::ShiftLeft, "shift left", {{3, 0, 0}, {0, 4, 0}}},
        {GlyphOperation::ShiftRight, "shift right", {{0, 1, 3}, {0, 2, 0}}},
        {GlyphOperation::ShiftUp, "shift up", {{2, 0, 4}, {0, 0, 0}}},
        {GlyphOperation::ShiftDown, "shift down", {{0, 0, 0}, {1, 3, 0}}},
        {GlyphOperation::Invert, "invert", {{0, 0, 9}, {0, 9, 0}}},
    };
    const Rows original = rows();
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.changed = false;
        EXPECT_TRUE(state.applyGlyphOperation(c.operation));
        EXPECT_EQ(c.expected, rows());
        EXPECT_TRUE(state.changed);
        EXPECT_EQ(Rows({{7, 7, 7}, {7, 7, 7}}), rows(5)) << "other glyphs stay";
        state.undo();
        EXPECT_EQ(original, rows());
        EXPECT_FALSE(state.changed);
        state.redo();
        EXPECT_EQ(c.expected, rows());
        // Undone at the end of each case, so every case starts from the original glyph.
        state.undo();
    }
}

TEST_F(GlyphOperationTest, CopyAndPasteIntoAnotherGlyph) {
    EXPECT_FALSE(state.applyGlyphOperation(GlyphOperation::Paste)) << "nothing copied yet";
    ASSERT_TRUE(state.copyGlyph());
    state.currentGlyph = 5;
    EXPECT_TRUE(state.applyGlyphOperation(GlyphOperation::Paste));
    EXPECT_EQ(rows(kStartGlyph), rows(5));
    // Pasting the same glyph again changes nothing, so it reports false and adds no step.
    EXPECT_FALSE(state.applyGlyphOperation(GlyphOperation::Paste)) << "no change, no step";
    state.undo();
    EXPECT_EQ(Rows({{0, 0, 0}, {0, 0, 0}}), rows(5));

    // Copied from a font of another size: the part both glyphs share.
    state.currentGlyph = kStartGlyph;
    state.copyGlyph();
    // Copied from a 3 by 2 glyph into a 2 by 3 font, only the shared top-left 2 by 2 is pasted.
    // Row 2 stays 0.
    state.startNewFont(2, 3);
    state.currentGlyph = 5;
    EXPECT_TRUE(state.applyGlyphOperation(GlyphOperation::Paste));
    EXPECT_EQ(1, state.font.glyphs[5][0][0]);
    EXPECT_EQ(3, state.font.glyphs[5][1][0]);
    EXPECT_EQ(2, state.font.glyphs[5][0][1]);
    EXPECT_EQ(0, state.font.glyphs[5][1][1]);
    EXPECT_EQ(0, state.font.glyphs[5][0][2]);
}

TEST_F(GlyphOperationTest, OperationsThatChangeNothingAddNoStep) {
    state.applyGlyphOperation(GlyphOperation::Clear);
    // Clearing an empty glyph, shifting it or flipping it changes nothing, so each reports false
    // and no step is kept.
    EXPECT_FALSE(state.applyGlyphOperation(GlyphOperation::Clear));
    EXPECT_FALSE(state.applyGlyphOperation(GlyphOperation::ShiftLeft));
    EXPECT_FALSE(state.applyGlyphOperation(GlyphOperation::FlipVertical));
    state.undo();
    EXPECT_EQ(Rows({{1, 3, 0}, {2, 0, 4}}), rows());
    EXPECT_FALSE(state.undo().done);
}

}  // namespace
