// Argument parsing for qkf: one table of options per command (spellings, whether
// a value follows, what it sets), read by one loop that handles long options
// with a separate or "=" value, short aliases, "--" and the positional arguments.
#include "command_line.h"

#include <qkfont.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace qkf {
namespace {

// Upper bounds of the number options: a colour channel, the advance, gap and space options, and
// --index.
constexpr int kMaxChannel = 255;
constexpr int kMaxAdvance = 1000;
constexpr int kMaxFontsInFile = 1000;

// Strict decimal: digits only, no sign, no spaces, within [minimum, maximum].
bool parse_int(const std::string& text, int minimum, int maximum, int* value) {
    // At most nine digits, so every accepted text fits in a long; checking the digits first keeps
    // out the signs, spaces and trailing junk that strtol would otherwise accept.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (parsed < minimum || parsed > maximum)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// Takes exactly six hex digits with an optional leading '#', in either case; "#abc" and "12345"
// are refused.
bool parse_hex_colour(const std::string& text, std::uint32_t* colour) {
    std::string digits = text;
    if (!digits.empty() && digits[0] == '#')
        digits.erase(0, 1);
    if (digits.size() != 6)
        return false;
    std::uint32_t rgb = 0;
    for (char c : digits) {
        int nibble = 0;
        if (c >= '0' && c <= '9') {
            nibble = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            nibble = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            nibble = c - 'A' + 10;
        } else {
            return false;
        }
        rgb = (rgb << 4) | static_cast<std::uint32_t>(nibble);
    }
    // Written as RRGGBB, stored with red in the low byte.
    *colour = ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
    return true;
}

// Needs exactly two commas: the first two channels must find one and the last must not, so "1,2"
// and "1,2,3,4" both fail; each part goes through parse_int, so spaces are refused.
bool parse_decimal_colour(const std::string& text, std::uint32_t* colour) {
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const std::size_t comma = text.find(',', start);
        const bool last = channel == 2;
        if (last != (comma == std::string::npos))
            return false;
        const std::string part = text.substr(start, last ? std::string::npos : comma - start);
        int byte = 0;
        if (!parse_int(part, 0, kMaxChannel, &byte))
            return false;
        // Channel 0 goes in the low byte, as with the hex form: "10,20,30" becomes 0x1E140A.
        value |= static_cast<std::uint32_t>(byte) << (8 * channel);
        start = comma + 1;
    }
    *colour = value;
    return true;
}

std::string try_help() {
    return " (try 'qkf --help')";
}

bool is_option(const std::string& arg) {
    // A lone "-" and the empty string count as positional arguments, not options.
    return arg.size() > 1 && arg[0] == '-';
}

// What an option does with its value (flags get an empty one); `spelled` is the
// spelling used on the command line, for messages.
using ApplyOption =
    std::function<bool(const std::string& spelled, const std::string& value, std::string* error)>;

// Each spelling in the list is an alias that leads to the same apply, and takesValue decides
// whether parse_by_rules supplies a value.
struct OptionRule {
    std::vector<std::string> spellings;
    bool takesValue;
    ApplyOption apply;
};

// Positional rules are filled in the order the arguments arrive; a command whose list has two
// rules takes the first plain argument as the first and the next as the second.
struct PositionalRule {
    std::string* slot;
    const char* emptyMessage;  // nullptr: an empty argument is allowed
    bool* given;               // set when the argument is present (may be null)
};

ApplyOption set_flag(bool* flag) {
    return [flag](const std::string&, const std::string&, std::string*) {
        *flag = true;
        return true;
    };
}

ApplyOption set_file(std::string* file) {
    return [file](const std::string& spelled, const std::string& value, std::string* error) {
        if (value.empty()) {
            *error = "option '" + spelled + "' needs a file name";
            return false;
        }
        *file = value;
        return true;
    };
}

ApplyOption set_text(std::string* text) {
    return [text](const std::string& spelled, const std::string& value, std::string* error) {
        if (value.empty()) {
            *error = "option '" + spelled + "' needs a name";
            return false;
        }
        *text = value;
        return true;
    };
}

// The number is written through parse_int only when it is valid; on failure the error names the
// range, for example "from 1 to 1000".
ApplyOption set_number(int minimum, int maximum, int* number) {
    return [=](const std::string& spelled, const std::string& value, std::string* error) {
        if (parse_int(value, minimum, maximum, number))
            return true;
        *error = "option '" + spelled + "' needs a whole number from " + std::to_string(minimum) +
                 " to " + std::to_string(maximum) + ", not '" + value + "'";
        return false;
    };
}

// A colour for pixels that must be drawn: black is the transparent value 0 of
// the fonts qkf makes, so a font in black would draw nothing.
ApplyOption set_colour(std::uint32_t* colour, bool blackAllowed, bool* given = nullptr) {
    // blackAllowed is true only for colours that are not drawn as ink (--key and --background),
    // and given is set only after both checks pass.
    return [=](const std::string& spelled, const std::string& value, std::string* error) {
        if (!parse_colour(value, colour)) {
            *error = "option '" + spelled + "' needs RRGGBB hex or R,G,B from 0 to 255, not '" +
                     value + "'";
            return false;
        }
        if (*colour == 0 && !blackAllowed) {
            *error = "option '" + spelled + "' cannot be black (000000): it is the font's " +
                     "transparent colour, so the font would draw nothing";
            return false;
        }
        if (given != nullptr)
            *given = true;
        return true;
    };
}

ApplyOption set_format(const std::vector<FontFormat>& allowed, FontFormat* format) {
    // On failure the loop has gone through every candidate, so the error lists all the allowed
    // names joined by '|'.
    return [=](const std::string& spelled, const std::string& value, std::string* error) {
        std::string names;
        for (const FontFormat candidate : allowed) {
            if (value == format_name(candidate)) {
                *format = candidate;
                return true;
            }
            names += (names.empty() ? "" : "|") + std::string(format_name(candidate));
        }
        *error = "option '" + spelled + "' needs " + names + ", not '" + value + "'";
        return false;
    };
}

ApplyOption set_range(int* first, int* last) {
    // "32-126" sets first to 32 and last to 126; "126-32", "-5" and "5-" are refused, though first
    // may already be written when a later check fails.
    return [=](const std::string& spelled, const std::string& value, std::string* error) {
        const std::size_t dash = value.find('-');
        if (dash != std::string::npos &&
            parse_int(value.substr(0, dash), 0, kExportedGlyphs - 1, first) &&
            parse_int(value.substr(dash + 1), 0, kExportedGlyphs - 1, last) && *first <= *last) {
            return true;
        }
        *error = "option '" + spelled + "' needs FIRST-LAST, codes from 0 to " +
                 std::to_string(kExportedGlyphs - 1) + " with FIRST <= LAST, not '" + value + "'";
        return false;
    };
}

ApplyOption set_layout(BitLayout* layout) {
    return [=](const std::string& spelled, const std::string& value, std::string* error) {
        const std::pair<const char*, BitLayout> names[] = {
            {"rows", BitLayout::kRows}, {"columns", BitLayout::kColumns}, {"pages", BitLayout::kPages}};
        for (const auto& [name, candidate] : names) {
            if (value == name) {
                *layout = candidate;
                return true;
            }
        }
        *error = "option '" + spelled + "' needs rows|columns|pages, not '" + value + "'";
        return false;
    };
}

// A linker section name goes into a C string: letters, digits, '.', '_' and '$'.
ApplyOption set_section(std::string* section) {
    return [=](const std::string& spelled, const std::string& value, std::string* error) {
        // An empty name is refused, as is any name holding a character outside the list.
        if (!value.empty() &&
            value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    "0123456789._$") == std::string::npos) {
            *section = value;
            return true;
        }
        *error = "option '" + spelled + "' needs a section name of letters, digits, '.', '_' " +
                 "and '$', not '" + value + "'";
        return false;
    };
}

// Linear search that returns the first rule with a matching spelling, so an earlier rule would
// shadow the help rule that parse_by_rules appends.
const OptionRule* find_rule(const std::vector<OptionRule>& rules, const std::string& name) {
    for (const OptionRule& rule : rules) {
        for (const std::string& spelling : rule.spellings) {
            if (spelling == name)
                return &rule;
        }
    }
    return nullptr;
}

// rules is taken by value, so appending the help rule leaves the caller's table as it was; parsing
// stops at the first error, with earlier values already set.
bool parse_by_rules(const std::vector<std::string>& args, std::vector<OptionRule> rules,
                    const std::vector<PositionalRule>& positionals, bool* help,
                    std::string* error) {
    rules.push_back({{"-h", "--help"}, false, set_flag(help)});
    std::size_t positional = 0;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        // After "--", every argument is positional, including a later "--" or "-x".
        if (optionsEnded || !is_option(arg)) {
            if (positional >= positionals.size()) {
                *error = "unexpected argument '" + arg + "'" + try_help();
                return false;
            }
            const PositionalRule& rule = positionals[positional++];
            // An empty argument goes through only when its rule has no emptyMessage, as with the
            // text positional of render.
            if (arg.empty() && rule.emptyMessage != nullptr) {
                *error = rule.emptyMessage;
                return false;
            }
            *rule.slot = arg;
            if (rule.given != nullptr)
                *rule.given = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" carries its value; a short option never does.
        std::string name = arg;
        std::string value;
        bool hasValue = false;
        const std::size_t equals = arg.find('=');
        // Only a long option splits at '=': "--output=a.png" gives the name "--output" and the
        // value "a.png", while "-o=a.png" is looked up whole and is unknown; "--output=" gives an
        // empty value that counts as present.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            hasValue = true;
        }
        const OptionRule* rule = find_rule(rules, name);
        if (rule == nullptr) {
            *error = "unknown option '" + name + "'" + try_help();
            return false;
        }
        if (!rule->takesValue && hasValue) {
            *error = "option '" + name + "' takes no value";
            return false;
        }
        if (rule->takesValue && !hasValue) {
            if (at + 1 >= args.size()) {
                *error = "option '" + name + "' needs a value";
                return false;
            }
            // The next argument is taken as the value even when it starts with '-', so "-o -x"
            // writes to a file named "-x".
            value = args[++at];
        }
        if (!rule->apply(name, value, error))
            return false;
    }
    return true;
}

// The format named by --format or else by the file's extension.
bool settle_format(const std::string& command, const std::string& file,
                   const std::vector<FontFormat>& allowed, FontFormat* format, std::string* error) {
    // A format set by --format always wins over the extension.
    if (*format != FontFormat::kUnknown)
        return true;
    // For import, "font.fnt" first guesses bmfont; that is not among kImportFormats, so the guess
    // becomes winfnt, while export keeps bmfont.
    FontFormat guessed = format_of_extension(file);
    // Read back, ".fnt" can only be the Windows font: BMFont is written only.
    if (guessed == FontFormat::kBmfont &&
        std::find(allowed.begin(), allowed.end(), guessed) == allowed.end()) {
        guessed = FontFormat::kWinFnt;
    }
    std::string names;
    for (const FontFormat candidate : allowed) {
        if (candidate == guessed) {
            *format = guessed;
            return true;
        }
        names += (names.empty() ? "" : "|") + std::string(format_name(candidate));
    }
    *error = command + " cannot tell the format of '" + file +
             "' from its extension; give --format " + names;
    return false;
}

// Export can also write BMFont and C headers; import reads only the five formats listed second.
const std::vector<FontFormat> kExportFormats = {
    FontFormat::kBdf,    FontFormat::kPng, FontFormat::kBmfont, FontFormat::kCHeader,
    FontFormat::kPsf,    FontFormat::kWinFnt, FontFormat::kFon};
const std::vector<FontFormat> kImportFormats = {FontFormat::kBdf, FontFormat::kPng,
                                                FontFormat::kPsf, FontFormat::kWinFnt,
                                                FontFormat::kFon};

// Options that only one format takes, refused with any other.
struct FormatOnlyOption {
    const char* spelling;
    bool given;
};
// Checks nothing when the format is the wanted one; otherwise it names the first option in the
// list that was given.
bool options_fit_format(const std::vector<FormatOnlyOption>& options, FontFormat format,
                        FontFormat wanted, const char* what, std::string* error) {
    if (format == wanted)
        return true;
    for (const FormatOnlyOption& option : options) {
        if (option.given) {
            *error = "option '" + std::string(option.spelling) + "' is for " + what + ", not " +
                     format_name(format);
            return false;
        }
    }
    return true;
}

// What a command that reads an input and writes `-o FILE` needs once its words are
// read: nothing more for --help, else the input (`inputWanted` names it) and the output.
bool has_input_and_output(const std::string& command, bool help, bool haveInput,
                          const char* inputWanted, const std::string& output, std::string* error) {
    // With --help neither the input nor the output is required.
    if (help) {
        return true;
    }
    if (!haveInput) {
        *error = command + " needs " + inputWanted + try_help();
        return false;
    }
    if (output.empty()) {
        *error = command + " needs an output file (-o FILE)" + try_help();
        return false;
    }
    return true;
}

}  // namespace

// Four fifths of the glyph height, truncated and at least 1: a height of 16 gives 12, and heights
// of 1 or 0 give 1.
int default_em_pixels(int glyphHeight) {
    const int em = glyphHeight * 4 / 5;
    return em < 1 ? 1 : em;
}

bool parse_colour(const std::string& text, std::uint32_t* colour) {
    // Any comma picks the R,G,B form, so "FF,00" fails as decimal instead of being read as hex.
    if (text.find(',') != std::string::npos)
        return parse_decimal_colour(text, colour);
    return parse_hex_colour(text, colour);
}

FontFormat format_of_extension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot counts only after the last '/', so "dir.v2/font" has no extension; only '/' is taken
    // as a directory separator here.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return FontFormat::kUnknown;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const std::size_t slash2 = slash == std::string::npos ? 0 : slash + 1;
    std::string lowered = path.substr(slash2);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const auto endsWith = [&lowered](const std::string& tail) {
        // The name must be longer than the tail, so a file named exactly ".psf.gz" does not match;
        // "FONT.PSF.GZ" matches after lowering, although its last extension is "gz".
        return lowered.size() > tail.size() &&
               lowered.compare(lowered.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (extension == "psf" || extension == "psfu" || endsWith(".psf.gz") || endsWith(".psfu.gz"))
        return FontFormat::kPsf;
    if (extension == "fon")
        return FontFormat::kFon;
    if (extension == "bdf")
        return FontFormat::kBdf;
    if (extension == "png")
        return FontFormat::kPng;
    if (extension == "fnt")
        return FontFormat::kBmfont;
    if (extension == "h")
        return FontFormat::kCHeader;
    return FontFormat::kUnknown;
}

const char* format_name(FontFormat format) {
    switch (format) {
        case FontFormat::kBdf:
            return "bdf";
        case FontFormat::kPng:
            return "png";
        case FontFormat::kBmfont:
            return "bmfont";
        case FontFormat::kCHeader:
            return "c";
        case FontFormat::kPsf:
            return "psf";
        case FontFormat::kWinFnt:
            return "winfnt";
        case FontFormat::kFon:
            return "fon";
        case FontFormat::kUnknown:
            break;
    }
    // kUnknown, and any value outside the listed cases, gives "unknown".
    return "unknown";
}

bool parse_convert_args(const std::vector<std::string>& args, ConvertOptions* options,
                        std::string* error) {
    const std::vector<OptionRule> rules = {
        {{"-o", "--output"}, true, set_file(&options->output)},
        {{"-W", "--width"}, true, set_number(0, kMaxFontSide, &options->width)},
        {{"-H", "--height"}, true, set_number(0, kMaxFontSide, &options->height)},
        {{"-s", "--size"}, true, set_number(1, kMaxEmPixels, &options->emPixels)},
        {{"-c", "--colour", "--color"}, true, set_colour(&options->colour, false)},
        {{"-b", "--bold"}, false, set_flag(&options->bold)},
        {{"-i", "--italic"}, false, set_flag(&options->italic)},
        {{"-a", "--antialias"}, false, set_flag(&options->antialias)},
        {{"--allow-substitute"}, false, set_flag(&options->allowSubstitute)},
        {{"--fit"}, false, set_flag(&options->fit)},
    };
    // The font positional refuses an empty name, and has_input_and_output then needs that font and
    // -o unless --help was given.
    if (!parse_by_rules(args, rules, {{&options->font, "the font name is empty", nullptr}},
                        &options->help, error) ||
        !has_input_and_output("convert", options->help, !options->font.empty(),
                              "a font family or font file", options->output, error)) {
        return false;
    }
    // --size accepts only 1 and up, so a zero here cannot have come from it; a zero is filled in
    // from --height below.
    options->emGiven = options->emPixels != 0;
    if (!options->help && options->fit && options->emGiven) {
        *error = "options '--fit' and '--size' cannot be used together";
        return false;
    }
    // For example, --height 20 without --size gives emPixels 16.
    if (!options->help && options->emPixels == 0)
        options->emPixels = default_em_pixels(options->height);
    return true;
}

bool parse_info_args(const std::vector<std::string>& args, InfoOptions* options,
                     std::string* error) {
    const std::vector<OptionRule> rules = {
        {{"--allow-short"}, false, set_flag(&options->allowShort)},
    };
    if (!parse_by_rules(args, rules, {{&options->file, "the file name is empty", nullptr}},
                        &options->help, error)) {
        return false;
    }
    // Needs only the file; info writes no output file, so has_input_and_output is not used.
    if (!options->help && options->file.empty()) {
        *error = "info needs a .qkf file" + try_help();
        return false;
    }
    return true;
}

bool parse_export_args(const std::vector<std::string>& args, ExportOptions* options,
                       std::string* error) {
    const std::vector<OptionRule> rules = {
        {{"-o", "--output"}, true, set_file(&options->output)},
        {{"-f", "--format"}, true, set_format(kExportFormats, &options->format)},
        {{"--ascent"}, true, set_number(0, kMaxFontSide, &options->ascent)},
        {{"--cell-advance"}, false, set_flag(&options->cellAdvance)},
        {{"--bits"}, false, set_flag(&options->bits)},
        {{"--bits-only"}, false, set_flag(&options->bitsOnly)},
        {{"--layout"}, true, set_layout(&options->layout)},
        {{"--range"}, true, set_range(&options->first, &options->last)},
        {{"--section"}, true, set_section(&options->section)},
        {{"--name"}, true, set_text(&options->name)},
        {{"--blank-advance"}, true, set_number(0, kMaxAdvance, &options->blankAdvance)},
    };
    if (!parse_by_rules(args, rules, {{&options->font, "the file name is empty", nullptr}},
                        &options->help, error) ||
        !has_input_and_output("export", options->help, !options->font.empty(), "a .qkf file",
                              options->output, error)) {
        return false;
    }
    if (options->help)
        return true;
    // Any range other than the full 0 to kExportedGlyphs - 1 counts as given, so an explicit full
    // --range is accepted with every format.
    const bool ranged = options->first != 0 || options->last != kExportedGlyphs - 1;
    // The format comes from --format or from the output file's extension, and the C-header-only
    // and BDF-only options are checked against it.
    return settle_format("export", options->output, kExportFormats, &options->format, error) &&
           options_fit_format({{"--bits", options->bits},
                               {"--bits-only", options->bitsOnly},
                               {"--layout", options->layout != BitLayout::kNone},
                               {"--range", ranged},
                               {"--section", !options->section.empty()}},
                              options->format, FontFormat::kCHeader, "C headers", error) &&
           options_fit_format({{"--cell-advance", options->cellAdvance}}, options->format,
                              FontFormat::kBdf, "BDF", error);
}

bool parse_import_args(const std::vector<std::string>& args, ImportOptions* options,
                       std::string* error) {
    const std::vector<OptionRule> rules = {
        {{"-o", "--output"}, true, set_file(&options->output)},
        {{"-f", "--format"}, true, set_format(kImportFormats, &options->format)},
        {{"-c", "--colour", "--color"}, true,
         set_colour(&options->colour, false, &options->colourGiven)},
        {{"--allow-empty"}, false, set_flag(&options->allowEmpty)},
        {{"--index"}, true, set_number(1, kMaxFontsInFile, &options->fontIndex)},
        {{"--key"}, true, set_colour(&options->key, true, &options->keyGiven)},
        {{"--threshold"}, true, set_number(0, kMaxChannel, &options->threshold)},
        {{"--ink"}, true, set_colour(&options->ink, false, &options->inkGiven)},
        {{"--invert"}, false, set_flag(&options->invert)},
    };
    if (!parse_by_rules(args, rules, {{&options->input, "the file name is empty", nullptr}},
                        &options->help, error) ||
        !has_input_and_output("import", options->help, !options->input.empty(),
                              "a BDF, PNG, PSF, FNT or FON file", options->output, error)) {
        return false;
    }
    if (options->help)
        return true;
    // For import the format comes from the input file, unlike export, which uses the output file.
    if (!settle_format("import", options->input, kImportFormats, &options->format, error))
        return false;
    if (options->format == FontFormat::kPng && options->colourGiven) {
        *error = "option '--colour' is not for PNG sheets: their pixels keep their colours "
                 "(--ink RRGGBB colours the set pixels of a sheet read with --key or "
                 "--threshold)";
        return false;
    }
    // A negative threshold counts as not given; ink needs one of the options that pick the set
    // pixels.
    if (options->inkGiven && !options->keyGiven && options->threshold < 0 && !options->invert) {
        *error = "option '--ink' needs '--key', '--threshold' or '--invert', which decide the "
                 "set pixels";
        return false;
    }
    return options_fit_format({{"--key", options->keyGiven},
                               {"--threshold", options->threshold >= 0},
                               {"--ink", options->inkGiven},
                               {"--invert", options->invert}},
                              options->format, FontFormat::kPng, "PNG sheets", error) &&
           options_fit_format({{"--index", options->fontIndex != 1}}, options->format,
                              FontFormat::kFon, "FON files", error);
}

bool parse_render_args(const std::vector<std::string>& args, RenderOptions* options,
                       std::string* error) {
    const std::vector<OptionRule> rules = {
        {{"-o", "--output"}, true, set_file(&options->output)},
        {{"--background"}, true, set_colour(&options->background, true, &options->opaque)},
        {{"--letter-gap"}, true, set_number(0, kMaxAdvance, &options->letterGap)},
        {{"--space-width"}, true, set_number(0, kMaxAdvance, &options->spaceWidth)},
        {{"--text-file"}, true, set_file(&options->textFile)},
    };
    // The font comes first and the text second; the text may be empty, and haveText records that
    // it was present at all.
    if (!parse_by_rules(args, rules,
                        {{&options->font, "the file name is empty", nullptr},
                         {&options->text, nullptr, &options->haveText}},
                        &options->help, error)) {
        return false;
    }
    // This conflict is refused before the --help check, so it fails even when --help is given.
    if (options->haveText && !options->textFile.empty()) {
        *error = "render takes a TEXT or --text-file, not both" + try_help();
        return false;
    }
    return has_input_and_output("render", options->help,
                                !options->font.empty() &&
                                    (options->haveText || !options->textFile.empty()),
                                "a .qkf file and a text", options->output, error);
}

}  // namespace qkf
