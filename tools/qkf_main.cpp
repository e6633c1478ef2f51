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

constexpr const char* kUsage =
    "Usage: qkf info FILE\n"
    "       qkf convert FONT -o FILE [options]\n"
    "       qkf export FONT.qkf -o OUT [--format bdf|png|bmfont|c] [options]\n"
    "       qkf import IN -o FONT.qkf [--format bdf|png] [--colour RRGGBB]\n"
    "       qkf render FONT.qkf TEXT|--text-file FILE -o OUT.png [options]\n"
    "       qkf --help | --version\n"
    "\n"
    "Commands:\n"
    "  info FILE       show a .qkf font's header and whether the file is complete;\n"
    "                  a short file fails unless --allow-short is given\n"
    "  convert FONT    draw an installed font (family name or font file) into a\n"
    "                  .qkf font: codes 1 to 126 in the colour on black, code 0 black;\n"
    "                  FONT is a file when it holds '/' or is an existing file ending\n"
    "                  in a font extension (.ttf, .otf, ...), else a family name\n"
    "  export FONT.qkf write the font as BDF (.bdf), a PNG sheet of 16 x 8 cells\n"
    "                  (.png), BMFont text with a PNG page (.fnt) or a C header (.h);\n"
    "                  the format comes from OUT's extension unless given\n"
    "  import IN       make a .qkf font from a BDF font or a PNG sheet (cell size\n"
    "                  width / 16 x height / 8)\n"
    "  render FONT.qkf TEXT\n"
    "                  draw TEXT as the text printer does into a PNG; a newline in\n"
    "                  TEXT starts a new line; characters the font has no glyph\n"
    "                  for are named in a warning\n"
    "\n"
    "Options of convert:\n"
    "  -o, --output FILE    the .qkf file to write (required)\n"
    "  -W, --width N        glyph width in pixels, 0 to 250 (default 20)\n"
    "  -H, --height N       glyph height in pixels, 0 to 250 (default 25)\n"
    "  -s, --size N         em height of the font in pixels, 1 to 1000\n"
    "                       (default four fifths of the glyph height)\n"
    "  -c, --colour COLOUR  RRGGBB hex or R,G,B decimal, not black (default FFFFFF)\n"
    "  -b, --bold           bold face (synthesised if the family has none)\n"
    "  -i, --italic         italic face (slanted if the family has none)\n"
    "  -a, --antialias      greyscale antialiased pixels (default 1-bit)\n"
    "  --allow-substitute   use the nearest installed face when the family is\n"
    "                       not installed (default: fail)\n"
    "\n"
    "Options of export:\n"
    "  -o, --output FILE    the file to write (BMFont: the .fnt; its page is the\n"
    "                       same name with .png)\n"
    "  -f, --format F       bdf, png, bmfont or c\n"
    "  --ascent N           BDF: rows above the baseline (default the whole height)\n"
    "  --bits               C header: also 1 bit per pixel, rows packed\n"
    "  --name NAME          font name in the output (default OUT's file name)\n"
    "  --blank-advance N    BMFont: advance of glyphs that draw nothing (default\n"
    "                       the median advance of the glyphs that draw)\n"
    "\n"
    "Options of import:\n"
    "  -o, --output FILE    the .qkf file to write (required)\n"
    "  -f, --format F       bdf or png\n"
    "  -c, --colour COLOUR  BDF: colour of set pixels, not black (default FFFFFF)\n"
    "\n"
    "Options of render:\n"
    "  -o, --output FILE    the PNG to write (required)\n"
    "  --background COLOUR  opaque background (default transparent)\n"
    "  --text-file FILE     the text from a file ('-': standard input) instead of TEXT\n"
    "  --letter-gap N       N more pixels after every glyph, 0 to 1000 (default 0)\n"
    "  --space-width N      a space moves N pixels and draws nothing, 0 to 1000\n"
    "                       (default: the space is drawn as its glyph)\n"
    "\n"
    "  -h, --help           show this help\n"
    "\n"
    "Exit status: 0 success, 1 failure (font or family not found, invalid or\n"
    "short .qkf file, malformed input, output not written), 2 usage error.\n";

int usage_error(const std::string& message) {
    report_error(message);
    return kExitUsage;
}

// Parses the command's arguments and runs it, or prints the help.
template <typename Options, typename Parse, typename Run>
int dispatch(const std::vector<std::string>& args, Parse parse, Run runCommand) {
    Options options;
    std::string error;
    if (!parse(args, &options, &error))
        return usage_error(error);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    return runCommand(options);
}

int run(const std::vector<std::string>& args) {
    if (args.empty())
        return usage_error("missing command (try 'qkf --help')");
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    if (command == "--version") {
        std::printf("qkf %s\n", QKF_VERSION);
        return kExitSuccess;
    }
    if (command == "info")
        return dispatch<InfoOptions>(rest, parse_info_args, run_info);
    if (command == "convert")
        return dispatch<ConvertOptions>(rest, parse_convert_args, run_convert);
    if (command == "export")
        return dispatch<ExportOptions>(rest, parse_export_args, run_export);
    if (command == "import")
        return dispatch<ImportOptions>(rest, parse_import_args, run_import);
    if (command == "render")
        return dispatch<RenderOptions>(rest, parse_render_args, run_render);
    if (!command.empty() && command[0] == '-') {
        return usage_error("unknown option '" + command + "' (try 'qkf --help')");
    }
    return usage_error("unknown command '" + command + "' (try 'qkf --help')");
}

}  // namespace

void report_error(const std::string& message) {
    // Arguments are echoed in messages; control bytes in them must not break the line.
    std::string line = message;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    std::fprintf(stderr, "qkf: %s\n", line.c_str());
}

bool load_input_font(const std::string& path, qkFont* font) {
    std::string error;
    if (!load_qkf(path, font, &error)) {
        report_error(error);
        return false;
    }
    return true;
}

}  // namespace qkf

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return qkf::run(args);
}
