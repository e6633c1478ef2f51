// qkSprite: loading BMP files, the failure message, and where display() puts
// the picture on the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "qk_sprite.h"
#include "scratch_folder.h"
#include "sdl_test_env.h"
#include "stdio_capture.h"

namespace {

constexpr int kScreenWidth = 40;
constexpr int kScreenHeight = 30;
constexpr int kPictureWidth = 6;
constexpr int kPictureHeight = 4;
char kCaption[] = "qkSprite test";

// A distinct, non-zero colour for every picture pixel.
Uint32 picture_colour(int x, int y) {
    // Steps of 0x21 per column and 0x2100 per row never carry into the next byte; the largest,
    // picture_colour(5, 3), is 0x00402010 + 0xA5 + 0x6300 = 0x004083B5.
    return 0x00402010u + static_cast<Uint32>(x) * 0x21u + static_cast<Uint32>(y) * 0x2100u;
}

class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        use_dummy_video_driver();
        // A fresh window for each test, so nothing from the previous test's SDL session is reused.
        window_ = qkHwnd{};
        // Whatever init prints to stdout is captured and dropped rather than mixed into the test
        // log.
        StdioCapture output(stdout);
        // The screen is asked for at 32 bits, which screen_colour relies on when it reads 4 bytes
        // per pixel.
        ASSERT_EQ(window_.init(kCaption, kScreenWidth, kScreenHeight, 32, false), 0);
        output.finish();
        // The whole screen starts black, the colour expect_picture_at wants outside the picture.
        window_.clear();
        scratch_.emplace("qkf_sprite_");
        ASSERT_TRUE(scratch_->made());
        folder_ = scratch_->path();
        picturePath_ = folder_ + "/picture.bmp";
        write_picture(picturePath_, 0);
    }
    void TearDown() override {
        // The scratch folder goes before SDL_Quit, which ends the video session the next test's
        // init starts again.
        scratch_.reset();
        SDL_Quit();
    }

    // A 24-bit BMP whose pixels are picture_colour plus a shift.
    static void write_picture(const std::string& path, Uint32 shift) {
        // One single-pixel SDL_FillRect per pixel, with the colour split into red, green and blue
        // bytes through SDL_MapRGB; a shift of 0x010101 adds 1 to each channel without a carry.
        SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, kPictureWidth, kPictureHeight,
                                                    24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                const Uint32 colour = picture_colour(x, y) + shift;
                SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
                SDL_FillRect(
                    picture, &dot,
                    SDL_MapRGB(picture->format, static_cast<Uint8>(colour >> 16),
                               static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour)));
            }
        }
        ASSERT_EQ(SDL_SaveBMP(picture, path.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(picture);
    }

    // Converts the screen pixel back to 0xRRGGBB, the same packing as picture_colour, so the two
    // compare directly.
    Uint32 screen_colour(int x, int y) const {
        const Uint8* row =
            static_cast<const Uint8*>(window_.screen->pixels) + y * window_.screen->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + 4 * x, 4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, window_.screen->format, &r, &g, &b);
        return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
    }

    // The screen must show the picture's part with its top-left corner at
    // (left, top), and black everywhere else.
    void expect_picture_at(int left, int top) const {
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const int px = x - left;
                const int py = y - top;
                const bool inside = px >= 0 && py >= 0 && px < kPictureWidth && py < kPictureHeight;
                ASSERT_EQ(screen_colour(x, y), inside ? picture_colour(px, py) : 0u)
                    << "screen pixel " << x << "," << y;
            }
        }
    }

    qkHwnd window_;
    std::optional<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    std::string picturePath_;
};

TEST_F(SpriteTest, LoadingAMissingFileReportsItsNameAndLeavesNoPicture) {
    qkSprite sprite;
    const std::string missing = folder_ + "/missing.bmp";
    StdioCapture error(stderr);
    // The failure text is the fixed prefix followed directly by the path, and the sprite still
    // records the window it was given.
    EXPECT_FALSE(sprite.load(&window_, missing.c_str()));
    EXPECT_EQ(error.finish(), "Unable to load bitmap.." + missing + "\n");
    EXPECT_EQ(sprite.surface, nullptr);
    EXPECT_EQ(sprite.hwnd, &window_);

    sprite.display(3, 3);  // without a picture nothing is drawn
    expect_picture_at(kScreenWidth, kScreenHeight);
}

TEST_F(SpriteTest, DisplayPutsTheTopLeftCornerAtTheGivenPosition) {
    qkSprite sprite;
    ASSERT_TRUE(sprite.load(&window_, picturePath_.c_str()));
    ASSERT_NE(sprite.surface, nullptr);
    sprite.display(7, 5);
    expect_picture_at(7, 5);
}

TEST_F(SpriteTest, DisplayIsClippedAtEveryEdgeOfTheScreen) {
    const std::pair<int, int> positions[] = {
        {-2, -1}, {kScreenWidth - 3, kScreenHeight - 2}, {-kPictureWidth, 0}, {kScreenWidth, 4}};
    qkSprite sprite;
    ASSERT_TRUE(sprite.load(&window_, picturePath_.c_str()));
    for (const auto& [x, y] : positions) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        window_.clear();
        sprite.display(&window_, x, y);
        expect_picture_at(x, y);
    }
}

TEST_F(SpriteTest, DisplayOfASourceRectangleCopiesOnlyThatPart) {
    qkSprite sprite;
    ASSERT_TRUE(sprite.load(picturePath_.c_str()));
    EXPECT_EQ(sprite.hwnd, nullptr) << "load(file) keeps no window";
    // A 3 x 2 part of the picture starting at its pixel (2, 1) is drawn with its corner at (10,
    // 12), so screen (10, 12) shows picture (2, 1).
    sprite.display(&window_, 10, 12, 2, 1, 3, 2);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= 10 && x < 13 && y >= 12 && y < 14;
            ASSERT_EQ(screen_colour(x, y), inside ? picture_colour(x - 10 + 2, y - 12 + 1) : 0u)
                << x << "," << y;
        }
    }
}

TEST_F(SpriteTest, ASecondLoadReleasesTheFirstPicture) {
    const std::string otherPath = folder_ + "/other.bmp";
    write_picture(otherPath, 0x010101);
    qkSprite sprite;
    ASSERT_TRUE(sprite.load(&window_, picturePath_.c_str()));
    // An extra reference shows whether the sprite let go of the first picture.
    SDL_Surface* first = sprite.surface;
    // SDL_FreeSurface frees a surface only once its reference count drops to zero, so this extra
    // count keeps the first picture alive to check whether the sprite released it.
    ++first->refcount;
    ASSERT_TRUE(sprite.load(otherPath.c_str()));
    EXPECT_NE(sprite.surface, first);
    // Back to 1 means the sprite's second load released its own reference exactly once; the test
    // frees the last one.
    EXPECT_EQ(first->refcount, 1);
    SDL_FreeSurface(first);

    sprite.display(0, 0);
    // The corner of the second picture: 0x402010 + 0x010101 = 0x412111.
    EXPECT_EQ(screen_colour(0, 0), picture_colour(0, 0) + 0x010101);

    // A failed load releases the picture too and leaves none.
    StdioCapture error(stderr);
    EXPECT_FALSE(sprite.load((folder_ + "/missing.bmp").c_str()));
    error.finish();
    EXPECT_EQ(sprite.surface, nullptr);
}

}  // namespace
