// Every wrong way to call qkf stops with exit code 2 and exactly one line saying
// what is wrong; help goes to stdout with exit code 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_qkf.h"
#include "qkfont_version.h"

namespace {

using tooltest::Outcome;

class QkfArguments : public tooltest::ScratchFolder {};

// Each case runs `qkf` with its arguments and must fail as a usage error. The expected text is
// compared whole, so the check also proves that nothing else is printed.
TEST_F(QkfArguments, BadArgumentsAreUsageErrorsWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Only errors about the shape of the command line (a missing or unknown command, a missing or
    // stray argument, an unknown option) end with this hint. Errors about an option's value do
    // not.
    const std::string help = " (try 'qkf --help')";
    // Shared by every size-like option (`--width`/`-W`, `--height`/`-H`, `--ascent`). The cases
    // reject 251, -1, an empty value, a value with a leading space (' 25') and 99999999999, a
    // number too large for an int, so parsing must be strict and must not wrap.
    const std::string sizeRange = "needs a whole number from 0 to 250, not ";
    // Shared by `--colour`, its spelling `--color`, `-c` and render's `--background`. The cases
    // reject non-hex digits, five hex digits, two or four comma parts, a component of 256 and a
    // colour name.
    const std::string colourForm = "needs RRGGBB hex or R,G,B from 0 to 255, not ";
    // Several cases use this as a valid `-o` value, so that the failure comes only from the option
    // under test. The check after the loop relies on the same path.
    const std::string out = path("out.qkf");
    // The order of the entries matters where two faults could apply. For example, `--colour
    // FF0000` on a PNG import is refused for the PNG sheet, not checked as a colour. In the last
    // case the first argument "F\nG" is taken as the font and only the extra "H\n" is reported.
    // Its newline is printed as '?' so that the message stays on one line.
    const Case cases[] = {
        {{}, "missing command" + help},
        {{"frobnicate"}, "unknown command 'frobnicate'" + help},
        {{"--bogus"}, "unknown option '--bogus'" + help},
        {{"info"}, "info needs a .qkf file" + help},
        {{"info", "a.qkf", "b.qkf"}, "unexpected argument 'b.qkf'" + help},
        {{"info", "--all", "a.qkf"}, "unknown option '--all'" + help},
        {{"info", ""}, "the file name is empty"},
        {{"convert"}, "convert needs a font family or font file" + help},
        {{"convert", "Liberation Sans"}, "convert needs an output file (-o FILE)" + help},
        {{"convert", "Liberation Sans", "-o"}, "option '-o' needs a value"},
        {{"convert", "Liberation Sans", "-o", ""}, "option '-o' needs a file name"},
        {{"convert", "F", "G", "-o", out}, "unexpected argument 'G'" + help},
        {{"convert", "F", "-o", out, "-x"}, "unknown option '-x'" + help},
        {{"convert", "F", "-o", out, "--width", "251"}, "option '--width' " + sizeRange + "'251'"},
        {{"convert", "F", "-o", out, "--width=-1"}, "option '--width' " + sizeRange + "'-1'"},
        {{"convert", "F", "-o", out, "--width="}, "option '--width' " + sizeRange + "''"},
        {{"convert", "F", "-o", out, "-W", "99999999999"},
         "option '-W' " + sizeRange + "'99999999999'"},
        {{"convert", "F", "-o", out, "-H", "abc"}, "option '-H' " + sizeRange + "'abc'"},
        {{"convert", "F", "-o", out, "--height", " 25"},
         "option '--height' " + sizeRange + "' 25'"},
        {{"convert", "F", "-o", out, "--size", "0"},
         "option '--size' needs a whole number from 1 to 1000, not '0'"},
        {{"convert", "F", "-o", out, "-s", "1001"},
         "option '-s' needs a whole number from 1 to 1000, not '1001'"},
        {{"convert", "F", "-o", out, "--colour", "GGGGGG"},
         "option '--colour' " + colourForm + "'GGGGGG'"},
        {{"convert", "F", "-o", out, "--colour", "FFFFF"},
         "option '--colour' " + colourForm + "'FFFFF'"},
        {{"convert", "F", "-o", out, "-c", "1,2"}, "option '-c' " + colourForm + "'1,2'"},
        {{"convert", "F", "-o", out, "--color", "256,0,0"},
         "option '--color' " + colourForm + "'256,0,0'"},
        {{"convert", "F", "-o", out, "--colour", "1,2,3,4"},
         "option '--colour' " + colourForm + "'1,2,3,4'"},
        {{"convert", "F", "-o", out, "--bold=yes"}, "option '--bold' takes no value"},
        {{"convert", "F", "-o", out, "--colour", "000000"},
         "option '--colour' cannot be black (000000): it is the font's transparent colour, so "
         "the font would draw nothing"},
        {{"convert", "F", "-o", out, "-c", "0,0,0"},
         "option '-c' cannot be black (000000): it is the font's transparent colour, so the "
         "font would draw nothing"},
        {{"convert", "F", "-o", out, "--allow-substitute=yes"},
         "option '--allow-substitute' takes no value"},
        {{"info", "--allow-short=1", "a.qkf"}, "option '--allow-short' takes no value"},
        {{"export"}, "export needs a .qkf file" + help},
        {{"export", "f.qkf"}, "export needs an output file (-o FILE)" + help},
        {{"export", "f.qkf", "-o", "out.xyz"},
         "export cannot tell the format of 'out.xyz' from its extension; give --format "
         "bdf|png|bmfont|c|psf|winfnt|fon"},
        {{"export", "f.qkf", "-o", "out.d/font"},
         "export cannot tell the format of 'out.d/font' from its extension; give --format "
         "bdf|png|bmfont|c|psf|winfnt|fon"},
        {{"export", "f.qkf", "-o", out, "--format", "ttf"},
         "option '--format' needs bdf|png|bmfont|c|psf|winfnt|fon, not 'ttf'"},
        {{"export", "f.qkf", "-o", "o.bdf", "--ascent", "251"},
         "option '--ascent' " + sizeRange + "'251'"},
        {{"export", "f.qkf", "-o", "o.fnt", "--blank-advance=-2"},
         "option '--blank-advance' needs a whole number from 0 to 1000, not '-2'"},
        {{"export", "f.qkf", "-o", "o.h", "--name", ""}, "option '--name' needs a name"},
        {{"export", "f.qkf", "-o", "o.h", "--bits=1"}, "option '--bits' takes no value"},
        {{"import"}, "import needs a BDF, PNG, PSF, FNT or FON file" + help},
        {{"import", "in.bdf"}, "import needs an output file (-o FILE)" + help},
        {{"import", "in.ttf", "-o", out},
         "import cannot tell the format of 'in.ttf' from its extension; give --format "
         "bdf|png|psf|winfnt|fon"},
        {{"import", "in.bdf", "-f", "bmfont", "-o", out},
         "option '-f' needs bdf|png|psf|winfnt|fon, not 'bmfont'"},
        {{"import", "in.png", "-o", out, "--colour", "FF0000"},
         "option '--colour' is not for PNG sheets: their pixels keep their colours (--ink RRGGBB "
         "colours the set pixels of a sheet read with --key or --threshold)"},
        {{"import", "in.png", "-o", out, "--ink", "FF0000"},
         "option '--ink' needs '--key', '--threshold' or '--invert', which decide the set pixels"},
        {{"import", "in.bdf", "-o", out, "--key", "FFFFFF"},
         "option '--key' is for PNG sheets, not bdf"},
        {{"import", "in.png", "-o", out, "--threshold", "256"},
         "option '--threshold' needs a whole number from 0 to 255, not '256'"},
        {{"import", "in.fnt", "-o", out, "--index", "2"}, "option '--index' is for FON files, not winfnt"},
        {{"export", "f.qkf", "-o", "o.bdf", "--bits-only"},
         "option '--bits-only' is for C headers, not bdf"},
        {{"export", "f.qkf", "-o", "o.h", "--range", "5-4"},
         "option '--range' needs FIRST-LAST, codes from 0 to 126 with FIRST <= LAST, not '5-4'"},
        {{"export", "f.qkf", "-o", "o.h", "--range", "0-127"},
         "option '--range' needs FIRST-LAST, codes from 0 to 126 with FIRST <= LAST, not '0-127'"},
        {{"export", "f.qkf", "-o", "o.h", "--layout", "diagonal"},
         "option '--layout' needs rows|columns|pages, not 'diagonal'"},
        {{"export", "f.qkf", "-o", "o.h", "--section", "a\"b"},
         "option '--section' needs a section name of letters, digits, '.', '_' and '$', not "
         "'a\"b'"},
        {{"export", "f.qkf", "-o", "o.png", "--cell-advance"},
         "option '--cell-advance' is for BDF, not png"},
        {{"convert", "F", "-o", out, "--fit", "--size", "9"},
         "options '--fit' and '--size' cannot be used together"},
        {{"import", "in.bdf", "-o", out, "--colour", "000000"},
         "option '--colour' cannot be black (000000): it is the font's transparent colour, so "
         "the font would draw nothing"},
        {{"render"}, "render needs a .qkf file and a text" + help},
        {{"render", "f.qkf"}, "render needs a .qkf file and a text" + help},
        {{"render", "f.qkf", "text"}, "render needs an output file (-o FILE)" + help},
        {{"render", "f.qkf", "a", "b", "-o", out}, "unexpected argument 'b'" + help},
        {{"render", "f.qkf", "x", "-o", out, "--background", "red"},
         "option '--background' " + colourForm + "'red'"},
        {{"convert", "F", "-o", out, "--size"}, "option '--size' needs a value"},
        {{"convert", "F\nG", "H\n", "-o", out}, "unexpected argument 'H?'" + help},
    };
    // Each case must give exit code 2, exactly "qkf: " + message + "\n" on stderr and nothing on
    // stdout.
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        // Wrapping every argument in brackets makes empty and space-padded arguments visible in a
        // failure report. For example, {"info", ""} is shown as "[info][]".
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "[" + arg + "]";
        EXPECT_EQ(outcome.exitCode, 2) << shown;
        EXPECT_EQ(outcome.err, "qkf: " + c.message + "\n") << shown;
        EXPECT_EQ(outcome.out, "") << shown;
    }
    // Many table cases name `out` with a valid `-o` and still fail. Checking that no file exists
    // afterwards shows that argument errors are caught before any output is opened.
    EXPECT_EQ(run({"convert", "F", "-o", out, "--size", "0"}).exitCode, 2);
    std::ifstream written(out);
    EXPECT_FALSE(written.good()) << "a usage error must not write the output";
}

// `--help`, `-h` and `help` are accepted as equal spellings of the global help.
TEST_F(QkfArguments, HelpIsPrintedForEveryCommand) {
    // The global help names every command and option; a command's own help
    // starts with its synopsis and lists its options only.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 0) << args[0];
        // `rfind(s, 0) == 0` is a starts-with test: the global help must begin with the info
        // synopsis.
        EXPECT_EQ(outcome.out.rfind("Usage: qkf info FILE\n", 0), 0u) << outcome.out;
        // These four options belong to convert, export, import and render in turn, so finding all
        // of them shows that the global help covers each command.
        for (const char* option : {"--antialias", "--bits-only", "--threshold", "--background"})
            EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
        EXPECT_EQ(outcome.err, "");
    }
    // Each case checks that a command's help starts with its synopsis, contains something of its
    // own and lacks an option that belongs only to another command.
    struct Case {
        std::vector<std::string> args;
        const char* synopsis;
        const char* own;    // an option of the command
        const char* other;  // an option of another command only
    };
    // Export's own entry is a format description rather than an option. Every command's `other` is
    // absent from its own help but appears in the global help.
    const Case cases[] = {
        {{"info", "--help"}, "Usage: qkf info FILE\n", "--allow-short", "--antialias"},
        {{"convert", "-h"}, "Usage: qkf convert FONT", "--antialias", "--bits"},
        {{"export", "--help"}, "Usage: qkf export FONT.qkf", "winfnt (the Windows raster font .fnt)",
         "--antialias"},
        {{"import", "-h"}, "Usage: qkf import IN", "--threshold", "--bits-only"},
        {{"render", "--help"}, "Usage: qkf render FONT.qkf TEXT", "--background", "--threshold"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exitCode, 0) << c.args[0];
        EXPECT_EQ(outcome.out.rfind(c.synopsis, 0), 0u) << outcome.out;
        EXPECT_NE(outcome.out.find(c.own), std::string::npos) << c.args[0];
        // This guards against a command's help leaking options from the global list.
        EXPECT_EQ(outcome.out.find(c.other), std::string::npos) << c.args[0];
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(QkfArguments, VersionIsTheProjectVersion) {
    const Outcome outcome = run({"--version"});
    EXPECT_EQ(outcome.exitCode, 0);
    // The adjacent literals join only if `QKF_VERSION` expands to a string literal. The output
    // must be exactly one line.
    EXPECT_EQ(outcome.out, "qkf " QKF_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
    // The global help must also advertise `--version`.
    EXPECT_NE(run({"--help"}).out.find("qkf --help | --version\n"), std::string::npos);
}

}  // namespace
