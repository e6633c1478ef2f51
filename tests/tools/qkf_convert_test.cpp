// `qkf convert` end to end: the file it writes, glyph facts that a wrong renderer
// would break, agreement with the engine's own drawing, and its failures.
#include <font_engine.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "run_qkf.h"

namespace {

using tooltest::Outcome;

// A complete 20 x 25 font is a 16-byte header plus 127 glyphs of 20 x 25 four-byte values, so 16 +
// 127 * 500 * 4 = 254016 bytes.
constexpr long long kFileSize20x25 = 254016;
// The installed Liberation Sans file, copied into the scratch folder by the font-file test.
constexpr const char* kLiberationSansFile =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// A .qkf read straight from its bytes, independent of the font core's reader.
struct QkfFile {
    // Reads the whole file up front; every accessor below works on this vector, not on the file.
    explicit QkfFile(const std::string& path) : bytes(tooltest::read_bytes(path)) {}
    // Decodes the little-endian 32-bit value at offset. An offset whose four bytes pass the end
    // yields INT32_MIN, which the styled test uses to show that nothing is written past glyph 126.
    std::int32_t word(std::size_t offset) const {
        if (offset + 4 > bytes.size())
            return INT32_MIN;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[offset]) |
                                         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
                                         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
                                         static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
    }
    // Header layout as read here: magic at byte 0, width at 4, height at 8 and the transparent
    // value at 12; glyph data starts at byte 16.
    int width() const { return word(4); }
    int height() const { return word(8); }
    // Glyphs follow one another and each is stored column by column, so the index is code * width
    // * height + x * height + y. For code 1, x 2, y 3 of a 20 x 25 font that is 500 + 50 + 3 =
    // 553, read at byte 16 + 4 * 553 = 2228.
    std::uint32_t pixel(int code, int x, int y) const {
        const std::size_t index = static_cast<std::size_t>(code) * width() * height() +
                                  static_cast<std::size_t>(x) * height() + y;
        return static_cast<std::uint32_t>(word(16 + 4 * index));
    }
    std::vector<unsigned char> bytes;
};

struct Ink {
    // The starting values lie outside any cell, so a glyph with no ink keeps left and top at 1 <<
    // 20, right and bottom at -1, and count 0.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;  // inclusive
    int count = 0;
};

// Any nonzero value counts as ink, which matches fonts whose transparent value is 0, as the
// converted fonts here are.
Ink ink_of(const QkfFile& file, int code) {
    Ink ink;
    for (int x = 0; x < file.width(); ++x) {
        for (int y = 0; y < file.height(); ++y) {
            if (file.pixel(code, x, y) == 0)
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    }
    return ink;
}

// Each test gets the fixture's scratch folder, path() to name files in it and run() to call qkf
// and collect its exit code, stdout and stderr.
class QkfConvert : public tooltest::ScratchFolder {};

TEST_F(QkfConvert, LiberationSansMakesARightLooking20x25Font) {
    const std::string out = path("sans.qkf");
    const Outcome outcome = run({"convert", "Liberation Sans", "-o", out, "--colour", "3366CC"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // rfind from position 0 can match only at the start, so this checks that stdout begins with
    // the face line.
    EXPECT_EQ(outcome.out.rfind("face: Liberation Sans\n", 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.err, "");

    const QkfFile file(out);
    // Asserted before any pixel is read, so that every read below falls inside the file.
    ASSERT_EQ(static_cast<long long>(file.bytes.size()), kFileSize20x25);
    EXPECT_EQ(file.word(0), -100);
    EXPECT_EQ(file.width(), 20);
    EXPECT_EQ(file.height(), 25);
    EXPECT_EQ(file.word(12), 0) << "transparent";

    // The colour is given as RRGGBB but stored with red in the low byte: red 33, green 66 and blue
    // CC give 0x00CC6633.
    const std::uint32_t colour = 0x00CC6633;  // RRGGBB 3366CC with red in the low byte
    EXPECT_EQ(ink_of(file, 0).count, 0) << "code 0 stays black";
    EXPECT_EQ(ink_of(file, ' ').count, 0) << "a space draws nothing";
    // Without --antialias, every pixel of codes 1 to 126 must be exactly clear or exactly the
    // colour; the first stray value stops the test.
    for (int code = 1; code < 127; ++code) {
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 25; ++y) {
                const std::uint32_t value = file.pixel(code, x, y);
                ASSERT_TRUE(value == 0 || value == colour) << code << " at " << x << "," << y;
            }
        }
    }
    const Ink capitalI = ink_of(file, 'I');
    EXPECT_LE(capitalI.right - capitalI.left, 2) << "'I' is a narrow vertical stroke";
    EXPECT_GE(capitalI.bottom - capitalI.top, 12);
    // A count equal to the bounding box's area means the stroke is a solid rectangle with no gaps.
    EXPECT_EQ(capitalI.count,
              (capitalI.right - capitalI.left + 1) * (capitalI.bottom - capitalI.top + 1));
    const Ink a = ink_of(file, 'a');
    const Ink g = ink_of(file, 'g');
    // Rows grow downward, so a larger bottom means 'g' reaches lower than 'a'.
    EXPECT_GT(g.bottom, a.bottom) << "'g' descends below the baseline";
    EXPECT_LT(g.bottom, 25) << "descender fits the glyph";
    EXPECT_GE(ink_of(file, 'T').top, 1) << "capitals are not cut at the top";
    // Every visible code from '!' to '~' must draw at least one pixel.
    for (int code = '!'; code < 127; ++code)
        EXPECT_GT(ink_of(file, code).count, 0) << code;
}

TEST_F(QkfConvert, AntialiasingGivesIntermediateColours) {
    const std::string out = path("smooth.qkf");
    // No colour is given, so the ink is white 0x00FFFFFF; the edge pixels of 'O' must then be
    // greys between clear and white.
    const Outcome outcome = run({"convert", "DejaVu Sans", "--antialias", "-o", out});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const QkfFile file(out);
    int intermediate = 0;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 25; ++y) {
            const std::uint32_t value = file.pixel('O', x, y);
            if (value != 0 && value != 0x00FFFFFF) {
                ++intermediate;
                // A grey has equal red and green bytes, so the two low bytes must match.
                EXPECT_EQ(value & 0xFFu, (value >> 8) & 0xFFu) << "grey on a white colour";
            }
        }
    }
    // More than five such pixels are required, so a few stray values cannot pass for antialiasing.
    EXPECT_GT(intermediate, 5);
}

TEST_F(QkfConvert, GlyphsEqualTheEnginesOwnDrawing) {
    // What the editor does through draw_text must be what qkf writes, for any style.
    const std::string out = path("styled.qkf");
    const Outcome outcome =
        run({"convert", "DejaVu Sans", "-o", out, "-W", "24", "-H", "30", "--size", "26", "--bold",
             "--italic", "--antialias", "-c", "200,100,50"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const QkfFile file(out);
    ASSERT_EQ(file.width(), 24);
    ASSERT_EQ(file.height(), 30);

    // The spec mirrors the command line above: --size 26 becomes height -26 and --bold becomes
    // weight 700, with italic and antialias set to match.
    fontengine::FontSpec spec;
    spec.face = "DejaVu Sans";
    spec.height = -26;
    spec.weight = 700;
    spec.italic = true;
    spec.antialias = true;
    std::string error;
    auto font = fontengine::Font::open(spec, &error);
    ASSERT_NE(font, nullptr) << error;
    // A 200 x 200 canvas is larger than the 24 x 30 cell, so the canvas edge clips nothing that
    // the cell could show; only the cell's area is compared.
    std::vector<std::uint32_t> pixels(200 * 200);
    fontengine::Canvas canvas;
    canvas.pixels = pixels.data();
    canvas.width = canvas.height = canvas.stride = canvas.clipRight = canvas.clipBottom = 200;
    for (int code = 1; code < 127; ++code) {
        // The canvas is cleared before each code, so that one glyph's pixels do not remain under
        // the next.
        std::fill(pixels.begin(), pixels.end(), 0u);
        // 200,100,50 in the red-low layout is 0x003264C8: C8 red, 64 green and 32 blue.
        fontengine::draw_text(canvas, 0, 0, std::string(1, static_cast<char>(code)), *font,
                              0x003264C8, 0, true);
        for (int x = 0; x < 24; ++x) {
            for (int y = 0; y < 30; ++y) {
                // The canvas is row-major with stride 200 while the file is column-major, hence y
                // * 200 + x on this side.
                ASSERT_EQ(file.pixel(code, x, y), pixels[static_cast<std::size_t>(y) * 200 + x])
                    << "code " << code << " at " << x << "," << y;
            }
        }
    }
    // A 24 x 30 font ends at byte 16 + 127 * 720 * 4 = 365776, exactly where slot 127 would begin,
    // so word() returns INT32_MIN there.
    EXPECT_EQ(file.pixel(127, 0, 0), static_cast<std::uint32_t>(INT32_MIN))
        << "slot 127 not written";
}

TEST_F(QkfConvert, SizesFromZeroUpAreWritten) {
    const std::string empty = path("empty.qkf");
    // A 0 x 0 cell is accepted and leaves a file holding only the 16-byte header.
    ASSERT_EQ(run({"convert", "Liberation Sans", "-W", "0", "-H", "0", "-o", empty}).exitCode, 0);
    EXPECT_EQ(QkfFile(empty).bytes.size(), 16u);
    const std::string tall = path("tall.qkf");
    ASSERT_EQ(
        run({"convert", "Liberation Sans", "--width=60", "--height=220", "-o", tall}).exitCode, 0);
    const QkfFile file(tall);
    // 508 is 127 glyphs times 4 bytes per value, so 16 + 508 * 60 * 220 = 6705616 bytes.
    EXPECT_EQ(file.bytes.size(), 16u + 508u * 60 * 220);
    // The default em is four fifths of the height: 176 pixels, so 'I' is tall.
    EXPECT_GT(ink_of(file, 'I').bottom - ink_of(file, 'I').top, 100);
}

TEST_F(QkfConvert, AFamilyThatIsNotInstalledFailsUnlessASubstituteIsAllowed) {
    const std::string refused = path("refused.qkf");
    // Without --allow-substitute, a missing family fails, writes nothing to stdout and names the
    // nearest installed family in its error.
    const Outcome outcome = run({"convert", "Qkf Nonexistent Family", "-o", refused});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    const std::string prefix =
        "qkf: font family 'Qkf Nonexistent Family' is not installed; "
        "the nearest is '";
    const std::string suffix = "' (--allow-substitute uses it)\n";
    ASSERT_EQ(outcome.err.rfind(prefix, 0), 0u) << outcome.err;
    // Ensures that a non-empty name lies between prefix and suffix before it is cut out.
    ASSERT_GT(outcome.err.size(), prefix.size() + suffix.size());
    ASSERT_EQ(outcome.err.substr(outcome.err.size() - suffix.size()), suffix) << outcome.err;
    const std::string nearest =
        outcome.err.substr(prefix.size(), outcome.err.size() - prefix.size() - suffix.size());
    EXPECT_FALSE(tooltest::file_exists(refused));

    const std::string allowed = path("allowed.qkf");
    const Outcome substituted =
        run({"convert", "Qkf Nonexistent Family", "--allow-substitute", "-o", allowed});
    ASSERT_EQ(substituted.exitCode, 0) << substituted.err;
    // With --allow-substitute the same nearest face is used: it is reported on stdout, noted on
    // stderr, and a full-size 20 x 25 file is written.
    EXPECT_EQ(substituted.out.rfind("face: " + nearest + "\n", 0), 0u) << substituted.out;
    EXPECT_EQ(substituted.err,
              "qkf: note: 'Qkf Nonexistent Family' is not installed; using '" + nearest + "'\n");
    EXPECT_EQ(QkfFile(allowed).bytes.size(), static_cast<std::size_t>(kFileSize20x25));
}

TEST_F(QkfConvert, InstalledAndGenericFamiliesNeedNoSubstitute) {
    struct Case {
        const char* request;
        const char* face;  // nullptr: whatever the configuration prefers
    };
    // Family names compare as fontconfig compares them; any of a face's names counts.
    const Case cases[] = {{"Liberation Sans", "Liberation Sans"},
                          {"liberation SANS", "Liberation Sans"},
                          {"LiberationSans", "Liberation Sans"},
                          {"DejaVu Sans Condensed", nullptr},
                          {"sans-serif", nullptr},
                          {"monospace", nullptr}};
    // Every case must succeed with an empty stderr; the face line is checked only where the
    // configuration cannot choose the face.
    for (const Case& c : cases) {
        const Outcome outcome = run({"convert", c.request, "-o", path("f.qkf")});
        EXPECT_EQ(outcome.exitCode, 0) << c.request << ": " << outcome.err;
        EXPECT_EQ(outcome.err, "") << c.request;
        if (c.face != nullptr) {
            EXPECT_EQ(outcome.out.rfind("face: " + std::string(c.face) + "\n", 0), 0u) << c.request;
        }
    }
}

TEST_F(QkfConvert, ANameIsAFontFileByOneRule) {
    // A name without '/' is a file only when it ends in a font extension and
    // exists; a file whose name looks like a family does not hide the family.
    tooltest::write_bytes(path("Liberation Sans"),
                          {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    // These relative names resolve inside the scratch folder, since the comparison below reads
    // them back through path(). The stray file named "Liberation Sans" must not be taken for the
    // font.
    Outcome outcome = run({"convert", "Liberation Sans", "-o", "family.qkf"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("face: Liberation Sans\n", 0), 0u) << outcome.out;

    // An upper-case .TTF extension still marks a font file, and a copy of the installed file is
    // used.
    tooltest::write_bytes(path("Copy.TTF"), tooltest::read_bytes(kLiberationSansFile));
    outcome = run({"convert", "Copy.TTF", "-o", "file.qkf"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("face: Liberation Sans\n", 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.err, "") << "a file is never a substitute";
    // Converting the file and converting the family must produce identical bytes.
    EXPECT_EQ(QkfFile(path("file.qkf")).bytes, QkfFile(path("family.qkf")).bytes);

    // A missing file name without '/' is a family that is not installed.
    outcome = run({"convert", "Missing.ttf", "-o", "missing.qkf"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.rfind("qkf: font family 'Missing.ttf' is not installed;", 0), 0u)
        << outcome.err;
    // With a '/', a name is a file whether or not it exists.
    outcome = run({"convert", "./Liberation Sans", "-o", "notfont.qkf"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
              "qkf: cannot open font './Liberation Sans': \"./Liberation Sans\" is "
              "not a font file FreeType can read\n");
}

TEST_F(QkfConvert, FailuresAreRuntimeErrorsWithOneLine) {
    const std::string missingFont = path("missing.ttf");
    // A path that does not exist fails at opening, and the message quotes the name in both of its
    // parts.
    Outcome outcome = run({"convert", missingFont, "-o", path("a.qkf")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "qkf: cannot open font '" + missingFont + "': font file \"" +
                               missingFont + "\" does not exist or is not a file\n");

    const std::string notAFont = path("notafont.ttf");
    // Four bytes that FreeType cannot read as a font.
    tooltest::write_bytes(notAFont, {'n', 'o', 'p', 'e'});
    outcome = run({"convert", notAFont, "-o", path("b.qkf")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "qkf: cannot open font '" + notAFont + "': \"" + notAFont +
                               "\" is not a font file FreeType can read\n");

    // Write failures carry the system's reason.
    tooltest::write_bytes(path("plain"), {'x'});
    // Three ways for a write to fail: a missing parent folder, a target that is the scratch folder
    // itself, and the regular file "plain" used as a folder.
    const std::pair<std::string, std::string> unwritable[] = {
        {path("no/such/folder/out.qkf"), "No such file or directory"},
        {folder_, "Is a directory"},
        {path("plain/out.qkf"), "Not a directory"},
    };
    for (const auto& [target, reason] : unwritable) {
        outcome = run({"convert", "Liberation Sans", "-o", target});
        EXPECT_EQ(outcome.exitCode, 1) << target;
        EXPECT_EQ(outcome.err, "qkf: cannot write '" + target + "': " + reason + "\n");
        EXPECT_EQ(outcome.out, "");
    }
    // The failed conversions above must have left no content under their output names.
    for (const char* name : {"a.qkf", "b.qkf"}) {
        EXPECT_TRUE(tooltest::read_text(path(name)).empty()) << name << " must not be written";
    }
}

// Glyphs that draw outside the cell are named (the font is still written);
// --fit picks the largest em size at which none is, so one more pixel clips.
TEST_F(QkfConvert, ClippedGlyphsAreNamedAndFitChoosesTheLargestSizeWithoutAny) {
    const std::string narrow = path("narrow.qkf");
    // A 6-pixel-wide cell is too narrow for DejaVu Sans at the default size. The font is still
    // written, with a single note listing the clipped codes.
    Outcome outcome = run({"convert", "DejaVu Sans", "-W", "6", "-H", "25", "-o", narrow});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(tooltest::file_exists(narrow));
    EXPECT_EQ(outcome.err.rfind("qkf: note: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("do not fit the 6 x 25 cell and are clipped: codes "),
              std::string::npos)
        << outcome.err;
    // The commas on both sides show that 'M' is listed between other codes, neither first nor
    // last.
    EXPECT_NE(outcome.err.find(", 77 'M', "), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find(" 46 '.'"), std::string::npos) << "'.' fits: " << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line";

    const std::string fitted = path("fitted.qkf");
    // With --fit the clipping note disappears, and stdout reports the chosen em after ", em ".
    outcome = run({"convert", "DejaVu Sans", "-W", "6", "-H", "25", "--fit", "-o", fitted});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::string marker = ", em ";
    const std::size_t at = outcome.out.find(marker);
    ASSERT_NE(at, std::string::npos) << outcome.out;
    // atoi reads the digits after the marker and stops at the first non-digit.
    const int em = std::atoi(outcome.out.c_str() + at + marker.size());
    ASSERT_GT(em, 0);
    // The default em for a height of 25 is four fifths, or 20, which clipped above, so the fitted
    // em must be smaller.
    ASSERT_LT(em, 20);
    // One pixel more than the fitted em must clip again, which shows that the chosen size is the
    // largest.
    const Outcome larger = run({"convert", "DejaVu Sans", "-W", "6", "-H", "25", "--size",
                                std::to_string(em + 1), "-o", path("larger.qkf")});
    ASSERT_EQ(larger.exitCode, 0);
    EXPECT_NE(larger.err.find("are clipped"), std::string::npos) << "em " << em + 1;
}

}  // namespace
