// One frame of the demo rendered in-process on the dummy video driver and
// compared with the committed reference image, pixel for pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "qkfont_test.h"
#include "reference_image.h"
#include "scratch_folder.h"
#include "sdl_test_env.h"
#include "stdio_capture.h"

namespace {

using testsupport::Precision;
using testsupport::Reference;
using testsupport::RgbImage;

// Renders one demo frame into the demo's global window, font and logo and turns the screen into an
// RGB byte image for comparison. render_frame reads the font, opens the window with its stdout
// captured, loads the logo, clears and calls render(0); TearDown frees the font and shuts SDL down
// so the next test can init again. The tests cover the 16-bit reference frame, a 32-bit window
// held to the same reference, and a run with missing data files.
const std::string kDataDir = QKF_DEMO_DATA_DIR;
const std::string kReference = QKF_REFERENCE_DIR "/demo_frame.png";
const std::string kOutputDir = QKF_OUTPUT_DIR;
char kCaption[] = "qkFont_Test";

RgbImage screen_image(SDL_Surface* screen) {
    RgbImage image;
    image.width = screen->w;
    image.height = screen->h;
    // Three bytes per pixel; the width is widened to size_t before multiplying.
    image.pixels.reserve(static_cast<size_t>(screen->w) * screen->h * 3);
    const int bytesPerPixel = screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; ++y) {
        // Rows are stepped by pitch, which may exceed w times the pixel size.
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w; ++x) {
            Uint32 pixel = 0;
            // Only 2-byte pixels are read as 16 bits; every other depth is read as 4 bytes.
            if (bytesPerPixel == 2) {
                Uint16 word = 0;
                std::memcpy(&word, row + 2 * x, 2);
                pixel = word;
            } else {
                std::memcpy(&pixel, row + 4 * x, 4);
            }
            Uint8 r = 0, g = 0, b = 0;
            // SDL_GetRGB expands each channel to 8 bits through the surface format, so 16- and
            // 32-bit screens give comparable bytes.
            SDL_GetRGB(pixel, screen->format, &r, &g, &b);
            image.pixels.insert(image.pixels.end(), {r, g, b});
        }
    }
    return image;
}

class DemoFrameTest : public ::testing::Test {
  protected:
    void SetUp() override { use_dummy_video_driver(); }
    void TearDown() override {
        free_font(&demoFont);
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_Quit();
        }
    }

    // Opens the demo window at the given depth and draws one frame the way the
    // frame loop does: clear, then render.
    RgbImage render_frame(int bitsPerPixel, const std::string& fontPath,
                          const std::string& logoPath) {
        read_font(&demoFont, fontPath.c_str());
        // Keeps init's status lines out of the test's own output.
        StdioCapture output(stdout);
        const int status = demoWindow.init(kCaption, kDemoWidth, kDemoHeight, bitsPerPixel, false);
        output.finish();
        EXPECT_EQ(status, 0);
        if (status != 0) {
            return {};
        }
        demoLogo.load(&demoWindow, logoPath.c_str());
        demoWindow.clear();
        render(0);
        return screen_image(demoWindow.screen);
    }
};

TEST_F(DemoFrameTest, FrameMatchesTheReferenceImage) {
    const RgbImage frame =
        render_frame(kDemoBitsPerPixel, kDataDir + "/arial.qkf", kDataDir + "/logo1.bmp");
    ASSERT_EQ(demoWindow.screen->format->BitsPerPixel, 16);
    EXPECT_TRUE(testsupport::matches_reference(
        frame, Reference{kReference, kOutputDir, "demo_frame", Precision::rgb565}));
}

// Compared with the 16-bit frame's reference, which it does not own.
TEST_F(DemoFrameTest, A32BitWindowShowsTheSameColours) {
    const RgbImage frame = render_frame(32, kDataDir + "/arial.qkf", kDataDir + "/logo1.bmp");
    ASSERT_EQ(demoWindow.screen->format->BitsPerPixel, 32);
    // The 32-bit frame is held to the 16-bit reference at rgb565 precision, so its colours must
    // agree once reduced to that precision.
    EXPECT_TRUE(testsupport::matches_reference(
        frame, Reference{kReference, kOutputDir, "demo_frame_32bit", Precision::rgb565, false}));
}

TEST_F(DemoFrameTest, WithoutDataFilesFramesStillRunAndStayBlack) {
    testsupport::ScratchFolder folder("qkf_demo_");
    ASSERT_TRUE(folder.made());
    const std::string missingFont = folder / "arial.qkf";
    const std::string missingLogo = folder / "logo1.bmp";
    StdioCapture error(stderr);
    const RgbImage frame = render_frame(kDemoBitsPerPixel, missingFont, missingLogo);
    render(0);  // a second frame on the same window
    const std::string text = error.finish();

    // Only the logo reports its absence on stderr; a missing font stays silent and leaves its
    // width 0.
    EXPECT_EQ(text, "Unable to load bitmap.." + missingLogo + "\n");
    EXPECT_EQ(demoFont.width, 0);
    EXPECT_EQ(demoLogo.surface, nullptr);
    ASSERT_FALSE(frame.pixels.empty());
    // Each pixel is three bytes, so i / 3 names the pixel; every byte must be 0, the value clear
    // fills with.
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        ASSERT_EQ(frame.pixels[i], 0) << "pixel " << i / 3;
    }
}

}  // namespace
