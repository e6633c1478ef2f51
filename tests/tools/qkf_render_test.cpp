// `qkf render` against the SDL text printer itself: the same text and font
// drawn by SDL_printtextf on a 32-bit surface must give the same pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_fixtures.h"
#include "printtext.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::Picture;
using tooltest::TestFont;

constexpr Uint32 kUntouched = 0x00010203;  // no glyph below uses this colour
constexpr int kMargin = 6;                 // surface beyond the picture, which must stay untouched

class QkfRender : public tooltest::ScratchFolder {
  protected:
    void TearDown() override {
        free_font(&font_);
        tooltest::ScratchFolder::TearDown();
    }

    // Draws `text` with the SDL printer on a surface of the given size filled
    // with `fill`, at (0, 0), and returns the surface's pixels row by row.
    std::vector<Uint32> sdl_print(const std::string& fontPath, const std::string& text, int width,
                                  int height, Uint32 fill) {
        read_font(&font_, fontPath.c_str());
        qkHwnd window{};
        window.screen =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x0000FF, 0x00FF00, 0xFF0000, 0);
        EXPECT_NE(window.screen, nullptr);
        if (window.screen == nullptr)
            return {};
        SDL_FillRect(window.screen, nullptr, fill);
        SDL_printtextf(&font_, &window, 0, 0, "%s", text.c_str());
        std::vector<Uint32> pixels;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(window.screen->pixels) + y * window.screen->pitch);
            pixels.insert(pixels.end(), row, row + width);
        }
        SDL_FreeSurface(window.screen);
        return pixels;
    }

    qkFont font_{};
};

// A font of small glyphs with the printer's special cases: blank glyphs,
// high-bit values, a non-zero transparent value, tab and code 127.
TestFont printer_font() {
    TestFont font =
        tooltest::patterned_font(5, 6, 0x00123456, {0x0000FF, 0x00FF00, 0x7F123456, 0x00FFFFFF});
    for (const int blank : {int{' '}, int{'b'}, 0}) {
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 6; ++y)
                font.at(blank, x, y) = 0x00123456;
        }
    }
    // 'i' draws only its first column and top row: advance 0, lowest row 0.
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 6; ++y)
            font.at('i', x, y) = (x == 0 && y == 0) ? 0x00FF00 : 0x00123456;
    }
    return font;
}

TEST_F(QkfRender, PixelsEqualTheSdlPrinters) {
    const std::string fontPath = path("printer.qkf");
    printer_font().write(fontPath);
    const std::string texts[] = {
        "Hello",
        "a a  a",                          // blank glyphs repeat the last advance
        "b a",                             // a blank glyph first moves by 0
        "\nfirst line\nsecond\n\nfourth",  // leading newline, growing line height
        "tab\there\x7f\x01",
        "skip \xC3\xA9 high codes",  // codes 128-255 have no glyph
        "iiii\ni",
        std::string("zero\0after", 10).substr(0, 4),
    };
    for (const std::string& text : texts) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE("text '" + text + (opaque ? "' on a background" : "' on transparency"));
            const std::string out = path("text.png");
            std::vector<std::string> args = {"render", fontPath, text, "-o", out};
            if (opaque)
                args.insert(args.end(), {"--background", "203040"});
            const Outcome outcome = run(args);
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            Picture picture;
            ASSERT_TRUE(tooltest::read_picture(out, &picture));
            EXPECT_EQ(outcome.out, "wrote '" + out + "': " + std::to_string(picture.width) + " x " +
                                       std::to_string(picture.height) + "\n");

            const int width = picture.width + kMargin;
            const int height = picture.height + kMargin;
            const Uint32 fill = opaque ? 0x403020 : kUntouched;
            const std::vector<Uint32> surface = sdl_print(fontPath, text, width, height, fill);
            ASSERT_EQ(surface.size(), static_cast<std::size_t>(width) * height);
            bool drewOnEdgeRow = false, drewOnEdgeColumn = false;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Uint32 printed = surface[static_cast<std::size_t>(y) * width + x];
                    if (x >= picture.width || y >= picture.height) {
                        ASSERT_EQ(printed, fill)
                            << "the picture misses a pixel at " << x << "," << y;
                        continue;
                    }
                    const std::uint8_t* pixel = picture.pixel(x, y);
                    const Uint32 rendered = pixel[0] | pixel[1] << 8 | pixel[2] << 16;
                    if (!opaque && printed == fill) {
                        ASSERT_EQ(pixel[3], 0) << x << "," << y;
                        continue;
                    }
                    ASSERT_EQ(pixel[3], 255) << x << "," << y;
                    ASSERT_EQ(rendered, printed) << x << "," << y;
                    drewOnEdgeRow = drewOnEdgeRow || (y == picture.height - 1 && printed != fill);
                    drewOnEdgeColumn =
                        drewOnEdgeColumn || (x == picture.width - 1 && printed != fill);
                }
            }
            if (!opaque && picture.width * picture.height > 1) {
                // The picture is just big enough: its last row and column hold ink.
                EXPECT_TRUE(drewOnEdgeRow);
                EXPECT_TRUE(drewOnEdgeColumn);
            }
        }
    }
}

TEST_F(QkfRender, BadInputFailsWithOneLineAndNoOutput) {
    const std::string fontPath = path("font.qkf");
    TestFont font = printer_font();
    font.write(fontPath);
    std::vector<unsigned char> shortFile = font.bytes();
    shortFile.resize(shortFile.size() - 3);
    tooltest::write_bytes(path("short.qkf"), shortFile);
    const std::string out = path("out.png");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"render", path("missing.qkf"), "x", "-o", out},
         "cannot read '" + path("missing.qkf") + "': No such file or directory"},
        {{"render", path("short.qkf"), "x", "-o", out},
         "'" + path("short.qkf") + "' is short by 3 bytes"},
        {{"render", "/dev/zero", "x", "-o", out}, "'/dev/zero' is not a regular file"},
        {{"render", fontPath, "x", "-o", path("none/out.png")},
         "cannot write '" + path("none/out.png") + "': No such file or directory"},
        {{"render", fontPath, "x", "-o", folder_},
         "cannot write '" + folder_ + "': Is a directory"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exitCode, 1) << c.error;
        EXPECT_EQ(outcome.err, "qkf: " + c.error + "\n");
        EXPECT_FALSE(tooltest::file_exists(out));
    }
}

}  // namespace
