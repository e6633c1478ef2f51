// read_font_status: the reader's own outcome for every kind of file, with the
// one-line reason a game can show, and the record left exactly as read_font
// leaves it.
#include <gtest/gtest.h>

#include <string>

#include "font_test_support.h"

namespace {

// One kind of file, with the exact status and reason read_font_status must give and the size the
// record must have afterwards.
struct StatusCase {
    const char* name;
    bool exists;
    Bytes bytes;
    qkfReadStatus status;
    const char* reason;  // "%s" stands for the path
    int width;           // -1: the empty font
    int height;
};

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Headers here use -100, the value the bytes 9C FF FF FF hold as a little-endian int32. 127 glyphs
// of 24 bytes make 3048 bytes of data, and a cut at 16 + 24 * 10 + 5 keeps 245 of them. A
// zero-byte file reports a wrong magic number, not a cut header.
const StatusCase kCases[] = {
    {"Complete", true, pattern_file(3, 2, 7, kStoredGlyphs), QKF_READ_OK, "", 3, 2},
    {"WithA128thGlyph", true, pattern_file(3, 2, 7, kGlyphSlots), QKF_READ_OK, "", 3, 2},
    {"Missing", false, {}, QKF_READ_CANNOT_OPEN,
     "cannot open '%s': No such file or directory", -1, -1},
    {"Empty", true, {}, QKF_READ_NOT_QKF, "'%s' is not a .qkf font (wrong magic number)", 20, 25},
    {"WrongMagic", true, qkf_header(-99, 3, 2, 0), QKF_READ_NOT_QKF,
     "'%s' is not a .qkf font (wrong magic number)", 20, 25},
    {"CutInsideTheHeader", true, cut(qkf_header(-100, 3, 2, 0), 9), QKF_READ_CUT_HEADER,
     "'%s' ends inside the 16-byte header (9 bytes)", 20, 25},
    {"WidthTooLarge", true, qkf_header(-100, 251, 2, 0), QKF_READ_BAD_SIZE,
     "'%s' has size 251 x 2, outside 0..250", 20, 25},
    {"NegativeHeight", true, qkf_header(-100, 3, -1, 0), QKF_READ_BAD_SIZE,
     "'%s' has size 3 x -1, outside 0..250", 20, 25},
    {"ShortGlyphData", true, cut(pattern_file(3, 2, 7, kStoredGlyphs), 16 + 24 * 10 + 5),
     QKF_READ_SHORT, "'%s' is short: 245 of its 3048 bytes of glyph data", 3, 2},
};

std::string with_path(const char* reason, const std::string& path) {
    std::string text = reason;
    const std::size_t at = text.find("%s");
    // Only the first "%s" is replaced. A reason without one, such as the empty reason of a good
    // file, comes back unchanged.
    return at == std::string::npos ? text : text.replace(at, 2, path);
}

class ReadStatusTest : public ScratchFolderTest {};

TEST_F(ReadStatusTest, StatusReasonAndRecordForEveryKindOfFile) {
    for (const StatusCase& status : kCases) {
        SCOPED_TRACE(status.name);
        const std::string path = path_of(std::string(status.name) + ".qkf");
        if (status.exists) {
            write_bytes(path, status.bytes);
        }
        OwnedFont checked;
        init_font(&checked.font, 2, 2, 9);  // replaced, as read_font replaces it
        char reason[QKF_REASON_BYTES];
        EXPECT_EQ(read_font_status(&checked.font, path.c_str(), reason, sizeof reason),
                  status.status);
        EXPECT_EQ(std::string(reason), with_path(status.reason, path));

        // read_font on the same file gives the record that read_font_status must match, value for
        // value.
        OwnedFont plain;
        read_font(&plain.font, path.c_str());
        if (status.width < 0) {
            expect_empty(checked.font);
            expect_empty(plain.font);
            continue;
        }
        expect_allocated(checked.font, status.width, status.height);
        EXPECT_EQ(checked.font.transparent, plain.font.transparent);
        for (int c = 0; c < kGlyphSlots; ++c) {
            for (int x = 0; x < status.width; ++x) {
                for (int y = 0; y < status.height; ++y) {
                    // ASSERT stops at the first differing value instead of reporting every one.
                    ASSERT_EQ(checked.font.glyphs[c][x][y], plain.font.glyphs[c][x][y]);
                }
            }
        }
    }
}

TEST_F(ReadStatusTest, ReasonIsCutToTheBufferAndMayBeLeftOut) {
    const std::string path = path_of("not_a_font.qkf");
    write_bytes(path, qkf_header(0, 1, 1, 0));
    // Eight bytes hold seven characters plus the terminator: the opening quote and the first six
    // characters of the path.
    char reason[8];
    OwnedFont font;
    EXPECT_EQ(read_font_status(&font.font, path.c_str(), reason, sizeof reason), QKF_READ_NOT_QKF);
    EXPECT_EQ(std::string(reason), "'" + path.substr(0, 6));
    // With a null buffer of size zero, the status is still returned.
    EXPECT_EQ(read_font_status(&font.font, path.c_str(), nullptr, 0), QKF_READ_NOT_QKF);
    // A wrong magic number leaves the blank font.
    expect_blank(font.font);
}

}  // namespace
