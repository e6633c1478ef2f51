// The .qkf format as written and read: exact byte layout, round trips, and
// every kind of broken or unusual file the reader must turn into a defined font.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include "font_test_support.h"

namespace {

class QkfFormatTest : public ScratchFolderTest {};

// The header is four little-endian 32-bit values: magic, width, height and transparent colour. For
// a 20 x 25 font the width and height bytes are 14 00 00 00 and 19 00 00 00.
TEST_F(QkfFormatTest, WritesTheExactLayout) {
    OwnedFont owned;
    init_font(&owned.font, 20, 25, 0);
    fill_pattern(&owned.font);
    // A colour with four distinct bytes shows the byte order. 0xA1B2C3D4 must appear as D4 C3 B2
    // A1 at offset 12.
    owned.font.transparent = static_cast<int>(0xA1B2C3D4u);
    const std::string path = path_of("layout.qkf");
    ASSERT_TRUE(write_font(&owned.font, path.c_str()));

    const Bytes bytes = read_bytes(path);
    // 254016 = 16 header bytes + 4 bytes * 127 stored glyphs * 20 * 25 values. Slot 127 is not
    // written.
    ASSERT_EQ(bytes.size(), 254016u);
    const Bytes start = {0x9C, 0xFF, 0xFF, 0xFF, 0x14, 0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), start);
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 16), (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
    // 16 + 4 * (c * w * h + x * h + y)
    struct Pixel {
        int c, x, y;
        std::size_t offset;
    };
    // Glyphs are stored column after column. For example, glyph 65, column 7, row 13 sits at 16 +
    // 4 * (65 * 500 + 7 * 25 + 13) = 130768. The last value (glyph 126, column 19, row 24) starts
    // at 254012, four bytes before the end of the file.
    for (const Pixel& pixel :
         {Pixel{0, 0, 0, 16}, Pixel{0, 0, 1, 20}, Pixel{0, 1, 0, 116}, Pixel{1, 0, 0, 2016},
          Pixel{65, 7, 13, 130768}, Pixel{126, 19, 24, 254012}}) {
        EXPECT_EQ(le32_at(bytes, pixel.offset), pattern_value(pixel.c, pixel.x, pixel.y))
            << "glyph " << pixel.c << " column " << pixel.x << " row " << pixel.y;
    }
}

TEST_F(QkfFormatTest, RoundTripKeepsEveryStoredValue) {
    OwnedFont written;
    init_font(&written.font, 7, 11, 0);
    fill_pattern(&written.font);
    written.font.transparent = static_cast<int>(0xFF00FF00u);
    const std::string path = path_of("round.qkf");
    ASSERT_TRUE(write_font(&written.font, path.c_str()));

    OwnedFont read;
    read_font(&read.font, path.c_str());
    expect_allocated(read.font, 7, 11);
    EXPECT_EQ(read.font.transparent, static_cast<int>(0xFF00FF00u));
    // Only slots 0 to 126 come from the file.
    expect_pattern(read.font, 0, 126);
    // Slot 127 is never stored; it comes back as the transparent colour.
    expect_slot_filled(read.font, 127, static_cast<int>(0xFF00FF00u));
}

// glyphs[c][x] are separate column pointers, so exchanging two pointers reorders the columns
// without copying any values.
TEST_F(QkfFormatTest, WritesColumnsWhereverTheyPoint) {
    // Columns exchanged by reference must be written in their new order.
    OwnedFont owned;
    init_font(&owned.font, 3, 4, 0);
    fill_pattern(&owned.font);
    std::swap(owned.font.glyphs[5][0], owned.font.glyphs[5][2]);
    const std::string path = path_of("swapped.qkf");
    const bool written = write_font(&owned.font, path.c_str());
    // The exchange is undone before the assertion can return, so the record is back in its
    // original column order whatever write_font returned.
    std::swap(owned.font.glyphs[5][0], owned.font.glyphs[5][2]);
    ASSERT_TRUE(written);

    const Bytes bytes = read_bytes(path);
    // Each 3 x 4 glyph takes 12 values, so glyph 5 starts after 16 + 4 * 5 * 12 = 256 bytes.
    const std::size_t glyph5 = 16 + 4 * 5 * 12;
    for (int y = 0; y < 4; ++y) {
        // Column 0 in the file now holds what was column 2, and column 2 holds what was column 0.
        // Column 1 is unchanged.
        EXPECT_EQ(le32_at(bytes, glyph5 + 4 * static_cast<std::size_t>(y)), pattern_value(5, 2, y));
        EXPECT_EQ(le32_at(bytes, glyph5 + 4 * static_cast<std::size_t>(4 + y)),
                  pattern_value(5, 1, y));
        EXPECT_EQ(le32_at(bytes, glyph5 + 4 * static_cast<std::size_t>(8 + y)),
                  pattern_value(5, 0, y));
    }
    // The value just before glyph 5 is glyph 4's last one (column 2, row 3), which shows the
    // exchange shifted nothing outside glyph 5.
    EXPECT_EQ(le32_at(bytes, glyph5 - 4), pattern_value(4, 2, 3));
}

struct EmptyGlyphCase {
    int width;
    int height;
};

class QkfEmptyGlyphTest : public ScratchFolderTest,
                          public ::testing::WithParamInterface<EmptyGlyphCase> {};

TEST_P(QkfEmptyGlyphTest, WritesTheHeaderAloneAndReadsItBack) {
    const EmptyGlyphCase& size = GetParam();
    OwnedFont owned;
    // For width -1, init_font is not called, so the record keeps no storage at all.
    if (size.width >= 0) {
        init_font(&owned.font, size.width, size.height, 4);
    }
    owned.font.transparent = 12;
    const std::string path = path_of("header.qkf");
    ASSERT_TRUE(write_font(&owned.font, path.c_str()));
    // The empty font is written and read back as 0 x 0. The other cases keep their size but have
    // zero values per glyph, so the file holds only the header.
    const int width = size.width < 0 ? 0 : size.width;
    const int height = size.width < 0 ? 0 : size.height;
    EXPECT_EQ(read_bytes(path), qkf_header(kQkfMagic, width, height, 12));

    OwnedFont read;
    read_font(&read.font, path.c_str());
    expect_allocated(read.font, width, height);
    EXPECT_EQ(read.font.transparent, 12);
}

// Width -1 stands for the empty font, which has no storage at all.
INSTANTIATE_TEST_SUITE_P(Sizes, QkfEmptyGlyphTest,
                         ::testing::Values(EmptyGlyphCase{-1, 0}, EmptyGlyphCase{0, 0},
                                           EmptyGlyphCase{0, 9}, EmptyGlyphCase{9, 0}));

// What a file of given bytes must read as. Without a width the font must be
// empty; otherwise `glyphs_with_data` leading pattern glyphs are expected (the
// last of them possibly only up to `values_in_last`), and every other value is
// the transparent colour.
struct ReadCase {
    const char* name;
    std::optional<Bytes> contents;  // no contents: the file does not exist
    int width;
    int height;
    int transparent;
    int glyphs_with_data;
    int values_in_last;  // -1: the last glyph with data is complete
};

// At -2 it never matches a case's real width, including the 0 used by the Missing case.
constexpr int kBlank = -2;  // width marker: the blank 20 x 25 font

Bytes cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// Appends `extra` filler bytes of 0xEE, which the reader must not take as glyph data.
Bytes with_tail(Bytes bytes, std::size_t extra) {
    bytes.insert(bytes.end(), extra, 0xEE);
    return bytes;
}

std::vector<ReadCase> read_cases() {
    const int t = 0x01020304;
    // Each 3 x 2 glyph holds 6 values, or 24 bytes, so a cut at 16 + 24 * n ends right after glyph
    // n - 1. For example, 16 + 24 * 40 + 18 keeps glyphs 0 to 39, four whole values of glyph 40,
    // and two bytes of a fifth value, which are dropped.
    const Bytes threeByTwo = pattern_file(3, 2, t, 127);
    // A rejected header (wrong magic, cut header, or a size outside 0..250) must give the blank
    // font, and a missing file must give the empty one. MagicBytesSwapped is the magic with its
    // bytes in the opposite order.
    return {
        {"Missing", std::nullopt, 0, 0, 0, 0, -1},
        {"ZeroBytes", Bytes{}, kBlank, 0, 0, 0, -1},
        {"ThreeBytes", Bytes{0x9C, 0xFF, 0xFF}, kBlank, 0, 0, 0, -1},
        {"BadMagic", qkf_header(-99, 3, 2, t), kBlank, 0, 0, 0, -1},
        {"MagicBytesSwapped", qkf_header(static_cast<std::int64_t>(0x9CFFFFFFu), 3, 2, t), kBlank,
         0, 0, 0, -1},
        {"EndsAfterMagic", cut(threeByTwo, 4), kBlank, 0, 0, 0, -1},
        {"EndsInsideWidth", cut(threeByTwo, 6), kBlank, 0, 0, 0, -1},
        {"EndsBeforeTransparent", cut(threeByTwo, 12), kBlank, 0, 0, 0, -1},
        {"EndsInsideTransparent", cut(threeByTwo, 15), kBlank, 0, 0, 0, -1},
        {"Width251", qkf_header(kQkfMagic, 251, 2, t), kBlank, 0, 0, 0, -1},
        {"Height251", qkf_header(kQkfMagic, 2, 251, t), kBlank, 0, 0, 0, -1},
        {"WidthMinusOne", qkf_header(kQkfMagic, -1, 2, t), kBlank, 0, 0, 0, -1},
        {"HeightMinusOne", qkf_header(kQkfMagic, 2, -1, t), kBlank, 0, 0, 0, -1},
        {"WidthMostNegative", qkf_header(kQkfMagic, INT32_MIN, 2, t), kBlank, 0, 0, 0, -1},
        {"Largest250", qkf_header(kQkfMagic, 250, 250, t), 250, 250, t, 0, -1},
        {"HeaderOnly", qkf_header(kQkfMagic, 3, 2, t), 3, 2, t, 0, -1},
        {"Complete", threeByTwo, 3, 2, t, 127, -1},
        {"CutAtGlyphBoundary", cut(threeByTwo, 16 + 24 * 40), 3, 2, t, 40, -1},
        {"CutAfterFourValues", cut(threeByTwo, 16 + 24 * 40 + 16), 3, 2, t, 41, 4},
        {"CutInsideAValue", cut(threeByTwo, 16 + 24 * 40 + 18), 3, 2, t, 41, 4},
        {"CutInsideFirstValue", cut(threeByTwo, 17), 3, 2, t, 1, 0},
        {"ExtraGlyphFillsSlot127", pattern_file(3, 2, t, 128), 3, 2, t, 128, -1},
        {"BytesAfterSlot127Ignored", with_tail(pattern_file(3, 2, t, 128), 100), 3, 2, t, 128, -1},
        {"PartialExtraGlyph", cut(pattern_file(3, 2, t, 128), 16 + 24 * 127 + 10), 3, 2, t, 128, 2},
    };
}

class QkfReadTest : public ScratchFolderTest, public ::testing::WithParamInterface<ReadCase> {};

void expect_read_result(const qkFont& font, const ReadCase& expected) {
    // The blank marker is checked first. Only after that does "no contents" mean a missing file,
    // whose width field is then unused.
    if (expected.width == kBlank) {
        expect_blank(font);
        return;
    }
    if (!expected.contents) {
        expect_empty(font);
        return;
    }
    expect_allocated(font, expected.width, expected.height);
    EXPECT_EQ(font.transparent, expected.transparent);
    // For example, CutAfterFourValues (41 glyphs, 4 values in the last) gives complete = 40.
    // Glyphs 0 to 39 then match the pattern, glyph 40 has 4 pattern values followed by transparent
    // ones, and glyphs 41 to 127 are all transparent.
    const int complete =
        expected.values_in_last < 0 ? expected.glyphs_with_data : expected.glyphs_with_data - 1;
    expect_pattern(font, 0, complete - 1);
    for (int c = complete; c < kGlyphSlots; ++c) {
        // Only the first incomplete glyph takes values from the file. A values_in_last of 0 or -1
        // gives it none.
        const int fromFile =
            c == complete && expected.values_in_last > 0 ? expected.values_in_last : 0;
        expect_glyph_prefix(font, c, fromFile, expected.transparent);
    }
}

TEST_P(QkfReadTest, ReadsToTheDefinedFont) {
    const ReadCase& readCase = GetParam();
    const std::string path = path_of("input.qkf");
    if (readCase.contents) {
        write_bytes(path, *readCase.contents);
    }
    OwnedFont owned;
    read_font(&owned.font, path.c_str());
    expect_read_result(owned.font, readCase);
}

TEST_P(QkfReadTest, ReleasesGlyphsAlreadyHeld) {
    // Leaks here show up under the sanitizers.
    const ReadCase& readCase = GetParam();
    const std::string path = path_of("input.qkf");
    if (readCase.contents) {
        write_bytes(path, *readCase.contents);
    }
    OwnedFont owned;
    // The record starts with a different size and transparent colour, so anything kept from it
    // would fail the same check as a fresh read.
    init_font(&owned.font, 31, 17, 3);
    owned.font.transparent = 99;
    read_font(&owned.font, path.c_str());
    expect_read_result(owned.font, readCase);
}

// The generator uses each case's name as the test name, so the names must stay unique and be valid
// test-name characters.
INSTANTIATE_TEST_SUITE_P(Files, QkfReadTest, ::testing::ValuesIn(read_cases()),
                         [](const ::testing::TestParamInfo<ReadCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST_F(QkfFormatTest, ReadsTheFullSizeFontWithEveryValue) {
    // 250 x 250 is the largest accepted size; check a complete one round trips.
    OwnedFont written;
    init_font(&written.font, 250, 250, 0);
    fill_pattern(&written.font);
    written.font.transparent = -7;
    const std::string path = path_of("large.qkf");
    ASSERT_TRUE(write_font(&written.font, path.c_str()));
    // 508 = 4 bytes * 127 stored glyphs, multiplied by width times height.
    EXPECT_EQ(std::filesystem::file_size(path), 16u + 508u * 250u * 250u);

    OwnedFont read;
    read_font(&read.font, path.c_str());
    expect_allocated(read.font, 250, 250);
    EXPECT_EQ(read.font.transparent, -7);
    expect_pattern(read.font, 0, 126);
    expect_slot_filled(read.font, 127, -7);
}

TEST_F(QkfFormatTest, ReadsAFileThatArrivesInPieces) {
    // Through a pipe the data comes a piece at a time, with reads returning
    // less than asked for; the reader must carry on until the input ends.
    const std::string path = path_of("pipe.qkf");
    // A named pipe gives the reader a file whose data arrives only as the child writes it.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const Bytes contents = pattern_file(20, 25, 0x0A0B0C0D, 127);
    const pid_t writer = fork();
    if (writer == 0) {
        // Opening the pipe for writing waits until the reader opens it, so the two processes meet
        // at read_font.
        std::FILE* pipe = std::fopen(path.c_str(), "wb");
        // The stream is unbuffered, so each fwrite reaches the pipe as its own piece rather than
        // being gathered in the stream.
        std::setvbuf(pipe, nullptr, _IONBF, 0);
        std::size_t offset = 0;
        // Piece sizes run 7, 22, 67, 202, 607 and so on, then wrap below 50022, so they seldom
        // line up with header or glyph boundaries.
        for (std::size_t piece = 7; offset < contents.size(); piece = piece * 3 % 50021 + 1) {
            const std::size_t size = std::min(piece, contents.size() - offset);
            if (std::fwrite(contents.data() + offset, 1, size, pipe) != size) {
                // _exit ends the child without running the exit handlers or stream flushes it
                // inherited from the test process.
                _exit(1);
            }
            offset += size;
            usleep(200);
        }
        _exit(std::fclose(pipe) == 0 ? 0 : 1);
    }
    OwnedFont read;
    read_font(&read.font, path.c_str());
    int status = 0;
    // The child is waited for after the read. Status 0 comes only when every write and the close
    // succeeded.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_EQ(status, 0);
    expect_allocated(read.font, 20, 25);
    EXPECT_EQ(read.font.transparent, 0x0A0B0C0D);
    expect_pattern(read.font, 0, 126);
    expect_slot_filled(read.font, 127, 0x0A0B0C0D);
}

}  // namespace
