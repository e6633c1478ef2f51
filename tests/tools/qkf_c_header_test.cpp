// `qkf export --format c`: the header compiles with the project's compilers as
// C and C++, and a program built on it prints back every value of the font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "run_qkf.h"

namespace {

using tooltest::TestFont;

constexpr const char* kProgram = R"(#include <stdio.h>
#include "font.h"
int main(void) {
    int code, x, y, byte;
    printf("%d %d %d %08X\n", MY_FONT_WIDTH, MY_FONT_HEIGHT, MY_FONT_GLYPHS,
           (unsigned)MY_FONT_TRANSPARENT);
    for (code = 0; code < MY_FONT_GLYPHS; ++code)
        for (x = 0; x < MY_FONT_WIDTH; ++x)
            for (y = 0; y < MY_FONT_HEIGHT; ++y)
                printf("%08X\n", (unsigned)my_font_pixels[code][x][y]);
    for (code = 0; code < MY_FONT_GLYPHS; ++code)
        for (y = 0; y < MY_FONT_HEIGHT; ++y)
            for (byte = 0; byte < MY_FONT_ROW_BYTES; ++byte)
                printf("%02X\n", (unsigned)my_font_bits[code][y][byte]);
    return 0;
}
)";

class QkfCHeader : public tooltest::ScratchFolder {};

TEST_F(QkfCHeader, CompiledHeaderHoldsEveryValueAndBit) {
    // 11 columns: two bytes a row, the second partly used.
    const TestFont font =
        tooltest::patterned_font(11, 3, 0x80123456, {0x0000FF, 0x00123456, 0xFFFFFFFF});
    font.write(path("font.qkf"));
    const tooltest::Outcome outcome =
        run({"export", path("font.qkf"), "-o", path("font.h"), "--bits", "--name", "my font"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    tooltest::write_bytes(path("main.c"), std::vector<unsigned char>(
                                              kProgram, kProgram + std::string(kProgram).size()));

    std::ostringstream expected;
    expected << "11 3 127 80123456\n";
    char line[16];
    for (const std::uint32_t value : font.values) {
        std::snprintf(line, sizeof line, "%08X\n", value);
        expected << line;
    }
    for (int code = 0; code < 127; ++code) {
        for (int y = 0; y < 3; ++y) {
            for (int byte = 0; byte < 2; ++byte) {
                unsigned bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = byte * 8 + bit;
                    if (x < 11 && font.set(code, x, y))
                        bits |= 0x80u >> bit;
                }
                std::snprintf(line, sizeof line, "%02X\n", bits);
                expected << line;
            }
        }
    }
    const std::pair<const char*, std::vector<std::string>> compilers[] = {
        {QKF_C_COMPILER, {"-x", "c", "-std=c99"}},
        {QKF_CXX_COMPILER, {"-x", "c++", "-std=c++17"}},
    };
    for (const auto& [compiler, language] : compilers) {
        std::vector<std::string> build{compiler};
        build.insert(build.end(), language.begin(), language.end());
        build.insert(build.end(),
                     {"-Wall", "-Wextra", "-Werror", "-pedantic", "main.c", "-o", "program"});
        testsupport::ProcessOptions inFolder;
        inFolder.workingFolder = folder_;
        const auto built = testsupport::run_process(build, inFolder);
        ASSERT_EQ(built.exitCode, 0) << compiler << ": " << testsupport::describe(built);
        const auto values = testsupport::run_process({path("program")});
        ASSERT_EQ(values.exitCode, 0) << testsupport::describe(values);
        EXPECT_EQ(values.out, expected.str()) << compiler;
    }
}

TEST_F(QkfCHeader, AFontWithoutPixelsIsItsMacros) {
    TestFont(0, 7, 0).write(path("empty.qkf"));
    ASSERT_EQ(run({"export", path("empty.qkf"), "-o", path("7up.h")}).exitCode, 0);
    const std::string header = tooltest::read_text(path("7up.h"));
    EXPECT_NE(header.find("#define FONT_7UP_WIDTH 0\n"), std::string::npos) << header;
    EXPECT_NE(header.find("#define FONT_7UP_HEIGHT 7\n"), std::string::npos);
    EXPECT_EQ(header.find("font_7up_pixels"), std::string::npos);
    const auto checked = testsupport::run_process(
        {QKF_C_COMPILER, "-fsyntax-only", "-x", "c", "-Wall", "-Werror", path("7up.h")});
    EXPECT_EQ(checked.exitCode, 0) << testsupport::describe(checked);
}

}  // namespace
