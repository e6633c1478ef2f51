// The renderer path on SDL's software renderer: its picture, read back with
// SDL_RenderReadPixels, equals the surface printer's pixel for pixel, with the
// layout options, at the canvas's edges and under colour modulation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "printtext_reference.h"
#include "qkfont_sdl2.h"

namespace {

// Both canvases are filled with this before each case, so a picture that is entirely this value
// means nothing was drawn.
constexpr Uint32 kBackground = 0xFF203040u;

// An ARGB8888 canvas and a software renderer drawing on it.
class RenderCanvas {
  public:
    // The renderer is created only when the surface was, so a null renderer covers either failure
    // and made() reports both.
    RenderCanvas(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        // Cleared at construction so an untouched canvas reads back as the background.
        clear();
    }
    ~RenderCanvas() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    RenderCanvas(const RenderCanvas&) = delete;
    RenderCanvas& operator=(const RenderCanvas&) = delete;

    bool made() const { return renderer_ != nullptr; }
    SDL_Surface* surface() const { return surface_; }
    SDL_Renderer* renderer() const { return renderer_; }
    void clear() const { SDL_FillRect(surface_, nullptr, kBackground); }

    // The picture as the renderer reads it back.
    std::vector<Uint32> read_back() const {
        // One Uint32 per pixel with a pitch of w*4, so rows come back packed without padding, laid
        // out as surface_pixels() lays them.
        std::vector<Uint32> pixels(static_cast<std::size_t>(surface_->w) * surface_->h);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       surface_->w * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }
    // The picture straight from the surface's memory.
    std::vector<Uint32> surface_pixels() const {
        std::vector<Uint32> pixels;
        for (int y = 0; y < surface_->h; ++y) {
            // Rows are stepped by the surface's pitch, which may exceed w*4, and only w pixels of
            // each are copied, so the result matches read_back() element for element.
            const Uint32* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
            pixels.insert(pixels.end(), row, row + surface_->w);
        }
        return pixels;
    }

  private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

struct RenderCase {
    const char* name;
    int x;
    int y;
    const char* text;
    qkfLayout layout;
};

// Two demo-like lines; every control code and printable ASCII; a negative origin that cuts glyphs
// at the top and left, with blank lines between; a non-default gap and space with a double space;
// and bytes above 127, including a multi-byte UTF-8 sequence.
const RenderCase kRenderCases[] = {
    {"DemoLikeLines", 3, 2, "Hello from qkFont!\nThis is printed using qkFont ;]",
     {0, QKF_FORMAT_SPACE_WIDTH}},
    {"EveryCode", 0, 0,
     "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0b\x0c !\"#$%&'()*+,-./0123456789\n"
     ":;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7f",
     {0, QKF_FORMAT_SPACE_WIDTH}},
    {"CutAtEveryEdge", -6, -9, "bcd efg\nhij\n\n\nklmnopqrstuvwxyzABCDEFGHIJKLMNOP",
     {0, QKF_FORMAT_SPACE_WIDTH}},
    {"LayoutOptions", 1, 1, "Wide apart\nand  spaced", {4, 9}},
    {"CodesAbove127", 5, 5, "a\xC8\xFF\x80" "b\xe2\x82\xac", {1, 2}},
};

class GlyphAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The same value serves as init_font's fill and as the transparent value. The glyphs come
        // from fill_test_glyphs with a fixed seed, so every test in the fixture starts from the
        // same font.
        init_font(&font_, 11, 17, 0x00123456);
        font_.transparent = 0x00123456;
        fill_test_glyphs(&font_, 5u);
    }
    void TearDown() override { free_font(&font_); }

    qkFont font_{};
};

TEST_F(GlyphAtlasTest, RendererPictureEqualsTheSurfacePrinters) {
    RenderCanvas rendered(300, 90);
    RenderCanvas printed(300, 90);
    ASSERT_TRUE(rendered.made()) << SDL_GetError();
    // One atlas serves all cases, and each case clears both canvases first, so pictures from
    // earlier cases do not carry over.
    qkfAtlas* atlas = qkf_atlas_create(rendered.renderer(), &font_);
    ASSERT_NE(atlas, nullptr) << SDL_GetError();
    for (const RenderCase& render : kRenderCases) {
        SCOPED_TRACE(render.name);
        rendered.clear();
        printed.clear();
        ASSERT_EQ(qkf_render_text(atlas, &render.layout, render.x, render.y, render.text), 0)
            << SDL_GetError();
        qkf_print_text(&font_, &render.layout, printed.surface(), render.x, render.y, render.text);
        const std::vector<Uint32> expected = printed.surface_pixels();
        // Rules out a vacuous pass, where neither side draws and both pictures are plain
        // background.
        EXPECT_NE(expected, std::vector<Uint32>(expected.size(), kBackground));
        // The pictures are compared whole with ==, so a failure reports only that they differ, not
        // where.
        EXPECT_TRUE(rendered.read_back() == expected);
    }
    qkf_atlas_destroy(atlas);
}

TEST_F(GlyphAtlasTest, PrintfFormModulatedByTheAtlasColour) {
    RenderCanvas rendered(200, 60);
    RenderCanvas printed(200, 60);
    ASSERT_TRUE(rendered.made()) << SDL_GetError();
    qkfAtlas* atlas = qkf_atlas_create(rendered.renderer(), &font_);
    ASSERT_NE(atlas, nullptr) << SDL_GetError();
    // The font's colours times (128, 255, 64) / 255, as the renderer rounds them.
    qkFont modulated{};
    // A second font of the same size that holds the colours the renderer should produce; the
    // surface printer draws it as the reference.
    init_font(&modulated, font_.width, font_.height, 0);
    modulated.transparent = font_.transparent;
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int i = 0; i < font_.width; ++i) {
            for (int j = 0; j < font_.height; ++j) {
                const int value = font_.glyphs[c][i][j];
                // Transparent values are left unchanged, so they are still skipped. Red is scaled
                // by 128/255 and blue by 64/255, rounding down with integer division, and green is
                // kept because its factor is 255. For example, red 200 becomes 200*128/255 = 100.
                modulated.glyphs[c][i][j] =
                    value == font_.transparent
                        ? value
                        : getRval(value) * 128 / 255 | (getGval(value) << 8) |
                              (getBval(value) * 64 / 255) << 16;
            }
        }
    }
    ASSERT_EQ(qkf_atlas_set_colour(atlas, 128, 255, 64), 0);
    // The formatted text expands to "Value 255\nff", the string handed to the reference printer
    // below.
    ASSERT_EQ(qkf_render_printtextf(atlas, 2, 3, "%s %d\n%x", "Value", 255, 255), 0)
        << SDL_GetError();
    qkf_printtextf(&modulated, printed.surface(), 2, 3, "Value 255\nff");
    EXPECT_TRUE(rendered.read_back() == printed.surface_pixels());
    free_font(&modulated);
    qkf_atlas_destroy(atlas);
}

TEST_F(GlyphAtlasTest, TheAtlasKeepsItsOwnCopyAndAnEmptyFontDrawsNothing) {
    RenderCanvas rendered(120, 40);
    RenderCanvas printed(120, 40);
    ASSERT_TRUE(rendered.made()) << SDL_GetError();
    qkf_print_text(&font_, nullptr, printed.surface(), 0, 0, "abc");
    qkfAtlas* atlas = qkf_atlas_create(rendered.renderer(), &font_);
    ASSERT_NE(atlas, nullptr) << SDL_GetError();
    // Freeing the font before drawing checks that the atlas draws from what it took at creation.
    free_font(&font_);
    ASSERT_EQ(qkf_render_text(atlas, nullptr, 0, 0, "abc"), 0) << SDL_GetError();
    EXPECT_TRUE(rendered.read_back() == printed.surface_pixels());
    qkf_atlas_destroy(atlas);

    rendered.clear();
    // The atlas of this freed, empty font must still be created, and it must leave the canvas as
    // background even across a newline.
    qkfAtlas* empty = qkf_atlas_create(rendered.renderer(), &font_);  // font_ is empty now
    ASSERT_NE(empty, nullptr) << SDL_GetError();
    EXPECT_EQ(qkf_render_text(empty, nullptr, 0, 0, "abc\nabc"), 0);
    const std::vector<Uint32> picture = rendered.read_back();
    EXPECT_TRUE(picture == std::vector<Uint32>(picture.size(), kBackground));
    qkf_atlas_destroy(empty);
    // A null renderer gives no atlas, and rendering with a null atlas returns non-zero.
    EXPECT_EQ(qkf_atlas_create(nullptr, &font_), nullptr);
    EXPECT_NE(qkf_render_text(nullptr, nullptr, 0, 0, "a"), 0);
}

// The atlas finds ink by its position in the glyph, column * height + row:
// the largest font's last positions, a glyph whose column references were
// rearranged (so its columns are not back to back) and a font above the
// largest side, which has no positions that fit.
TEST(GlyphAtlasPositions, LargestFontAndRearrangedColumnsDrawAsTheSurfacePrinter) {
    struct Case {
        const char* name;
        int side;
        bool rearrange;
    };
    // The largest accepted side reaches the atlas's last positions. The rearranged case uses side
    // 23 only.
    const Case cases[] = {{"largest", kMaxFontSide, false}, {"rearranged", 23, true}};
    constexpr int kJ = 'j';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qkFont font{};
        init_font(&font, c.side, c.side, 7);
        font.transparent = 7;
        fill_test_glyphs(&font, 11u);
        // A distinct colour at the last column and row checks that position (side-1)*side +
        // (side-1), the last one, is found.
        font.glyphs[kJ][c.side - 1][c.side - 1] = 0x00FF00;  // the glyph's very last value
        if (c.rearrange) {
            // Swaps the column references 0 and 4 of glyph 'j', so its columns are no longer back
            // to back.
            std::swap(font.glyphs[kJ][0], font.glyphs[kJ][4]);
        }
        // Room for three glyphs of this side plus margins around the origin (2, 1).
        RenderCanvas rendered(3 * c.side + 8, c.side + 4);
        RenderCanvas printed(3 * c.side + 8, c.side + 4);
        ASSERT_TRUE(rendered.made()) << SDL_GetError();
        qkfAtlas* atlas = qkf_atlas_create(rendered.renderer(), &font);
        ASSERT_NE(atlas, nullptr) << SDL_GetError();
        // "jHj" puts the changed glyph at both ends of the line, with a different glyph between
        // them.
        ASSERT_EQ(qkf_render_text(atlas, nullptr, 2, 1, "jHj"), 0) << SDL_GetError();
        qkf_print_text(&font, nullptr, printed.surface(), 2, 1, "jHj");
        EXPECT_TRUE(rendered.read_back() == printed.surface_pixels());
        qkf_atlas_destroy(atlas);
        if (c.rearrange) {
            // Restores the original column order before free_font.
            std::swap(font.glyphs[kJ][0], font.glyphs[kJ][4]);
        }
        free_font(&font);
    }

    qkFont oversized{};
    // One column wider than the largest side. Creation must fail and leave an SDL error containing
    // "larger than".
    init_font(&oversized, kMaxFontSide + 1, 2, 0);
    RenderCanvas canvas(8, 8);
    EXPECT_EQ(qkf_atlas_create(canvas.renderer(), &oversized), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find("larger than"), std::string::npos);
    free_font(&oversized);
}

}  // namespace
