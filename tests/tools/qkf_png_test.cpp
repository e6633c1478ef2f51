// `qkf export --format png` and `qkf import` of PNG sheets: exact round trips,
// the sheet's layout as an independent reader sees it, sheets from other
// programs, fonts that cannot be sheets and malformed files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_fixtures.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::Picture;
using tooltest::TestFont;

class QkfPng : public tooltest::ScratchFolder {};

std::uint32_t crc32_of(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Replaces a text in the PNG's qkf text chunk and mends the chunk's CRC, so
// that only the value is wrong.
std::vector<unsigned char> with_transparent_text(std::vector<unsigned char> png,
                                                 const std::string& value) {
    const std::string key = std::string("tEXtqkf-transparent") + '\0';
    const std::string bytes(png.begin(), png.end());
    const std::size_t type = bytes.find(key);
    EXPECT_NE(type, std::string::npos);
    const std::size_t length = static_cast<std::size_t>(bytes[type - 1]);  // under 256
    const std::size_t valueAt = type + key.size();
    const std::size_t oldSize = length - (key.size() - 4);
    png.erase(png.begin() + static_cast<std::ptrdiff_t>(valueAt),
              png.begin() + static_cast<std::ptrdiff_t>(valueAt + oldSize));
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(valueAt), value.begin(), value.end());
    const std::size_t newLength = key.size() - 4 + value.size();
    png[type - 1] = static_cast<unsigned char>(newLength);
    const std::uint32_t crc = crc32_of(&png[type], 4 + newLength);
    for (int i = 0; i < 4; ++i)
        png[type + 4 + newLength + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return png;
}

TestFont many_colour_font() {
    TestFont font(9, 8, 0x00000007);
    for (std::size_t i = 0; i < font.values.size(); ++i)
        font.values[i] = i % 5 == 0 ? 7u : static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    return font;
}

// `count` distinct opaque colours.
std::vector<std::uint32_t> distinct_colours(int count) {
    std::vector<std::uint32_t> colours;
    for (int i = 1; i <= count; ++i)
        colours.push_back(static_cast<std::uint32_t>(i) * 0x00010203u);
    return colours;
}

TEST_F(QkfPng, ExportThenImportGivesTheSameFileByteForByte) {
    struct Case {
        const char* name;
        TestFont font;
    };
    const Case cases[] = {
        {"white_on_clear", tooltest::patterned_font(20, 25, 0, {0x00FFFFFF})},
        {"colours", tooltest::patterned_font(7, 3, 0x00123456, {0x0000FF, 0x00FF00, 0xFF0000, 0})},
        // The clear value uses the high byte; pixels may equal its low 24 bits.
        {"high_clear", tooltest::patterned_font(250, 1, 0xFF00FF00, {0x0000FF00, 0x00ABCDEF})},
        {"all_clear", TestFont(1, 250, 0x00FFFFFF)},
        // The largest palette of 4 bits and the smallest of 8, with glyph
        // columns of whole and partial blocks of 16 values and cells that
        // start within a byte of the sheet's rows.
        {"sixteen_colours", tooltest::patterned_font(5, 33, 0, distinct_colours(15))},
        {"seventeen_colours", tooltest::patterned_font(3, 17, 0x00FF00FF, distinct_colours(16))},
        // More than 256 colours: the sheet cannot have a palette.
        {"many_colours", many_colour_font()},
    };
    for (const Case& c : cases) {
        const std::string qkf = path(std::string(c.name) + ".qkf");
        const std::string png = path(std::string(c.name) + ".png");
        const std::string back = path(std::string(c.name) + "_back.qkf");
        c.font.write(qkf);
        Outcome outcome = run({"export", qkf, "-o", png});
        ASSERT_EQ(outcome.exitCode, 0) << c.name << ": " << outcome.err;
        outcome = run({"import", png, "-o", back});
        ASSERT_EQ(outcome.exitCode, 0) << c.name << ": " << outcome.err;
        EXPECT_EQ(tooltest::read_bytes(back), tooltest::read_bytes(qkf)) << c.name;

        // The sheet as another reader sees it: 16 x 8 cells in code order.
        Picture sheet;
        ASSERT_TRUE(tooltest::read_picture(png, &sheet)) << c.name;
        const TestFont& font = c.font;
        ASSERT_EQ(sheet.width, 16 * font.width);
        ASSERT_EQ(sheet.height, 8 * font.height);
        for (int code = 0; code < 128; ++code) {
            for (int x = 0; x < font.width; ++x) {
                for (int y = 0; y < font.height; ++y) {
                    const std::uint8_t* pixel =
                        sheet.pixel((code % 16) * font.width + x, (code / 16) * font.height + y);
                    const bool set = code < 127 && font.set(code, x, y);
                    ASSERT_EQ(pixel[3], set ? 255 : 0) << c.name << " code " << code;
                    if (set) {
                        const std::uint32_t value = font.at(code, x, y);
                        ASSERT_EQ(pixel[0] | pixel[1] << 8 | pixel[2] << 16,
                                  static_cast<int>(value));
                    }
                }
            }
        }
    }
}

TEST_F(QkfPng, ASheetFromAnotherProgramImports) {
    // A palette PNG with transparency and no qkf text chunk (make_other_sheet.py).
    const std::string out = path("other.qkf");
    const Outcome outcome = run({"import", QKF_TEST_DATA "/other_sheet.png", "-o", out});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "wrote '" + out + "': 3 x 4, transparent 0x00000000, from png\n");
    const TestFont font = TestFont::read(out);
    ASSERT_EQ(font.width, 3);
    ASSERT_EQ(font.height, 4);
    EXPECT_EQ(font.transparent, 0u) << "alpha 0 becomes transparent 0";
    // 'r' red, 'b' blue, 'g' the half-transparent green (any alpha but 0 is set).
    const std::uint32_t red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
    const std::vector<std::string> glyphA = {".r.", "r.r", "rrr", "r.r"};
    const std::vector<std::string> glyphZ = {"bb.", ".g.", "g..", "bbb"};
    for (int code = 0; code < 127; ++code) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 3; ++x) {
                char art = '.';
                if (code == 'A')
                    art = glyphA[y][x];
                if (code == 'z')
                    art = glyphZ[y][x];
                const std::uint32_t want = art == 'r'   ? red
                                           : art == 'b' ? blue
                                           : art == 'g' ? green
                                                        : 0;
                ASSERT_EQ(font.at(code, x, y), want) << "code " << code << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(QkfPng, FontsThatCannotBeSheetsAreRefusedInOneLine) {
    TestFont highBits(2, 2, 0);
    highBits.at(66, 1, 0) = 0x01000000;
    highBits.write(path("high.qkf"));
    TestFont(0, 25, 0).write(path("empty.qkf"));
    // Past 16 colours, where the value is found by a pass of its own.
    TestFont manyThenHigh = tooltest::patterned_font(4, 20, 0, distinct_colours(40));
    manyThenHigh.at(90, 3, 19) = 0x7F000000;
    manyThenHigh.write(path("many_then_high.qkf"));
    const std::pair<const char*, std::string> cases[] = {
        {"high",
         "glyph 66 pixel (1, 0) is 0x01000000, which uses bits above the 24 colour bits "
         "a PNG sheet holds"},
        {"empty", "a font of 0 x 25 pixels cannot be a PNG sheet"},
        {"many_then_high",
         "glyph 90 pixel (3, 19) is 0x7F000000, which uses bits above the 24 colour bits "
         "a PNG sheet holds"},
    };
    for (const auto& [name, reason] : cases) {
        const std::string qkf = path(std::string(name) + ".qkf");
        const std::string png = path(std::string(name) + ".png");
        const Outcome outcome = run({"export", qkf, "-o", png});
        EXPECT_EQ(outcome.exitCode, 1) << name;
        EXPECT_EQ(outcome.err, "qkf: cannot export '" + qkf + "' as png: " + reason + "\n");
        EXPECT_FALSE(tooltest::file_exists(png)) << name;
    }
}

TEST_F(QkfPng, MalformedSheetsAreRefusedWithTheirByteAndNoOutput) {
    tooltest::patterned_font(4, 4, 0, {0x00FFFFFF}).write(path("font.qkf"));
    ASSERT_EQ(run({"export", path("font.qkf"), "-o", path("good.png")}).exitCode, 0);
    const std::vector<unsigned char> good = tooltest::read_bytes(path("good.png"));
    ASSERT_GT(good.size(), 100u);
    // Pictures of the wrong size, made by qkf render (a 1 x 1 picture for "").
    ASSERT_EQ(run({"render", path("font.qkf"), "", "-o", path("one_pixel.png")}).exitCode, 0);

    const std::string goodText(good.begin(), good.end());
    const std::size_t textAt = goodText.find("tEXtqkf-transparent") - 4;  // the chunk's start
    const std::string atText = "byte " + std::to_string(textAt) + ": ";
    const std::vector<unsigned char> cut(good.begin(),
                                         good.begin() + static_cast<std::ptrdiff_t>(textAt + 10));
    const std::vector<unsigned char> afterHeader(good.begin(), good.begin() + 33);  // after IHDR
    // A chunk claiming 640 MB must be refused before anything is allocated for it.
    std::vector<unsigned char> hugeChunk = afterHeader;
    for (const unsigned char byte : std::string("\x28\0\0\0tEXtqkf", 11))
        hugeChunk.push_back(byte);
    std::vector<unsigned char> badCrc = good;
    badCrc[40] ^= 0x55;  // inside the first IDAT chunk's data
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::string error;  // exact, or the start of it for libpng's own texts
        bool exact;
    };
    const Case cases[] = {
        {"empty", {}, "byte 0: not a PNG file", true},
        {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}, "byte 0: not a PNG file", true},
        {"cut", cut, atText + "a chunk claims 26 bytes, more than the file holds", true},
        {"after_header", afterHeader, "byte 33: the file ends early", true},
        {"huge_chunk", hugeChunk,
         "byte 33: a chunk claims 671088640 bytes, more than the file holds", true},
        {"bad_crc", badCrc, "byte ", false},
        {"one_pixel", tooltest::read_bytes(path("one_pixel.png")),
         "byte 16: a sheet of 1 x 1 pixels is not 16 x 8 equal cells", true},
        {"bad_transparent", with_transparent_text(good, "0x0000ZZ00"),
         atText + "text chunk 'qkf-transparent' is not a value 0x00000000 to 0xFFFFFFFF", true},
    };
    for (const Case& c : cases) {
        const std::string in = path(std::string(c.name) + ".png");
        const std::string out = path(std::string(c.name) + ".qkf");
        tooltest::write_bytes(in, c.bytes);
        const Outcome outcome = run({"import", in, "-o", out});
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        const std::string prefix = "qkf: '" + in + "' ";
        if (c.exact) {
            EXPECT_EQ(outcome.err, prefix + c.error + "\n") << c.name;
        } else {
            EXPECT_EQ(outcome.err.rfind(prefix + c.error, 0), 0u) << outcome.err;
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line";
        }
        EXPECT_FALSE(tooltest::file_exists(out)) << c.name << ": no partial output";
    }
}

// Writes an 8-bit RGB or RGBA picture with libpng's simple interface.
void write_picture(const std::string& path, int width, int height, bool alpha,
                   const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
}

TEST_F(QkfPng, KeyThresholdInkAndInvertDecideTheSetPixels) {
    // Cells of 2 x 1; glyph 'A' (column 1 of row 4) holds two pixels, the rest
    // of the opaque sheet is white paper.
    const int width = 32, height = 8;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
    const auto put = [&rgb](int x, int y, std::uint32_t colour) {
        std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        pixel[0] = static_cast<std::uint8_t>(colour >> 16);  // written RRGGBB
        pixel[1] = static_cast<std::uint8_t>(colour >> 8);
        pixel[2] = static_cast<std::uint8_t>(colour);
    };
    put(2, 4, 0x000000);  // 'A' = 65: column 1, row 4 of the sheet
    put(3, 4, 0x606060);  // an antialiased edge, grey level 96
    write_picture(path("paper.png"), width, height, false, rgb);
    // Alpha sheet: 'A' with alpha 200 and 100, the rest alpha 0.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    rgba[(4 * width + 2) * 4 + 3] = 200;
    rgba[(4 * width + 3) * 4 + 3] = 100;
    write_picture(path("alpha.png"), width, height, true, rgba);
    struct Case {
        const char* name;
        const char* sheet;
        std::vector<std::string> options;
        std::uint32_t transparent;
        std::uint32_t left, right;  // the two pixels of 'A' (red in the low byte)
        std::uint32_t paper;        // every other pixel
    };
    const Case cases[] = {
        // As it is: the paper is drawn, the whole sheet opaque.
        {"plain", "paper.png", {}, 0, 0x000000, 0x606060, 0xFFFFFF},
        {"key", "paper.png", {"--key", "FFFFFF"}, 0xFFFFFF, 0x000000, 0x606060, 0xFFFFFF},
        {"key_ink", "paper.png", {"--key", "FFFFFF", "--ink", "0000FF"}, 0, 0xFF0000, 0xFF0000, 0},
        {"dark_ink", "paper.png", {"--threshold", "128", "--invert"}, 0, 0xFFFFFF, 0xFFFFFF, 0},
        {"darker_ink", "paper.png", {"--threshold", "90", "--invert", "--ink", "00FF00"}, 0,
         0x00FF00, 0, 0},
        {"alpha", "alpha.png", {"--threshold", "128"}, 0, 0xFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string out = path(std::string(c.name) + ".qkf");
        std::vector<std::string> args = {"import", path(c.sheet), "-o", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(args);
        ASSERT_EQ(outcome.exitCode, 0) << c.name << ": " << outcome.err;
        const TestFont font = TestFont::read(out);
        ASSERT_EQ(font.width, 2) << c.name;
        ASSERT_EQ(font.height, 1) << c.name;
        EXPECT_EQ(font.transparent, c.transparent) << c.name;
        EXPECT_EQ(font.at('A', 0, 0), c.left) << c.name;
        EXPECT_EQ(font.at('A', 1, 0), c.right) << c.name;
        EXPECT_EQ(font.at('B', 0, 0), c.paper) << c.name;
        EXPECT_EQ(font.at(0, 1, 0), c.paper) << c.name;
    }

    // A sheet too wide for any cell is refused for that, before decoding.
    std::vector<std::uint8_t> wide(static_cast<std::size_t>(4096) * 8 * 3, 0);
    write_picture(path("wide.png"), 4096, 8, false, wide);
    const Outcome outcome = run({"import", path("wide.png"), "-o", path("wide.qkf")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "qkf: '" + path("wide.png") +
                               "' byte 16: a sheet of 4096 x 8 pixels has cells of 256 x 1 "
                               "pixels; a font's cell is at most 250 x 250\n");
}

}  // namespace
