// qkf's error messages stay one short line whatever they quote: a huge bad line
// of input or a file name with control characters is quoted as a short,
// escaped excerpt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_qkf.h"

namespace {

using tooltest::Outcome;

class QkfMessages : public tooltest::ScratchFolder {};

// Longest message a quoted excerpt may make, whatever the input.
constexpr std::size_t kShortLine = 300;

TEST_F(QkfMessages, QuoteShortEscapedExcerpts) {
    const std::string hugeRow(1 << 20, 'Z');
    const std::string bdf =
        "STARTFONT 2.1\nFONTBOUNDINGBOX 4 4 0 0\nCHARS 1\nSTARTCHAR a\n"
        "ENCODING 97\nBITMAP\n" +
        hugeRow + "\n";
    const std::string in = path("huge.bdf");
    tooltest::write_bytes(in, std::vector<unsigned char>(bdf.begin(), bdf.end()));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {"huge bad row",
         {"import", in, "-o", path("out.qkf")},
         "qkf: '" + in + "' line 7: bitmap row '" + std::string(60, 'Z') + "..." +
             std::string(40, 'Z') + "' is not 2 hex digits\n"},
        {"control characters in a name",
         {"info", path("a\nb\tc\x1b.qkf")},
         "qkf: cannot read '" + path("a\\nb\\tc\\x1B.qkf") + "': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        EXPECT_EQ(outcome.err, c.expected) << c.name;
        EXPECT_LT(outcome.err.size(), kShortLine) << c.name;
    }
    EXPECT_FALSE(tooltest::file_exists(path("out.qkf")));
}

}  // namespace
