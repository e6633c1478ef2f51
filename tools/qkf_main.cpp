// Entry of qkf, the font tool for build pipelines: picks the command and keeps
// the exit codes uniform (0 done, 1 failed, 2 wrong usage).
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "qkf_commands.h"
#include "qkf_file.h"
#include "qkfont_version.h"

namespace qkf {
namespace {

// Each command's help: its synopsis, what it does and its options. The global
// help is all of them; `qkf COMMAND --help` prints its own.
struct CommandHelp {
    // Matched against the command word by command_help; global_help skips the entry named "info"
    // when listing options.
    const char* name;
    const char* synopsis;
    const char* description;
    // The command's options without -h, which is appended from kHelpOption.
    const char* options;
};

// The order here is the order of the usage lines, the descriptions and the option blocks in the
// global help.
const CommandHelp kCommands[] = {
    {"info", "qkf info FILE",
     "  info FILE       show a .qkf font's header and whether the file is complete;\n"
     "                  a short file fails unless --allow-short is given\n",
     "  --allow-short        a file cut inside the glyph data is not a failure\n"},
    {"convert", "qkf convert FONT -o FILE [options]",
     "  convert FONT    draw an installed font (family name or font file) into a\n"
     "                  .qkf font: codes 1 to 126 in the colour on black, code 0 black;\n"
     "                  FONT is a file when it holds '/' or is an existing file ending\n"
     "                  in a font extension (.ttf, .otf, ...), else a family name;\n"
     "                  glyphs that do not fit the cell are named on stderr\n",
     "  -o, --output FILE    the .qkf file to write (required)\n"
     "  -W, --width N        glyph width in pixels, 0 to 250 (default 20)\n"
     "  -H, --height N       glyph height in pixels, 0 to 250 (default 25)\n"
     "  -s, --size N         em height of the font in pixels, 1 to 1000\n"
     "                       (default four fifths of the glyph height)\n"
     "  --fit                the largest em height at which no glyph is clipped\n"
     "  -c, --colour COLOUR  RRGGBB hex or R,G,B decimal, not black (default FFFFFF)\n"
     "  -b, --bold           bold face (synthesised if the family has none)\n"
     "  -i, --italic         italic face (slanted if the family has none)\n"
     "  -a, --antialias      greyscale antialiased pixels (default 1-bit)\n"
     "  --allow-substitute   use the nearest installed face when the family is\n"
     "                       not installed (default: fail)\n"},
    {"export", "qkf export FONT.qkf -o OUT [--format F] [options]",
     "  export FONT.qkf write the font as BDF (.bdf), a PNG sheet of 16 x 8 cells\n"
     "                  (.png), BMFont text with a PNG page (.fnt), a C header (.h),\n"
     "                  a PSF console font (.psf, .psf.gz: gzip-compressed) or a\n"
     "                  Windows font (--format winfnt, or .fon); the format comes\n"
     "                  from OUT's extension unless given\n",
     "  -o, --output FILE    the file to write (BMFont: the .fnt; its page is the\n"
     "                       same name with .png)\n"
     "  -f, --format F       bdf, png, bmfont (the text .fnt of texture fonts),\n"
     "                       c, psf, winfnt (the Windows raster font .fnt) or fon\n"
     "                       (a Windows font library holding a winfnt)\n"
     "  --ascent N           BDF, winfnt, fon: rows above the baseline (default the\n"
     "                       whole height)\n"
     "  --cell-advance       BDF: every glyph advances by the cell's width (default\n"
     "                       as the text printer moves on: its rightmost drawn column)\n"
     "  --name NAME          font name in the output (default OUT's file name)\n"
     "  --blank-advance N    BMFont: advance of glyphs that draw nothing (default\n"
     "                       the median advance of the glyphs that draw)\n"
     "  --bits               C header: also 1 bit per pixel (rows unless --layout)\n"
     "  --bits-only          C header: 1 bit per pixel without the 32-bit values\n"
     "  --layout L           C header: bits packed by rows (bit 7 is the left\n"
     "                       pixel), columns (bit 0 is the top pixel) or pages (8\n"
     "                       rows a byte, bit 0 on top, as page-addressed displays\n"
     "                       take them); implies --bits\n"
     "  --range FIRST-LAST   C header: only codes FIRST to LAST (default 0-126)\n"
     "  --section NAME       C header: put the tables in this linker section unless\n"
     "                       QKF_FONT_STORAGE is defined (e.g. as PROGMEM)\n"},
    {"import", "qkf import IN -o FONT.qkf [--format F] [options]",
     "  import IN       make a .qkf font from a BDF, PSF (also gzip-compressed),\n"
     "                  Windows .fnt or .fon font or a PNG sheet (cell size\n"
     "                  width / 16 x height / 8); says how many glyphs were read,\n"
     "                  kept (codes 0-126) and dropped\n",
     "  -o, --output FILE    the .qkf file to write (required)\n"
     "  -f, --format F       bdf, png, psf, winfnt (the Windows raster font .fnt)\n"
     "                       or fon\n"
     "  -c, --colour COLOUR  BDF, PSF, winfnt, fon: colour of set pixels, not black\n"
     "                       (default FFFFFF)\n"
     "  --allow-empty        write the font even with no glyph for codes 0-126\n"
     "  --index N            fon: which of the file's fonts, from 1 (default 1)\n"
     "  --key COLOUR         PNG: this colour is clear, all else set; without --ink\n"
     "                       set pixels keep their colour and the key becomes the\n"
     "                       font's transparent value\n"
     "  --threshold N        PNG: set where alpha is N or more (0 to 255); on a sheet\n"
     "                       without transparency, where the grey level is\n"
     "  --ink COLOUR         PNG: colour of set pixels (default FFFFFF with\n"
     "                       --threshold or --invert)\n"
     "  --invert             PNG: set and clear pixels swapped (dark ink on a light\n"
     "                       sheet: --threshold 128 --invert)\n"},
    {"render", "qkf render FONT.qkf TEXT|--text-file FILE -o OUT.png [options]",
     "  render FONT.qkf TEXT\n"
     "                  draw TEXT as the text printer does into a PNG; a newline in\n"
     "                  TEXT starts a new line; characters the font has no glyph\n"
     "                  for are named in a warning\n",
     "  -o, --output FILE    the PNG to write (required)\n"
     "  --background COLOUR  opaque background (default transparent)\n"
     "  --text-file FILE     the text from a file ('-': standard input) instead of TEXT\n"
     "  --letter-gap N       N more pixels after every glyph, 0 to 1000 (default 0)\n"
     "  --space-width N      a space moves N pixels and draws nothing, 0 to 1000\n"
     "                       (default: the space is drawn as its glyph)\n"},
};

// Appended after the options in both kinds of help, since no entry of kCommands lists it.
constexpr const char* kHelpOption = "  -h, --help           show this help\n";
// Shared by both kinds of help, so the three exit codes are described in one place.
constexpr const char* kExitStatus =
    "Exit status: 0 success, 1 failure (font or family not found, invalid or\n"
    "short .qkf file, malformed input, output not written), 2 usage error.\n";

// The first usage line starts with "Usage: " and the others are indented by the same width so the
// synopses line up; then come all descriptions, then the option blocks.
std::string global_help() {
    std::string text;
    for (const CommandHelp& command : kCommands)
        text += std::string(text.empty() ? "Usage: " : "       ") + command.synopsis + "\n";
    text += "       qkf --help | --version\n       qkf COMMAND --help\n\nCommands:\n";
    for (const CommandHelp& command : kCommands)
        text += command.description;
    for (const CommandHelp& command : kCommands) {
        // The global help leaves out info's option block; info's description mentions
        // --allow-short, and `qkf info --help` prints its option in full.
        if (std::string(command.name) != "info")
            text += std::string("\nOptions of ") + command.name + ":\n" + command.options;
    }
    // The -h line and the exit status close the text once, after all option blocks.
    return text + "\n" + kHelpOption + "\n" + kExitStatus;
}

// Falls back to the global help when no entry matches; run only dispatches names that appear in
// kCommands.
std::string command_help(const std::string& name) {
    for (const CommandHelp& command : kCommands) {
        if (name == command.name) {
            return std::string("Usage: ") + command.synopsis + "\n\n" + command.description +
                   "\nOptions:\n" + command.options + kHelpOption + "\n" + kExitStatus;
        }
    }
    return global_help();
}

// The reason goes to stderr through report_error; the caller returns the usage exit code it gives
// back.
int usage_error(const std::string& message) {
    report_error(message);
    return kExitUsage;
}

// Parses the command's arguments and runs it, or prints the help.
template <typename Options, typename Parse, typename Run>
int dispatch(const std::string& command, const std::vector<std::string>& args, Parse parse,
             Run runCommand) {
    // Default-constructed; the command's parser fills it from the arguments after the command
    // word.
    Options options;
    std::string error;
    // A parse error is a usage error and the command does not run, so a rejected argument wins
    // over --help given on the same line.
    if (!parse(args, &options, &error))
        return usage_error(error);
    // Checked only after parsing succeeds; help goes to stdout and exits with success without
    // running the command.
    if (options.help) {
        std::fputs(command_help(command).c_str(), stdout);
        return kExitSuccess;
    }
    return runCommand(options);
}

int run(const std::vector<std::string>& args) {
    // `qkf` with no arguments is a usage error, not the help.
    if (args.empty())
        return usage_error("missing command (try 'qkf --help')");
    const std::string& command = args[0];
    // The command's parser sees only the arguments after the command word.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help is recognised as the first word only, and "help" with no dashes works too; `qkf COMMAND
    // --help` is handled by dispatch instead.
    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(global_help().c_str(), stdout);
        return kExitSuccess;
    }
    if (command == "--version") {
        // QKF_VERSION comes from qkfont_version.h.
        std::printf("qkf %s\n", QKF_VERSION);
        return kExitSuccess;
    }
    if (command == "info")
        return dispatch<InfoOptions>(command, rest, parse_info_args, run_info);
    if (command == "convert")
        return dispatch<ConvertOptions>(command, rest, parse_convert_args, run_convert);
    if (command == "export")
        return dispatch<ExportOptions>(command, rest, parse_export_args, run_export);
    if (command == "import")
        return dispatch<ImportOptions>(command, rest, parse_import_args, run_import);
    if (command == "render")
        return dispatch<RenderOptions>(command, rest, parse_render_args, run_render);
    // A first word starting with '-' is named as an option, so "qkf -v" gives "unknown option
    // '-v'"; anything else is an unknown command.
    if (!command.empty() && command[0] == '-') {
        return usage_error("unknown option '" + command + "' (try 'qkf --help')");
    }
    return usage_error("unknown command '" + command + "' (try 'qkf --help')");
}

}  // namespace

void report_error(const std::string& message) {
    // Arguments are echoed in messages; control bytes in them must not break the line.
    std::string line = message;
    // Every byte below 0x20 and DEL becomes '?', tab and newline included, so "a\nb" prints as
    // "a?b"; bytes from 0x80 up are kept, so UTF-8 names print unchanged.
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    // The "qkf: " prefix and the single newline make each failure exactly one stderr line.
    std::fprintf(stderr, "qkf: %s\n", line.c_str());
}

bool load_input_font(const std::string& path, qkFont* font) {
    std::string error;
    // The reason is reported here, so callers only need to return the failure exit code; on
    // failure the font holds nothing to free.
    if (!load_qkf(path, font, &error)) {
        report_error(error);
        return false;
    }
    return true;
}

}  // namespace qkf

int main(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is skipped, so run sees the command word first.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return qkf::run(args);
}
