// Glyph-grid geometry, hit testing and the three tools on real font records.
#include "editor_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class EditorStateTest : public ::testing::Test {
  protected:
    void SetUp() override { init_font(&state.font, 20, 25, 0); }
    void TearDown() override { free_font(&state.font); }

    int pixel(int x, int y, int glyph = kStartGlyph) const {
        return state.font.glyphs[glyph][x][y];
    }

    EditorState state;
};

TEST_F(EditorStateTest, StartsWithTheDocumentedValues) {
    EXPECT_EQ(state.currentGlyph, 97);
    EXPECT_EQ(state.currentColour, 0x000000FF);
    EXPECT_EQ(state.tool, Tool::Pencil);
    EXPECT_STREQ(state.fileName, "Untitled.qkf");
    EXPECT_FALSE(state.eraserPressed || state.pencilPressed || state.fillPressed);
    EXPECT_EQ(static_cast<int>(Tool::Eraser), 0);
    EXPECT_EQ(static_cast<int>(Tool::Pencil), 1);
    EXPECT_EQ(static_cast<int>(Tool::Fill), 2);
}

TEST_F(EditorStateTest, GeometryFollowsTheFontSize) {
    EXPECT_EQ(state.cellRect({0, 0}), (Rect{10, 20, 20, 30}));
    EXPECT_EQ(state.cellRect({19, 24}), (Rect{200, 260, 210, 270}));
    EXPECT_EQ(state.gridArea(), (Rect{0, 0, 210, 270}));
    EXPECT_EQ(state.mainWindowSize().width, 350);
    EXPECT_EQ(state.mainWindowSize().height, 350);

    init_font(&state.font, 30, 40, 0);
    EXPECT_EQ(state.mainWindowSize().width, 450);
    EXPECT_EQ(state.mainWindowSize().height, 500);
}

struct HitCase {
    int px, py;
    bool hit;
    int x, y;
};

TEST_F(EditorStateTest, HitTestSharesBordersWithTheLeftAndUpperCell) {
    const HitCase cases[] = {
        {10, 20, true, 0, 0},     {20, 30, true, 0, 0},    {21, 31, true, 1, 1},
        {30, 40, true, 1, 1},     {31, 20, true, 2, 0},    {210, 270, true, 19, 24},
        {200, 260, true, 18, 23}, {9, 20, false, 0, 0},    {10, 19, false, 0, 0},
        {211, 100, false, 0, 0},  {100, 271, false, 0, 0}, {65535, 65535, false, 0, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.px << ", " << c.py << ")");
        const std::optional<GridCell> cell = state.hitCell(c.px, c.py);
        ASSERT_EQ(cell.has_value(), c.hit);
        if (c.hit) {
            EXPECT_EQ(*cell, (GridCell{c.x, c.y}));
        }
    }
}

TEST_F(EditorStateTest, PencilPaintsOneCellAndAsksForItsWidenedSquare) {
    const std::optional<Rect> repaint = state.applyTool(15, 25);
    ASSERT_TRUE(repaint.has_value());
    EXPECT_EQ(*repaint, (Rect{9, 19, 21, 31}));
    EXPECT_EQ(pixel(0, 0), 0xFF);
    EXPECT_EQ(pixel(1, 0), 0);
    EXPECT_EQ(state.font.glyphs[96][0][0], 0) << "another glyph changed";
}

TEST_F(EditorStateTest, NoOpsReturnNothing) {
    ASSERT_TRUE(state.applyTool(15, 25).has_value());
    EXPECT_FALSE(state.applyTool(15, 25).has_value()) << "pencil on its own colour";
    EXPECT_FALSE(state.applyTool(5, 5).has_value()) << "outside the grid";

    state.tool = Tool::Eraser;
    EXPECT_FALSE(state.applyTool(35, 45).has_value()) << "eraser on a transparent cell";

    state.tool = Tool::Fill;
    state.currentColour = 0;
    EXPECT_FALSE(state.applyTool(35, 45).has_value()) << "fill on the colour it would paint";
}

TEST_F(EditorStateTest, EraserWritesTheTransparentValueOfTheMomentOfTheClick) {
    state.applyTool(15, 25);
    state.font.transparent = 0x00123456;
    state.tool = Tool::Eraser;
    ASSERT_TRUE(state.applyTool(15, 25).has_value());
    EXPECT_EQ(pixel(0, 0), 0x00123456);

    state.font.transparent = 0x00ABCDEF;
    EXPECT_EQ(pixel(0, 0), 0x00123456) << "a later transparent change rewrote an erased pixel";
}

TEST_F(EditorStateTest, FillReplacesTheColourInSeparateAreasOfTheGlyphOnly) {
    // Two separate islands of colour 7 in the glyph and one in another glyph.
    state.font.glyphs[97][0][0] = 7;
    state.font.glyphs[97][19][24] = 7;
    state.font.glyphs[98][5][5] = 7;
    state.currentColour = 0x00FF00;
    state.tool = Tool::Fill;

    const std::optional<Rect> repaint = state.applyTool(15, 25);
    ASSERT_TRUE(repaint.has_value());
    EXPECT_EQ(*repaint, (Rect{0, 0, 225, 275}));
    EXPECT_EQ(pixel(0, 0), 0x00FF00);
    EXPECT_EQ(pixel(19, 24), 0x00FF00);
    EXPECT_EQ(pixel(1, 0), 0) << "a pixel of another colour changed";
    EXPECT_EQ(state.font.glyphs[98][5][5], 7) << "fill reached another glyph";
}

TEST_F(EditorStateTest, ChangesMarkTheDocumentAndNoOpsDoNot) {
    EXPECT_FALSE(state.changed);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool marks;
    };
    const Step steps[] = {
        {"pencil", [this] { state.applyTool(15, 25); }, true},
        {"pencil on its own colour", [this] { state.applyTool(15, 25); }, false},
        {"pencil outside the grid", [this] { state.applyTool(5, 5); }, false},
        {"eraser on a transparent cell",
         [this] {
             state.tool = Tool::Eraser;
             state.applyTool(35, 45);
         },
         false},
        {"eraser", [this] { state.applyTool(15, 25); }, true},
        {"fill with the colour it would paint",
         [this] {
             state.tool = Tool::Fill;
             state.currentColour = 0;
             state.applyTool(35, 45);
         },
         false},
        {"fill",
         [this] {
             state.currentColour = 0x00FF00;
             state.applyTool(35, 45);
         },
         true},
        {"replaceColour of an absent colour", [this] { state.replaceColour(0x123, 0x456); }, false},
        {"replaceColour onto itself", [this] { state.replaceColour(0x00FF00, 0x00FF00); }, false},
        {"storePixel of the same value", [this] { state.storePixel(3, 1, 1, 0); }, false},
        {"storePixel", [this] { state.storePixel(3, 1, 1, 0x42); }, true},
        {"setTransparent to the same value", [this] { state.setTransparent(0); }, false},
        {"setTransparent", [this] { state.setTransparent(0x00ABCDEF); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        state.changed = false;
        step.act();
        EXPECT_EQ(step.marks, state.changed);
    }
    EXPECT_EQ(state.font.glyphs[3][1][1], 0x42);
    EXPECT_EQ(state.font.transparent, 0x00ABCDEF);
}

TEST(EditorStateEmptyFont, HasNoCells) {
    EditorState state;
    EXPECT_EQ(state.gridArea(), (Rect{0, 0, 10, 20}));
    // Not the grid's 150 x 100: the window always holds the side panel down to
    // the tool label (y 280) and the web address line below it (to x 210 and
    // y 310), with margins.
    EXPECT_EQ(state.mainWindowSize().width, 215);
    EXPECT_EQ(state.mainWindowSize().height, 315);
    EXPECT_EQ(state.webAddressTop(), 285);
    EXPECT_FALSE(state.hitCell(10, 20).has_value());
    EXPECT_FALSE(state.applyTool(10, 20).has_value());
}

TEST(ToolLabel, NamesEachTool) {
    EXPECT_STREQ(EditorState::toolLabel(Tool::Eraser), "[ Eraser ]");
    EXPECT_STREQ(EditorState::toolLabel(Tool::Pencil), "[ Pencil ]");
    EXPECT_STREQ(EditorState::toolLabel(Tool::Fill), "[ Fill ]");
}

struct PackCase {
    const char* red;
    const char* green;
    const char* blue;
    int expected;
};

TEST(PackColour, ReadsEachTextAsADecimalModulo256) {
    const PackCase cases[] = {
        {"255", "0", "0", 0x0000FF},    {"0", "128", "255", 0xFF8000},
        {"256", "-1", "300", 0x2CFF00}, {"12abc", "", "  7", 0x07000C},
        {"+7", "0x1F", "-0", 0x000007}, {"511", "\t 1", "99999999999999999999", 0xFF01FF},
        {"abc", "-", "+", 0},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << " / " << c.green << " / " << c.blue);
        EXPECT_EQ(EditorState::packColour(c.red, c.green, c.blue), c.expected);
    }
}

}  // namespace

namespace {

// The frame the layer's main window has around its client area (caption, menu bar
// and borders); only the minimum size depends on it.
constexpr WindowSize kFrame{6, 44};

struct FitCase {
    int width, height;       // of the font
    int workW, workH;        // work area
    int side;                // expected cell side
    int windowW, windowH;    // expected outer size at that side
};

TEST(EditorStateCellSide, ShrinksToTheLargestWholeSideThatFitsTheWorkArea) {
    const FitCase cases[] = {
        // Fonts that fit at 10 keep the classic sizes.
        {20, 25, 1024, 768, 10, 350, 350},
        {40, 40, 1024, 768, 10, 550, 500},
        {8, 8, 1024, 768, 10, 230, 359},
        {1, 1, 1024, 768, 10, 221, 359},
        {86, 66, 1024, 768, 10, 1010, 760},
        {100, 120, 1024, 768, 5, 650, 700},
        {100, 120, 1920, 1080, 8, 950, 1060},
        {250, 250, 1024, 768, 2, 650, 600},
        {250, 250, 1920, 1080, 3, 900, 850},
        {250, 1, 1024, 768, 3, 900, 334},
        {1, 250, 1920, 1080, 3, 221, 850},
        // Nothing fits: the smallest side, and the window is what it is.
        {250, 250, 300, 300, 1, 400, 350},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " on " << c.workW
                                        << " x " << c.workH);
        EditorState state;
        init_font(&state.font, c.width, c.height, 0);
        state.frame = kFrame;
        state.cellSide = state.fitCellSide(c.workW, c.workH);
        EXPECT_EQ(c.side, state.cellSide);
        EXPECT_EQ(c.windowW, state.mainWindowSize().width);
        EXPECT_EQ(c.windowH, state.mainWindowSize().height);
        EXPECT_EQ(state.gridArea(),
                  (Rect{0, 0, 10 + c.side * c.width, 20 + c.side * c.height}));
        free_font(&state.font);
    }
}

TEST(EditorStateCellSide, HitTestsRepaintAreasAndCellsFollowTheSide) {
    EditorState state;
    init_font(&state.font, 250, 250, 0);
    state.cellSide = 2;
    EXPECT_EQ(state.cellRect({0, 0}), (Rect{10, 20, 12, 22}));
    EXPECT_EQ(state.cellRect({249, 249}), (Rect{508, 518, 510, 520}));
    const HitCase cases[] = {
        {10, 20, true, 0, 0},     {12, 22, true, 0, 0},      {13, 23, true, 1, 1},
        {14, 24, true, 1, 1},     {15, 20, true, 2, 0},      {510, 520, true, 249, 249},
        {509, 519, true, 249, 249}, {9, 20, false, 0, 0},    {511, 100, false, 0, 0},
        {100, 521, false, 0, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.px << ", " << c.py << ")");
        const std::optional<GridCell> cell = state.hitCell(c.px, c.py);
        ASSERT_EQ(c.hit, cell.has_value());
        if (c.hit) {
            EXPECT_EQ(c.x, cell->x);
            EXPECT_EQ(c.y, cell->y);
        }
    }
    state.beginChange();
    EXPECT_EQ(state.applyTool(510, 520), (Rect{507, 517, 511, 521}));
    EXPECT_EQ(state.font.glyphs[kStartGlyph][249][249], kStartColour);
    state.tool = Tool::Fill;
    state.currentColour = 0x00FF00;
    EXPECT_EQ(state.applyTool(10, 20), (Rect{0, 0, 525, 525}));
    state.endChange();

    state.cellSide = 1;
    const std::optional<GridCell> corner = state.hitCell(260, 270);
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(249, corner->x);
    EXPECT_EQ(249, corner->y);
    EXPECT_FALSE(state.hitCell(261, 100).has_value());
    free_font(&state.font);
}

}  // namespace
