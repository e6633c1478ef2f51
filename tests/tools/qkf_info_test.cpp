// `qkf info` on whole, short, long and broken files: exact reports and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "run_qkf.h"

namespace {

using tooltest::Outcome;

// Builds a .qkf image from the four header words, each little-endian (-100 becomes 9C FF FF FF),
// followed by dataBytes filler bytes of 0x5A.
std::vector<unsigned char> qkf_bytes(std::int32_t magic, std::int32_t width, std::int32_t height,
                                     std::int32_t transparent, long long dataBytes) {
    std::vector<unsigned char> bytes;
    for (std::int32_t value : {magic, width, height, transparent}) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>((bits >> shift) & 0xFFu));
        }
    }
    bytes.resize(bytes.size() + static_cast<std::size_t>(dataBytes), 0x5A);
    return bytes;
}

// The exact stdout of info: width, height, the transparent value as eight hex digits, the actual
// and complete file sizes, and a status line.
std::string report(int width, int height, const char* transparent, long long size,
                   long long expected, const std::string& status) {
    return "width: " + std::to_string(width) + "\nheight: " + std::to_string(height) +
           "\ntransparent: " + transparent + "\nfile size: " + std::to_string(size) +
           " bytes (a complete file has " + std::to_string(expected) + ")\nstatus: " + status +
           "\n";
}

class QkfInfo : public tooltest::ScratchFolder {};

TEST_F(QkfInfo, ValidFilesAreDescribedExactly) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::string expected;
        long long missingBytes;  // > 0: a short file, which fails unless accepted
    };
    // 508 is 127 glyphs times 4 bytes, so 508 * 20 * 25 = 254000 data bytes; with the 16-byte
    // header, a complete file is 254016 bytes.
    const long long glyphs = 508LL * 20 * 25;  // 127 glyphs of 20 x 25 values
    // An extra 128th glyph is 20 * 25 * 4 = 2000 bytes. A zero width makes the header alone a
    // complete file, and 250 x 250 needs 16 + 508 * 62500 = 31750016 bytes.
    const Case cases[] = {
        {"complete.qkf", qkf_bytes(-100, 20, 25, 0, glyphs),
         report(20, 25, "0x00000000", 254016, 254016, "complete"), 0},
        {"short.qkf", qkf_bytes(-100, 20, 25, 0x00FF00FF, glyphs - 100),
         report(20, 25, "0x00FF00FF", 253916, 254016, "short by 100 bytes"), 100},
        {"cut_value.qkf", qkf_bytes(-100, 20, 25, 0, glyphs - 1),
         report(20, 25, "0x00000000", 254015, 254016, "short by 1 bytes"), 1},
        {"header_only.qkf", qkf_bytes(-100, 20, 25, -1, 0),
         report(20, 25, "0xFFFFFFFF", 16, 254016, "short by 254000 bytes"), 254000},
        {"glyph128.qkf", qkf_bytes(-100, 20, 25, 0, glyphs + 2000),
         report(20, 25, "0x00000000", 256016, 254016, "2000 extra bytes (a 128th glyph)"), 0},
        {"more.qkf", qkf_bytes(-100, 20, 25, 0, glyphs + 2007),
         report(20, 25, "0x00000000", 256023, 254016,
                "2007 extra bytes (a 128th glyph and 7 more)"),
         0},
        {"extra.qkf", qkf_bytes(-100, 20, 25, 0, glyphs + 7),
         report(20, 25, "0x00000000", 254023, 254016, "7 extra bytes"), 0},
        {"empty_glyphs.qkf", qkf_bytes(-100, 0, 250, 0x123456, 0),
         report(0, 250, "0x00123456", 16, 16, "complete"), 0},
        {"empty_glyphs_extra.qkf", qkf_bytes(-100, 0, 0, 0, 3),
         report(0, 0, "0x00000000", 19, 16, "3 extra bytes"), 0},
        {"largest.qkf", qkf_bytes(-100, 250, 250, 0, 0),
         report(250, 250, "0x00000000", 16, 31750016, "short by 31750000 bytes"), 31750000},
    };
    for (const Case& c : cases) {
        tooltest::write_bytes(path(c.name), c.bytes);
        const Outcome outcome = run({"info", path(c.name)});
        EXPECT_EQ(outcome.out, c.expected) << c.name;
        // Complete and long files succeed silently; only a short file fails.
        if (c.missingBytes == 0) {
            EXPECT_EQ(outcome.exitCode, 0) << c.name << ": " << outcome.err;
            EXPECT_EQ(outcome.err, "") << c.name;
        } else {
            // A pipeline must be able to refuse a truncated font.
            EXPECT_EQ(outcome.exitCode, 1) << c.name;
            // The report still goes to stdout, and one error line names the missing bytes.
            EXPECT_EQ(outcome.err, "qkf: '" + path(c.name) + "' is short by " +
                                       std::to_string(c.missingBytes) +
                                       " bytes (--allow-short accepts it)\n")
                << c.name;
        }
        // Accepting short files changes only the exit code and the error line.
        const Outcome accepted = run({"info", "--allow-short", path(c.name)});
        // The flag is tried on every case, including complete and long files, where it must change
        // nothing.
        EXPECT_EQ(accepted.exitCode, 0) << c.name << ": " << accepted.err;
        EXPECT_EQ(accepted.out, c.expected) << c.name;
        EXPECT_EQ(accepted.err, "") << c.name;
    }
}

TEST_F(QkfInfo, SpecialFilesAreRefusedWithoutBeingOpened) {
    // Opening a named pipe for reading waits for a writer: info must not hang
    // (run() bounds every run, so a hang fails with the timeout's status).
    const std::string pipe = path("pipe.qkf");
    // A named pipe in the scratch folder, readable and writable by its owner only.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const Outcome fromPipe = run({"info", pipe});
    EXPECT_EQ(fromPipe.exitCode, 1);
    EXPECT_EQ(fromPipe.err, "qkf: '" + pipe + "' is not a regular file\n");
    EXPECT_EQ(fromPipe.out, "");
    // /dev/zero is a character device whose reads never end, so it must also be refused before any
    // reading.
    const Outcome fromDevice = run({"info", "/dev/zero"});
    EXPECT_EQ(fromDevice.exitCode, 1);
    EXPECT_EQ(fromDevice.err, "qkf: '/dev/zero' is not a regular file\n");
}

TEST_F(QkfInfo, InvalidFilesFailWithOneLine) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::string reason;
    };
    // A valid header cut to 10 bytes: magic and width are whole, height is half present.
    std::vector<unsigned char> cutHeader = qkf_bytes(-100, 20, 25, 0, 0);
    cutHeader.resize(10);
    const std::vector<unsigned char> cutMagic = {0x9C, 0xFF};
    // The six-byte text is refused for its magic, while two bytes of the right magic are refused
    // as a cut header, so the magic is judged once four bytes exist. The huge case names only its
    // width, so width is checked before height.
    const Case cases[] = {
        {"bad_magic.qkf", qkf_bytes(-99, 20, 25, 0, 508LL * 20 * 25),
         "is not a .qkf font (wrong magic number)"},
        {"text.qkf", {'h', 'e', 'l', 'l', 'o', '\n'}, "is not a .qkf font (wrong magic number)"},
        {"cut_header.qkf", cutHeader, "is cut inside the 16-byte header (10 bytes)"},
        {"cut_magic.qkf", cutMagic, "is cut inside the 16-byte header (2 bytes)"},
        {"empty.qkf", {}, "is cut inside the 16-byte header (0 bytes)"},
        {"wide.qkf", qkf_bytes(-100, 251, 25, 0, 0), "has width 251, outside 0..250"},
        {"negative.qkf", qkf_bytes(-100, 20, -1, 0, 0), "has height -1, outside 0..250"},
        {"huge.qkf", qkf_bytes(-100, 2147483647, 2147483647, 0, 0),
         "has width 2147483647, outside 0..250"},
    };
    for (const Case& c : cases) {
        tooltest::write_bytes(path(c.name), c.bytes);
        // Every invalid file fails with exit code 1, one error line and no report.
        const Outcome outcome = run({"info", path(c.name)});
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        EXPECT_EQ(outcome.err, "qkf: '" + path(c.name) + "' " + c.reason + "\n") << c.name;
        EXPECT_EQ(outcome.out, "") << c.name;
    }
    // A file that cannot be opened fails with the system's reason.
    const Outcome missing = run({"info", path("missing.qkf")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "qkf: cannot read '" + path("missing.qkf") + "': No such file or directory\n");
    // A folder is refused as not a regular file, as the pipe was.
    const Outcome folder = run({"info", folder_});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err, "qkf: '" + folder_ + "' is not a regular file\n");
}

}  // namespace
