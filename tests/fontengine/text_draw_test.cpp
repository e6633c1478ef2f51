// Text drawing into a canvas: blending, opaque cells, clipping, the pen, and one
// reference image that pins placement on the baseline.
#include <font_engine.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace {

using enginetest::open_or_fail;
using enginetest::spec_for;
using fontengine::blend_colour;
using fontengine::Canvas;
using fontengine::draw_text;

// Fill for untouched pixels: any pixel still equal to it afterwards was never written.
constexpr std::uint32_t kSentinel = 0x00ABCDEF;

// canvas.pixels points into this object's own vector, so a copy would still draw into the
// original's pixels. Stride equals width, and clipLeft and clipTop keep Canvas's defaults.
struct TestCanvas {
    TestCanvas(int w, int h, std::uint32_t fill = kSentinel)
        : pixels(static_cast<std::size_t>(w) * h, fill) {
        canvas.pixels = pixels.data();
        canvas.width = w;
        canvas.height = h;
        canvas.stride = w;
        canvas.clipRight = w;
        canvas.clipBottom = h;
    }
    // Indexes by stride rather than canvas.width, so it reads the whole backing row even when the
    // canvas is narrowed to a view.
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * canvas.stride + x];
    }
    std::vector<std::uint32_t> pixels;
    Canvas canvas;
};

// Each channel blends as (fg*c + bg*(255-c) + 127)/255; for blue 255 over red 255 at 64: blue
// (16320+127)/255 = 64, red (48705+127)/255 = 191, giving 0x00BF0040.
TEST(BlendColour, Table) {
    struct Case {
        std::uint32_t fg, bg;
        std::uint8_t coverage;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0x00FFFFFF, 0x00000000, 255, 0x00FFFFFF},
        {0x00123456, 0x00ABCDEF, 255, 0x00123456},
        {0x00123456, 0x00ABCDEF, 0, 0x00ABCDEF},
        {0x00FFFFFF, 0x00000000, 128, 0x00808080},  // (255*128 + 127) / 255 = 128
        {0x00FFFFFF, 0x00000000, 1, 0x00010101},    // (255 + 127) / 255 = 1
        {0x000000FF, 0x00FF0000, 64, 0x00BF0040},   // channels blend separately
        {0x00000064, 0x000000C8, 127, 0x00000096},  // (100*127 + 200*128 + 127) / 255 = 150
        {0xFF00FF00, 0xFF000000, 255, 0x0000FF00},  // bits 24-31 never survive
        {0x0000FF00, 0xFF0000FF, 0, 0x000000FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blend_colour(c.fg, c.bg, c.coverage), c.expected)
            << std::hex << c.fg << " over " << c.bg << " at " << std::dec << +c.coverage;
    }
}

TEST(DrawText, OpaqueFillsEachCellAndLeavesTheRestAlone) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(font, nullptr);
    TestCanvas target(80, 40);
    const std::uint32_t colour = 0x0000FF00, background = 0x00102030;
    // The return value is the pen position after the advances of all three glyphs.
    const int end = draw_text(target.canvas, 5, 3, "i.W", *font, colour, background, true);
    const int expectedEnd =
        5 + font->glyph('i').advance + font->glyph('.').advance + font->glyph('W').advance;
    EXPECT_EQ(end, expectedEnd);
    int lit = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            // With a 1-bit font, each pixel inside the cells is exactly foreground or background,
            // and nothing outside them may change.
            const bool inCells = x >= 5 && x < end && y >= 3 && y < 3 + font->cellHeight();
            const std::uint32_t pixel = target.at(x, y);
            if (!inCells) {
                ASSERT_EQ(pixel, kSentinel) << "outside the cells at " << x << "," << y;
            } else {
                ASSERT_TRUE(pixel == colour || pixel == background) << x << "," << y;
                lit += pixel == colour;
            }
        }
    }
    EXPECT_GT(lit, 20);
}

// Drawing at (0, 0) makes cell and canvas coordinates match. With opaque off, the red background
// argument never appears: zero coverage leaves the fill, and other coverage blends over it.
TEST(DrawText, TransparentDrawingKeepsTheBackground) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20, true));
    ASSERT_NE(font, nullptr);
    TestCanvas target(40, 30, 0x00000080);
    draw_text(target.canvas, 0, 0, "O", *font, 0x00FFFFFF, 0x00FF0000, false);
    const fontengine::Glyph& glyph = font->glyph('O');
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int coverage = enginetest::coverage_at(glyph, x, y);
            const std::uint32_t expected =
                coverage == 0
                    ? 0x00000080u
                    : blend_colour(0x00FFFFFF, 0x00000080, static_cast<std::uint8_t>(coverage));
            ASSERT_EQ(target.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST(DrawText, NothingIsWrittenOutsideTheClip) {
    auto font = open_or_fail(spec_for("DejaVu Sans", -30));
    ASSERT_NE(font, nullptr);
    struct Clip {
        int left, top, right, bottom;
        int x, y;
    };
    // The cases cover a clip wider than the canvas, an inverted clip that must draw nothing, and
    // pen positions far enough out to overflow naive sums.
    const Clip clips[] = {
        {10, 5, 30, 20, 0, 0},         // inside the canvas
        {-50, -50, 500, 500, -7, -9},  // larger than the canvas, text off the top left
        {0, 0, 64, 48, 50, 40},        // text running off the bottom right
        {20, 20, 10, 10, 0, 0},        // empty
        {0, 0, 64, 48, -1000000000, 5}, {0, 0, 64, 48, 5, 2000000000},
    };
    for (const Clip& clip : clips) {
        TestCanvas target(64, 48);
        target.canvas.clipLeft = clip.left;
        target.canvas.clipTop = clip.top;
        target.canvas.clipRight = clip.right;
        target.canvas.clipBottom = clip.bottom;
        draw_text(target.canvas, clip.x, clip.y, "Wg@M", *font, 0x00FFFFFF, 0, true);
        int changed = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool inClip =
                    x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (!inClip) {
                    ASSERT_EQ(target.at(x, y), kSentinel) << x << "," << y << " clip " << clip.left;
                }
                changed += target.at(x, y) != kSentinel;
            }
        }
        // Only clips that are not empty and text that is not far outside must show ink: the case
        // at y 2000000000 needs no change, while text at (50, 40) still reaches the corner.
        const bool textReachesClip = clip.left < clip.right && clip.x > -1000 && clip.y < 1000;
        if (textReachesClip) {
            EXPECT_GT(changed, 0) << "clip " << clip.left << "," << clip.top;
        }
    }
}

TEST(DrawText, AStrideWiderThanTheCanvasIsRespected) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(font, nullptr);
    TestCanvas target(50, 30);
    // clipRight of 1000 leaves only the canvas width to stop drawing at column 30; columns 30 to
    // 49 of each backing row must keep the sentinel.
    target.canvas.width = 30;  // a 30-pixel view into 50-pixel rows
    target.canvas.clipRight = 1000;
    draw_text(target.canvas, 0, 0, "MMMM", *font, 0x00FFFFFF, 0, true);
    for (int y = 0; y < 30; ++y) {
        for (int x = 30; x < 50; ++x)
            ASSERT_EQ(target.at(x, y), kSentinel) << x << "," << y;
    }
    Canvas empty;  // no pixels at all: nothing to draw, nothing to crash
    // A default Canvas still advances the pen and must return a positive end.
    EXPECT_GT(draw_text(empty, 0, 0, "A", *font, 0x00FFFFFF, 0, true), 0);
}

TEST(DrawText, InvalidBytesDrawTheReplacementGlyph) {
    auto font = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(font, nullptr);
    TestCanvas invalid(40, 30), replacement(40, 30);
    // A lone 0xFF byte is not valid UTF-8 and must draw exactly like U+FFFD encoded in UTF-8, and
    // must draw something.
    draw_text(invalid.canvas, 0, 0, "\xFF", *font, 0x00FFFFFF, 0, true);
    draw_text(replacement.canvas, 0, 0, "\xEF\xBF\xBD", *font, 0x00FFFFFF, 0, true);
    EXPECT_EQ(invalid.pixels, replacement.pixels);
    EXPECT_NE(invalid.pixels, TestCanvas(40, 30).pixels);
}

// Writes a canvas as a greyscale PGM so a failing comparison can be looked at.
void write_pgm(const std::string& path, const std::vector<std::string>& rows) {
    // A file that cannot be opened is skipped silently; the image width comes from the first row.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fprintf(file, "P2\n%zu %zu\n255\n", rows.empty() ? 0 : rows[0].size(), rows.size());
    for (const std::string& row : rows) {
        for (char c : row)
            std::fprintf(file, "%d ", c == '#' ? 255 : c == '.' ? 0 : 128);
        std::fprintf(file, "\n");
    }
    std::fclose(file);
}

TEST(DrawText, MatchesTheReferenceImage) {
    // Liberation Sans, em 20, 1-bit, white on black at (1, 0): baseline on row 18.
    const std::vector<std::string> expected = {
#include "reference_Ag_em20.inc"
    };
    auto font = open_or_fail(spec_for("Liberation Sans", -20));
    ASSERT_NE(font, nullptr);
    // expected must hold at least one row, since the width is read from its first row.
    const int width = static_cast<int>(expected[0].size());
    const int height = static_cast<int>(expected.size());
    TestCanvas target(width, height, 0);
    draw_text(target.canvas, 1, 0, "Ag", *font, 0x00FFFFFF, 0, true);
    std::vector<std::string> actual;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = target.at(x, y);
            // Any pixel that is not pure white or pure black becomes '?', so a blended or stray
            // value fails the comparison.
            row += pixel == 0x00FFFFFF ? '#' : pixel == 0 ? '.' : '?';
        }
        actual.push_back(row);
    }
    if (actual != expected) {
        // The two images are written only on a mismatch, into the build's test output folder.
        const std::string base = std::string(QKF_TEST_OUTPUT_DIR) + "/reference_Ag_em20";
        write_pgm(base + "_expected.pgm", expected);
        write_pgm(base + "_actual.pgm", actual);
        ADD_FAILURE() << "drawing differs from the reference; see " << base << "_*.pgm";
    }
}

}  // namespace
