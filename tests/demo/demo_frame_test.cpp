// One frame of the demo rendered in-process on the dummy video driver and
// compared with the committed reference image, pixel for pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "png_image.h"
#include "qkfont_test.h"
#include "sdl_test_env.h"
#include "stdio_capture.h"

namespace {

const std::string kDataDir = QKF_DEMO_DATA_DIR;
const std::string kReference = QKF_REFERENCE_DIR "/demo_frame.png";
const std::string kOutputDir = QKF_OUTPUT_DIR;
char kCaption[] = "qkFont_Test";

RgbImage screen_image(SDL_Surface* screen) {
    RgbImage image;
    image.width = screen->w;
    image.height = screen->h;
    image.pixels.reserve(static_cast<size_t>(screen->w) * screen->h * 3);
    const int bytesPerPixel = screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w; ++x) {
            Uint32 pixel = 0;
            if (bytesPerPixel == 2) {
                Uint16 word = 0;
                std::memcpy(&word, row + 2 * x, 2);
                pixel = word;
            } else {
                std::memcpy(&pixel, row + 4 * x, 4);
            }
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixel, screen->format, &r, &g, &b);
            image.pixels.insert(image.pixels.end(), {r, g, b});
        }
    }
    return image;
}

// A colour as the demo's 16-bit 5-6-5 window stores it.
Uint16 as_565(const Uint8* rgb) {
    return static_cast<Uint16>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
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

    static void expect_matches_reference(const RgbImage& actual, const RgbImage& expected,
                                         const std::string& name) {
        ASSERT_EQ(actual.width, expected.width);
        ASSERT_EQ(actual.height, expected.height);
        long mismatches = 0;
        long first = -1;
        for (size_t i = 0; i < actual.pixels.size(); i += 3) {
            if (as_565(&actual.pixels[i]) != as_565(&expected.pixels[i])) {
                ++mismatches;
                first = first < 0 ? static_cast<long>(i / 3) : first;
            }
        }
        if (mismatches == 0) {
            return;
        }
        const std::string actualPath = kOutputDir + "/" + name + "_actual.png";
        const std::string expectedPath = kOutputDir + "/" + name + "_expected.png";
        write_png(actualPath, actual);
        write_png(expectedPath, expected);
        ADD_FAILURE() << mismatches << " pixels differ, the first at (" << first % actual.width
                      << ", " << first / actual.width << ").\n  actual:   " << actualPath
                      << "\n  expected: " << expectedPath;
    }
};

TEST_F(DemoFrameTest, FrameMatchesTheReferenceImage) {
    const RgbImage frame =
        render_frame(kDemoBitsPerPixel, kDataDir + "/arial.qkf", kDataDir + "/logo1.bmp");
    ASSERT_EQ(demoWindow.screen->format->BitsPerPixel, 16);
    RgbImage reference;
    if (!read_png(kReference, &reference)) {
        const std::string actualPath = kOutputDir + "/demo_frame_actual.png";
        write_png(actualPath, frame);
        FAIL() << "cannot read " << kReference << "; this frame is in " << actualPath;
    }
    expect_matches_reference(frame, reference, "demo_frame");
}

TEST_F(DemoFrameTest, A32BitWindowShowsTheSameColours) {
    const RgbImage frame = render_frame(32, kDataDir + "/arial.qkf", kDataDir + "/logo1.bmp");
    ASSERT_EQ(demoWindow.screen->format->BitsPerPixel, 32);
    RgbImage reference;
    ASSERT_TRUE(read_png(kReference, &reference)) << kReference;
    expect_matches_reference(frame, reference, "demo_frame_32bit");
}

TEST_F(DemoFrameTest, WithoutDataFilesFramesStillRunAndStayBlack) {
    char folder[] = "/tmp/qkf_demo_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string missingFont = std::string(folder) + "/arial.qkf";
    const std::string missingLogo = std::string(folder) + "/logo1.bmp";
    StdioCapture error(stderr);
    const RgbImage frame = render_frame(kDemoBitsPerPixel, missingFont, missingLogo);
    render(0);  // a second frame on the same window
    const std::string text = error.finish();
    rmdir(folder);

    EXPECT_EQ(text, "Unable to load bitmap.." + missingLogo + "\n");
    EXPECT_EQ(demoFont.width, 0);
    EXPECT_EQ(demoLogo.surface, nullptr);
    ASSERT_FALSE(frame.pixels.empty());
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        ASSERT_EQ(frame.pixels[i], 0) << "pixel " << i / 3;
    }
}

}  // namespace
