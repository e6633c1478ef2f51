// Entry of qkf, the font tool for build pipelines: picks the command and keeps
// the exit codes uniform (0 done, 1 failed, 2 wrong usage).
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "qkf_commands.h"

namespace qkf {
namespace {

constexpr const char* kUsage =
    "Usage: qkf info FILE\n"
    "       qkf convert FONT -o FILE [options]\n"
    "       qkf --help\n"
    "\n"
    "Commands:\n"
    "  info FILE       show a .qkf font's header and whether the file is complete;\n"
    "                  a short file fails unless --allow-short is given\n"
    "  convert FONT    draw an installed font (family name or font file) into a\n"
    "                  .qkf font: codes 1 to 126 in the colour on black, code 0 black;\n"
    "                  FONT is a file when it holds '/' or is an existing file ending\n"
    "                  in a font extension (.ttf, .otf, ...), else a family name\n"
    "\n"
    "Options of convert:\n"
    "  -o, --output FILE    the .qkf file to write (required)\n"
    "  -W, --width N        glyph width in pixels, 0 to 250 (default 20)\n"
    "  -H, --height N       glyph height in pixels, 0 to 250 (default 25)\n"
    "  -s, --size N         em height of the font in pixels, 1 to 1000\n"
    "                       (default four fifths of the glyph height)\n"
    "  -c, --colour COLOUR  RRGGBB hex or R,G,B decimal (default FFFFFF)\n"
    "  -b, --bold           bold face (synthesised if the family has none)\n"
    "  -i, --italic         italic face (slanted if the family has none)\n"
    "  -a, --antialias      greyscale antialiased pixels (default 1-bit)\n"
    "  --allow-substitute   use the nearest installed face when the family is\n"
    "                       not installed (default: fail)\n"
    "  -h, --help           show this help\n"
    "\n"
    "Exit status: 0 success, 1 failure (font or family not found, invalid or\n"
    "short .qkf file, output not written), 2 usage error.\n";

int usage_error(const std::string& message) {
    report_error(message);
    return kExitUsage;
}

int run(const std::vector<std::string>& args) {
    if (args.empty())
        return usage_error("missing command (try 'qkf --help')");
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    std::string error;
    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    if (command == "info") {
        InfoOptions options;
        if (!parse_info_args(rest, &options, &error))
            return usage_error(error);
        if (options.help) {
            std::fputs(kUsage, stdout);
            return kExitSuccess;
        }
        return run_info(options);
    }
    if (command == "convert") {
        ConvertOptions options;
        if (!parse_convert_args(rest, &options, &error))
            return usage_error(error);
        if (options.help) {
            std::fputs(kUsage, stdout);
            return kExitSuccess;
        }
        return run_convert(options);
    }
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

}  // namespace qkf

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return qkf::run(args);
}
