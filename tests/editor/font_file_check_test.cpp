// The header check that lets Open refuse files that are not fonts: a table of
// headers, and real files for the cases only a file shows (missing, a folder, a
// pipe); and the message after a failed save.
#include "font_file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qkfont.h"
#include "save_failure_text.h"
#include "scratch_folder.h"

namespace {

// Packs the four header fields as 32-bit values, low byte first, so the result is always 16 bytes.
// For example, the magic -100 is 0xFFFFFF9C as unsigned, which comes out as 9C FF FF FF, the same
// bytes as the "magic only" case below.
std::vector<unsigned char> header(std::int32_t magic, std::int32_t width, std::int32_t height,
                                  std::int32_t transparent = 0) {
    std::vector<unsigned char> bytes;
    for (std::int32_t field : {magic, width, height, transparent}) {
        const auto value = static_cast<std::uint32_t>(field);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
        }
    }
    return bytes;
}

// One row of the header table: a label printed when the row fails, the bytes to check, and the
// verdict expected for them.
struct HeaderCase {
    const char* name;
    std::vector<unsigned char> bytes;
    FontFileCheck expected;
};

TEST(CheckFontHeader, AcceptsExactlyTheHeadersTheReaderTakes) {
    // Resizing the 16-byte header to 15 cuts it one byte short, inside the last (transparent)
    // field.
    std::vector<unsigned char> cut = header(-100, 20, 25);
    cut.resize(15);
    // A header followed by one more byte, standing in for glyph data: bytes past the header must
    // not change the verdict.
    std::vector<unsigned char> longer = header(-100, 20, 25);
    longer.push_back(0x42);
    // Widths and heights from 0 to 250 pass, while 251 and any negative value fail. "magic byte
    // order" writes the magic's bytes in reverse, FF FF FF 9C, so the check must read the magic
    // low byte first.
    const HeaderCase cases[] = {
        {"blank size", header(-100, 20, 25), FontFileCheck::Valid},
        {"largest", header(-100, 250, 250), FontFileCheck::Valid},
        {"zero width", header(-100, 0, 25), FontFileCheck::Valid},
        {"any transparent", header(-100, 30, 40, -1), FontFileCheck::Valid},
        {"glyph data after", longer, FontFileCheck::Valid},
        {"wrong magic", header(100, 20, 25), FontFileCheck::NotAFont},
        {"magic byte order", header(static_cast<std::int32_t>(0x9CFFFFFF), 20, 25),
         FontFileCheck::NotAFont},
        {"width 251", header(-100, 251, 25), FontFileCheck::NotAFont},
        {"height 251", header(-100, 20, 251), FontFileCheck::NotAFont},
        {"negative width", header(-100, -1, 25), FontFileCheck::NotAFont},
        {"negative height", header(-100, 20, -1), FontFileCheck::NotAFont},
        {"huge width", header(-100, 0x7FFFFFFF, 25), FontFileCheck::NotAFont},
        {"cut in the transparent field", cut, FontFileCheck::NotAFont},
        {"magic only", std::vector<unsigned char>{0x9C, 0xFF, 0xFF, 0xFF}, FontFileCheck::NotAFont},
        {"empty", std::vector<unsigned char>{}, FontFileCheck::NotAFont},
    };
    for (const HeaderCase& c : cases) {
        EXPECT_EQ(c.expected, check_font_header(c.bytes.data(), c.bytes.size())) << c.name;
    }
    // A null buffer is refused even when the size claims a full header.
    EXPECT_EQ(FontFileCheck::NotAFont, check_font_header(nullptr, 16));
}

// Gives each test a fresh scratch folder and writes raw bytes into it for the file-based checks.
class CheckFontFileTest : public ::testing::Test {
  protected:
    // Every test here writes into the folder, so a folder that could not be made stops the test at
    // once.
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void. The path is returned even if the open failed, so the check then sees a
    // missing file.
    std::string write_file(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = folder_ + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(nullptr, file);
        if (file != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        files_.push_back(path);
        return path;
    }

    testsupport::ScratchFolder scratch_{"qkf_check_"};
    // Declared after scratch_, so members are initialised in that order and the folder already
    // exists when its path is read.
    const std::string folder_ = scratch_.path();
    std::vector<std::string> files_;
};

TEST_F(CheckFontFileTest, JudgesFilesAndTellsUnreadableOnesApart) {
    qkFont font;
    zero(&font);
    init_font(&font, 21, 22, 7);
    const std::string written = folder_ + "/written.qkf";
    ASSERT_TRUE(write_font(&font, written.c_str()));
    files_.push_back(written);
    free_font(&font);

    // A file written by write_font must pass, so the check and the writer agree on the header.
    EXPECT_EQ(FontFileCheck::Valid, check_font_file(written.c_str()));
    // Five bytes of text are shorter than the 16-byte header, so they are refused as not a font
    // rather than as unreadable.
    EXPECT_EQ(FontFileCheck::NotAFont,
              check_font_file(write_file("text.qkf", {'h', 'e', 'l', 'l', 'o'}).c_str()));
    EXPECT_EQ(FontFileCheck::NotAFont, check_font_file(write_file("empty.qkf", {}).c_str()));
    // A missing file, a folder and a null path all give CannotRead, which Open can report apart
    // from NotAFont.
    EXPECT_EQ(FontFileCheck::CannotRead, check_font_file((folder_ + "/missing.qkf").c_str()));
    EXPECT_EQ(FontFileCheck::CannotRead, check_font_file(folder_.c_str()));
    EXPECT_EQ(FontFileCheck::CannotRead, check_font_file(nullptr));
}

// Opening a named pipe waits for a writer: the check must judge it unopened.
TEST_F(CheckFontFileTest, PipesAndDevicesAreNotFontsAndAreNotWaitedFor) {
    const std::string pipe = folder_ + "/pipe.qkf";
    // Owner-only permission bits. The fifo has no writer, so opening it for reading in the usual
    // way would block the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(FontFileCheck::NotAFont, check_font_file(pipe.c_str()));
    // A device such as /dev/zero is not a regular file and is refused as not a font, like the
    // pipe.
    EXPECT_EQ(FontFileCheck::NotAFont, check_font_file("/dev/zero"));
}

// The failed-save message names the reason and tells the truth about the file.
TEST(SaveFailureText, NamesTheReasonAndWhatBecameOfTheFile) {
    using qkf_saving::SaveFailure;
    using qkf_saving::SaveRefusal;
    struct Case {
        SaveFailure failure;
        const char* text;
    };
    // The third SaveFailure field picks the closing sentence: true says any earlier file is
    // unchanged, false warns that an in-place rewrite may be incomplete. With a zero error number,
    // the refusal's own wording replaces the system error text.
    const Case cases[] = {
        {SaveFailure{ENOSPC, SaveRefusal::kNone, true},
         "The font could not be saved to \"/f.qkf\": No space left on device. Any file that "
         "was there before is unchanged."},
        {SaveFailure{EIO, SaveRefusal::kNone, false},
         "The font could not be saved to \"/f.qkf\": Input/output error. The file was being "
         "rewritten in place and may now be incomplete: save the font again, or under another "
         "name."},
        {SaveFailure{0, SaveRefusal::kForeignLink, true},
         "The font could not be saved to \"/f.qkf\": it is a symbolic link another user made "
         "in a shared folder, which is not followed. Any file that was there before is "
         "unchanged."},
        {SaveFailure{0, SaveRefusal::kNotRegularFile, true},
         "The font could not be saved to \"/f.qkf\": it is not a regular file. Any file that "
         "was there before is unchanged."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, save_failure_text("/f.qkf", c.failure));
    }
}

}  // namespace
