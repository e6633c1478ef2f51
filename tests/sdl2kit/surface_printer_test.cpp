// The SDL2 surface printer against the SDL 1.2 printer (run as a program of its
// own, since the two SDL versions cannot share a process), the layout options,
// and text measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout_cases.h"
#include "printtext_reference.h"
#include "qkfont_sdl2.h"
#include "run_process.h"
#include "scratch_folder.h"
#include "sdl2_canvas.h"

namespace {

struct Print {
    int x;
    int y;
    std::string text;
};

struct TableCase {
    const char* name;
    bool demoFont;  // else the test font of random ink
    int width;
    int height;
    // Printed in order on one canvas, and passed in the same order to the SDL 1.2 program.
    std::vector<Print> prints;
};

// The demo's two texts, and the edge cases the SDL 1.2 printer's tests hold.
const TableCase kTableCases[] = {
    {"DemoTexts", true, 640, 480,
     {{0, 0, "Hello from qkFont!\nThis is printed using qkFont ;]"},
      {100, 100, "TEST of SDL_printtextf\na integer value is 255 in hex ff in octal 377"}}},
    {"DemoTextsCutAtTheEdges", true, 200, 60,
     {{-7, -5, "Hello from qkFont!\nThis is printed using qkFont ;]"},
      {150, 40, "TEST of SDL_printtextf"}}},
    {"SpacingAndNewlines", false, 160, 120,
     {{0, 0, "aa a  b\nb\n\nab"}, {3, 60, "\n\n ba\tc"}, {90, 5, "\x7f\x01\x1f"}}},
    {"EveryDensityAndHighBits", false, 400, 160,
     {{0, 0, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0b\x0c\x0d\x0e\x0f\x10\x11\x12"},
      {0, 40, "CDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abc"}}},
    {"CodesAbove127AreSkipped", false, 80, 40, {{2, 2, "a\xC8\xFF\x80" "a\xe2\x82\xac"}}},
    {"PixelsOutsideTheCanvasAreDropped", false, 50, 30,
     {{-9, -13, "bcd\nefg"}, {40, 20, "hij"}}},
};

// Runs the SDL 1.2 pixel-table program with the font path, the canvas size and each print as X Y
// TEXT, and returns its standard output. That output has one "x y value" line per changed pixel,
// the form Canvas::table() produces.
std::string sdl12_table(const std::string& fontPath, const TableCase& table) {
    std::vector<std::string> args = {QKF_SDL12_PIXEL_TABLE, fontPath, std::to_string(table.width),
                                     std::to_string(table.height)};
    for (const Print& print : table.prints) {
        args.push_back(std::to_string(print.x));
        args.push_back(std::to_string(print.y));
        args.push_back(print.text);
    }
    testsupport::ProcessOptions options;
    // The dummy driver lets SDL start without a display.
    options.environment.push_back({"SDL_VIDEODRIVER", std::string("dummy")});
    const testsupport::ProcessResult result = testsupport::run_process(args, options);
    // A bad exit is reported along with the process description, but the output is still returned,
    // so the comparison in the test fails as well.
    EXPECT_TRUE(result.exited(0)) << testsupport::describe(result);
    return result.out;
}

TEST(SurfacePrinter, DrawsWhatTheSdl12PrinterDraws) {
    testsupport::ScratchFolder scratch("qkf_sdl2_");
    ASSERT_TRUE(scratch.made());
    qkFont randomInk{};
    // The random-ink font goes to a scratch file, since the SDL 1.2 program takes its font as a
    // file path.
    init_font(&randomInk, 13, 21, 0x00123456);
    randomInk.transparent = 0x00123456;
    fill_test_glyphs(&randomInk, 22u);
    const std::string randomInkPath = scratch / "random.qkf";
    ASSERT_TRUE(write_font(&randomInk, randomInkPath.c_str()));
    free_font(&randomInk);

    for (const TableCase& table : kTableCases) {
        SCOPED_TRACE(table.name);
        const std::string path = table.demoFont ? QKF_DEMO_FONT_FILE : randomInkPath;
        qkFont font;
        zero(&font);
        // Both printers read the font from the same file, so they draw the same glyph data.
        read_font(&font, path.c_str());
        Canvas canvas(table.width, table.height);
        for (const Print& print : table.prints) {
            qkf_printtextf(&font, canvas.surface(), print.x, print.y, "%s", print.text.c_str());
        }
        free_font(&font);
        const std::string expected = sdl12_table(path, table);
        // Guards against both tables being empty, for example when the program drew nothing or
        // failed to run.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(canvas.table(), expected);
    }
}

// Maps a pixel to the characters of the layout cases' rows: untouched '.', art-font ink 'X', any
// other value '?'.
char art_cell(Uint32 pixel) {
    return pixel == kUntouched ? '.' : pixel == kArtInk ? 'X' : '?';
}

TEST(SurfacePrinter, LayoutOptionsChangeOnlyWhatTheyPromise) {
    qkFont font{};
    make_art_font(&font);
    for (const LayoutCase& layout : kLayoutCases) {
        SCOPED_TRACE(layout.name);
        constexpr int kWidth = 8;
        constexpr int kHeight = 6;
        Canvas canvas(kWidth, kHeight);
        qkf_print_text(&font, &layout.layout, canvas.surface(), 0, 0, layout.text);
        std::vector<std::string> rows;
        for (int y = 0; y < kHeight; ++y) {
            std::string row;
            for (int x = 0; x < kWidth; ++x) {
                row += art_cell(canvas.at(x, y));
            }
            rows.push_back(row);
        }
        // Rows are compared as strings, so a failure shows both pictures row by row.
        EXPECT_EQ(rows, expected_rows(layout, kWidth, kHeight));

        int width = -1;
        int height = -1;
        measure_text(&font, &layout.layout, layout.text, &width, &height);
        int right = 0;
        for (const std::string& row : layout.expected) {
            // The measured width must be one past the rightmost 'X' in any row, and the height
            // must be the count of expected rows.
            right = std::max(right, static_cast<int>(row.find_last_of('X')) + 1);
        }
        EXPECT_EQ(width, right);
        EXPECT_EQ(height, static_cast<int>(layout.expected.size()));
    }
    free_font(&font);
}

// The box measure_text gives is the box of what the printer draws, with and
// without options, for texts of every kind of glyph.
TEST(SurfacePrinter, MeasurementIsTheDrawnBox) {
    qkFont font{};
    init_font(&font, 9, 14, 0x00123456);
    font.transparent = 0x00123456;
    fill_test_glyphs(&font, 7u);
    // Empty text, only newlines, only spaces, blank lines between lines, and control and high
    // bytes.
    const char* const texts[] = {"", "\n\n", "  ", "abc", "A\nbb  c\n\nDEFG", "\x09\x12 \x7f\n\x80z"};
    // The default layout, a gap alone, a space width alone, and a gap with zero space width.
    const qkfLayout layouts[] = {qkf_default_layout(), {3, QKF_FORMAT_SPACE_WIDTH}, {0, 7}, {2, 0}};
    for (const char* text : texts) {
        for (const qkfLayout& layout : layouts) {
            SCOPED_TRACE(std::string(text) + " gap " + std::to_string(layout.letterGap) +
                         " space " + std::to_string(layout.spaceWidth));
            Canvas canvas(200, 120);
            qkf_print_text(&font, &layout, canvas.surface(), 0, 0, text);
            int right = 0;
            int bottom = 0;
            // The drawn box runs to one past the rightmost and lowest changed pixel. A text that
            // draws nothing gives 0 by 0, and measure_text must then give the same.
            for (int y = 0; y < 120; ++y) {
                for (int x = 0; x < 200; ++x) {
                    if (canvas.at(x, y) != kUntouched) {
                        right = std::max(right, x + 1);
                        bottom = std::max(bottom, y + 1);
                    }
                }
            }
            // The outputs start at -1, which no drawn box equals, so an output measure_text leaves
            // unwritten fails the check.
            int width = -1;
            int height = -1;
            measure_text(&font, &layout, text, &width, &height);
            EXPECT_EQ(width, right);
            EXPECT_EQ(height, bottom);
        }
    }
    free_font(&font);
}

TEST(SurfacePrinter, ColoursFollowTheFormatAndTheClipRectangleHolds) {
    qkFont font{};
    init_font(&font, 2, 2, 0x00FF8040);  // every value drawn: transparent is 0
    // A 16-bit 565 surface with explicit masks, cleared to 0 so that untouched pixels compare as
    // 0.
    SDL_Surface* surface = SDL_CreateRGBSurface(0, 6, 3, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0);
    // The clip covers columns 1 to 2 of rows 0 to 1, and the 2x2 glyph at (0, 0) covers columns 0
    // to 1. Only column 1 of the first two rows can therefore change.
    const SDL_Rect clip{1, 0, 2, 2};
    SDL_SetClipRect(surface, &clip);
    qkf_printtextf(&font, surface, 0, 0, "%c", 'x');
    // The expected ink maps 0x40, 0x80 and 0xFF as red, green and blue through the surface format,
    // so the low byte of the font value is taken as red.
    const Uint16 ink = static_cast<Uint16>(SDL_MapRGB(surface->format, 0x40, 0x80, 0xFF));
    const auto at = [surface](int x, int y) {
        return reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(surface->pixels) +
                                               y * surface->pitch)[x];
    };
    // Column 0 lies outside the clip, and columns 2 to 5 and row 2 lie outside the glyph, so all
    // of them stay 0.
    const Uint16 expected[3][6] = {{0, ink, 0, 0, 0, 0}, {0, ink, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(at(x, y), expected[y][x]) << x << "," << y;
        }
    }
    SDL_FreeSurface(surface);
    free_font(&font);
}

}  // namespace
