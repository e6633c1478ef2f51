// `qkf export --format c`: the header compiles with the project's compilers as
// C and C++, and a program built on it prints back every value of the font;
// the packed layouts, ranges and width tables for small devices, and an AVR
// build that keeps the tables in flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "run_qkf.h"

namespace {

using tooltest::TestFont;

// The program prints the four macros, then every 32-bit value in code, column, row order, then
// every bits byte in code, row, byte order, one per line. The name "my font" gives the MY_FONT_
// and my_font_ prefixes.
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
    // 0x00123456 differs from the transparent 0x80123456 only in the top byte, and 0xFFFFFFFF
    // differs in every byte, so "set" means any difference at all.
    font.write(path("font.qkf"));
    // --bits adds the packed bit table beside the 32-bit one.
    const tooltest::Outcome outcome =
        run({"export", path("font.qkf"), "-o", path("font.h"), "--bits", "--name", "my font"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    tooltest::write_bytes(path("main.c"), std::vector<unsigned char>(
                                              kProgram, kProgram + std::string(kProgram).size()));

    std::ostringstream expected;
    expected << "11 3 127 80123456\n";
    char line[16];
    // font.values is printed in storage order, which must match the program's [code][x][y] walk:
    // glyph by glyph, column by column.
    for (const std::uint32_t value : font.values) {
        std::snprintf(line, sizeof line, "%08X\n", value);
        expected << line;
    }
    for (int code = 0; code < 127; ++code) {
        for (int y = 0; y < 3; ++y) {
            // 11 columns take (11 + 7) / 8 = 2 bytes. Column x is bit 7 - x % 8 of byte x / 8, so
            // x = 10 is mask 0x20 in byte 1, and the five lower bits stay 0.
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
    // The same main.c must build without warnings as strict C99 and as C++17.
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
        // Building in the scratch folder lets main.c find font.h and puts program beside them.
        inFolder.workingFolder = folder_;
        const auto built = testsupport::run_process(build, inFolder);
        ASSERT_EQ(built.exitCode, 0) << compiler << ": " << testsupport::describe(built);
        const auto values = testsupport::run_process({path("program")});
        ASSERT_EQ(values.exitCode, 0) << testsupport::describe(values);
        EXPECT_EQ(values.out, expected.str()) << compiler;
    }
}

TEST_F(QkfCHeader, AFontWithoutPixelsIsItsMacros) {
    // The font is 0 columns wide and 7 rows high. Its header keeps its macros but has no pixel
    // table, and it must compile on its own.
    TestFont(0, 7, 0).write(path("empty.qkf"));
    ASSERT_EQ(run({"export", path("empty.qkf"), "-o", path("7up.h")}).exitCode, 0);
    const std::string header = tooltest::read_text(path("7up.h"));
    // The names come from the file stem 7up; because it starts with a digit, the identifiers get
    // the FONT_ or font_ prefix.
    EXPECT_NE(header.find("#define FONT_7UP_WIDTH 0\n"), std::string::npos) << header;
    EXPECT_NE(header.find("#define FONT_7UP_HEIGHT 7\n"), std::string::npos);
    EXPECT_EQ(header.find("font_7up_pixels"), std::string::npos);
    const auto checked = testsupport::run_process(
        {QKF_C_COMPILER, "-fsyntax-only", "-x", "c", "-Wall", "-Werror", path("7up.h")});
    EXPECT_EQ(checked.exitCode, 0) << testsupport::describe(checked);
}

// Builds main.c in the scratch folder with `compiler` and runs it; its output.
std::string built_and_run(const std::string& folder, const std::string& compiler) {
    testsupport::ProcessOptions inFolder;
    inFolder.workingFolder = folder;
    const auto built = testsupport::run_process(
        {compiler, "-x", "c", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "main.c", "-o",
         "program"},
        inFolder);
    EXPECT_EQ(built.exitCode, 0) << testsupport::describe(built);
    return testsupport::run_process({folder + "/program"}).out;
}

TEST_F(QkfCHeader, PackedLayoutsRangesAndWidthTablesHoldTheGlyphs) {
    // 10 x 11: two bytes a row, two bytes a column, two pages, each partly used.
    TestFont font(10, 11, 0x00000007);
    // Glyph code draws only within columns 0 to code % 10 and fills column code % 10, so its
    // rightmost column is code % 10.
    for (int code = 0; code < 127; ++code) {
        for (int x = 0; x <= code % 10; ++x) {
            for (int y = 0; y < 11; ++y) {
                if ((x * 7 + y * 3 + code) % 5 == 0 || x == code % 10)
                    font.at(code, x, y) = 0x00FFFFFF;
            }
        }
    }
    // Code 32 draws nothing.
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 11; ++y)
            font.at(' ', x, y) = font.transparent;
    }
    font.write(path("font.qkf"));
    struct Layout {
        const char* name;
        const char* lines;  // macros of a glyph's lines and of one line's bytes
        const char* bytes;
    };
    // The lines macro counts a glyph's rows, columns or 8-row pages; the bytes macro counts the
    // bytes in one of them.
    const Layout layouts[] = {{"rows", "B_R_N_ME_HEIGHT", "B_R_N_ME_ROW_BYTES"},
                              {"columns", "B_R_N_ME_WIDTH", "B_R_N_ME_COLUMN_BYTES"},
                              {"pages", "B_R_N_ME_PAGES", "B_R_N_ME_WIDTH"}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // A name that is not ASCII must not make reserved identifiers.
        const tooltest::Outcome outcome =
            run({"export", path("font.qkf"), "-o", path("font.h"), "--bits-only", "--layout",
                 layout.name, "--range", "32-90", "--name", "_B\xC3\xA4r N\xC3\xA4me_"});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        const std::string header = tooltest::read_text(path("font.h"));
        EXPECT_EQ(header.find("_pixels"), std::string::npos) << "--bits-only has no 32-bit table";
        // The name gives macros B_R_N_ME and tables B_r_N_me: each ä became one underscore, and
        // the underscores at both ends are dropped.
        EXPECT_NE(header.find("#ifndef B_R_N_ME_H\n"), std::string::npos);
        const std::string program = std::string("#include <stdio.h>\n#include \"font.h\"\n") +
                                     "int main(void) {\n"
                                     "    int g, o, i;\n"
                                     "    printf(\"%d %d %d\\n\", B_R_N_ME_FIRST, B_R_N_ME_LAST, "
                                     "B_R_N_ME_GLYPHS);\n"
                                     "    for (g = 0; g < B_R_N_ME_GLYPHS; ++g) {\n"
                                     "        printf(\"%d %d:\", B_r_N_me_advance[g], "
                                     "B_r_N_me_ink_width[g]);\n"
                                     "        for (o = 0; o < " + layout.lines + "; ++o)\n"
                                     "            for (i = 0; i < " + layout.bytes + "; ++i)\n"
                                     "                printf(\" %02X\", B_r_N_me_bits[g][o][i]);\n"
                                     "        printf(\"\\n\");\n"
                                     "    }\n"
                                     "    return 0;\n"
                                     "}\n";
        tooltest::write_bytes(path("main.c"), tooltest::bytes_of(program));
        std::ostringstream expected;
        // --range 32-90 keeps 90 - 32 + 1 = 59 glyphs.
        expected << "32 90 59\n";
        for (int code = 32; code <= 90; ++code) {
            // rightmost stays -1 for a blank glyph. The advance is the rightmost column's index
            // and the ink width one more, so code 32 gives 4 and 0.
            int rightmost = -1;
            for (int x = 0; x < 10; ++x) {
                for (int y = 0; y < 11; ++y)
                    rightmost = font.set(code, x, y) ? std::max(rightmost, x) : rightmost;
            }
            // The blank glyph gets the median advance of the font: 4 (codes
            // 0-126 draw up to column code % 10, the lower middle of 126 is 4).
            expected << (rightmost < 0 ? 4 : rightmost) << " " << rightmost + 1 << ":";
            const std::string name = layout.name;
            // For 10 x 11, rows are 11 lines of 2 bytes and columns are 10 lines of (11 + 7) / 8 =
            // 2 bytes. Pages are 2 bands of 8 rows, each with one byte per column, 10 bytes.
            const int lines = name == "rows" ? 11 : name == "columns" ? 10 : 2;
            const int bytes = name == "pages" ? 10 : 2;
            for (int o = 0; o < lines; ++o) {
                for (int i = 0; i < bytes; ++i) {
                    unsigned bits = 0;
                    for (int bit = 0; bit < 8; ++bit) {
                        // rows pack left to right from the high bit. columns and pages pack top to
                        // bottom from the low bit: in pages, page 1 byte 3 bit 2 is x 3, y 10.
                        const int x = name == "rows" ? i * 8 + bit : name == "columns" ? o : i;
                        const int y = name == "rows" ? o : name == "columns" ? i * 8 + bit : o * 8 + bit;
                        // Padding bits beyond column 9 or row 10 stay 0.
                        if (x < 10 && y < 11 && font.set(code, x, y))
                            bits |= name == "rows" ? 0x80u >> bit : 1u << bit;
                    }
                    char text[8];
                    std::snprintf(text, sizeof text, " %02X", bits);
                    expected << text;
                }
            }
            expected << "\n";
        }
        // Only the C compiler builds this program.
        EXPECT_EQ(built_and_run(folder_, QKF_C_COMPILER), expected.str());
    }
}

TEST_F(QkfCHeader, TablesGoToTheSectionAskedOrToFlashOnAvr) {
    // An 8 x 8 font is one byte a row, 8 bytes a glyph.
    tooltest::patterned_font(8, 8, 0, {0x00FFFFFF}).write(path("font8.qkf"));
    ASSERT_EQ(run({"export", path("font8.qkf"), "-o", path("font8.h"), "--bits-only", "--section",
                   ".qkf_font"})
                  .exitCode,
              0);
    // Indexing by a volatile value makes the reads happen at run time, so the tables stay in the
    // object file.
    const std::string reader = "#include \"font8.h\"\n"
                               "volatile int pick;\n"
                               "int main(void) {\n"
                               "    return font8_bits[pick][pick][0] + font8_advance[pick] +\n"
                               "           font8_ink_width[pick];\n"
                               "}\n";
    tooltest::write_bytes(path("main.c"), tooltest::bytes_of(reader));
    testsupport::ProcessOptions inFolder;
    inFolder.workingFolder = folder_;
    auto built = testsupport::run_process({QKF_C_COMPILER, "-c", "-O2", "main.c", "-o", "main.o"},
                                          inFolder);
    ASSERT_EQ(built.exitCode, 0) << testsupport::describe(built);
    // objdump -h lists the object's sections, which must include the one asked for.
    const auto sections = testsupport::run_process({"/usr/bin/objdump", "-h", path("main.o")});
    EXPECT_NE(sections.out.find(".qkf_font"), std::string::npos) << sections.out;

    // On AVR the storage macro is PROGMEM: the tables are read from flash and
    // take no RAM.
    const std::string avr = "#include <avr/pgmspace.h>\n"
                            "#define QKF_FONT_STORAGE PROGMEM\n" + reader.substr(0, reader.find("int main")) +
                            "int main(void) {\n"
                            "    return pgm_read_byte(&font8_bits[pick][pick][0]) +\n"
                            "           pgm_read_byte(&font8_advance[pick]) +\n"
                            "           pgm_read_byte(&font8_ink_width[pick]);\n"
                            "}\n";
    // main.c now defines QKF_FONT_STORAGE as PROGMEM before the header and reuses the reader's
    // lines before main. pgm_read_byte reads each table from flash.
    tooltest::write_bytes(path("main.c"), tooltest::bytes_of(avr));
    built = testsupport::run_process({"/usr/bin/avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall",
                                      "-Werror", "main.c", "-o", "main.elf"},
                                     inFolder);
    ASSERT_EQ(built.exitCode, 0) << testsupport::describe(built);
    const auto symbols = testsupport::run_process({"/usr/bin/avr-nm", "-S", path("main.elf")});
    // Symbol lines: address, size, type, name; 't'/'T' is the flash image.
    for (const auto& [name, size] : {std::pair<std::string, std::string>{"font8_bits", "000003f8"},
                                     {"font8_advance", "0000007f"},
                                     {"font8_ink_width", "0000007f"}}) {
        // The sizes are hex: the advance and ink width tables hold 0x7f = 127 bytes, one per
        // glyph.
        const std::size_t at = symbols.out.find(" " + name + "\n");
        ASSERT_NE(at, std::string::npos) << name << "\n" << symbols.out;
        // Cuts out the whole symbol line, from just after the preceding newline up to the name.
        const std::string line = symbols.out.substr(symbols.out.rfind('\n', at) + 1,
                                                    at - symbols.out.rfind('\n', at) - 1);
        EXPECT_NE(line.find(" " + size + " "), std::string::npos) << line;  // 127 x 8 = 1016
        EXPECT_TRUE(line.back() == 't' || line.back() == 'T') << line;
    }
    const auto sizes = testsupport::run_process({"/usr/bin/avr-size", "-A", path("main.elf")});
    // avr-size -A lists sections with their sizes. Initialized data under 16 bytes shows the
    // tables were not copied to RAM; with no .data section there is nothing to check.
    const std::size_t data = sizes.out.find("\n.data");
    if (data != std::string::npos) {
        std::istringstream line(sizes.out.substr(data + 1));
        std::string section;
        long bytes = -1;
        line >> section >> bytes;
        EXPECT_LT(bytes, 16) << "the tables are in RAM:\n" << sizes.out;
    }
}

}  // namespace
