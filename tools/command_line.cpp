// Argument parsing for qkf: long options with a separate or "=" value, short
// aliases, and strict number and colour checks.
#include "command_line.h"

#include <qkfont.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace qkf {
namespace {

constexpr int kMaxChannel = 255;

// Strict decimal: digits only, no sign, no spaces, within [minimum, maximum].
bool parse_int(const std::string& text, int minimum, int maximum, int* value) {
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
        value |= static_cast<std::uint32_t>(byte) << (8 * channel);
        start = comma + 1;
    }
    *colour = value;
    return true;
}

std::string try_help() {
    return " (try 'qkf --help')";
}

// Splits "--name=value"; a short option or "--name" alone has no inline value.
struct Argument {
    std::string name;
    std::string value;
    bool hasValue = false;
};

Argument split_argument(const std::string& arg) {
    Argument split;
    const std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
        split.name = arg.substr(0, equals);
        split.value = arg.substr(equals + 1);
        split.hasValue = true;
    } else {
        split.name = arg;
    }
    return split;
}

bool is_option(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// Takes the option's value from "=value" or the next argument.
bool take_value(const std::vector<std::string>& args, std::size_t* at, Argument* argument,
                std::string* error) {
    if (argument->hasValue)
        return true;
    if (*at + 1 >= args.size()) {
        *error = "option '" + argument->name + "' needs a value";
        return false;
    }
    ++*at;
    argument->value = args[*at];
    return true;
}

bool size_value(const Argument& argument, int minimum, int maximum, int* value,
                std::string* error) {
    if (parse_int(argument.value, minimum, maximum, value))
        return true;
    *error = "option '" + argument.name + "' needs a whole number from " + std::to_string(minimum) +
             " to " + std::to_string(maximum) + ", not '" + argument.value + "'";
    return false;
}

}  // namespace

int default_em_pixels(int glyphHeight) {
    const int em = glyphHeight * 4 / 5;
    return em < 1 ? 1 : em;
}

bool parse_colour(const std::string& text, std::uint32_t* colour) {
    if (text.find(',') != std::string::npos)
        return parse_decimal_colour(text, colour);
    return parse_hex_colour(text, colour);
}

bool parse_convert_args(const std::vector<std::string>& args, ConvertOptions* options,
                        std::string* error) {
    bool optionsEnded = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        if (optionsEnded || !is_option(arg)) {
            if (!options->font.empty()) {
                *error = "unexpected argument '" + arg + "'" + try_help();
                return false;
            }
            if (arg.empty()) {
                *error = "the font name is empty";
                return false;
            }
            options->font = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        Argument argument = split_argument(arg);
        const std::string& name = argument.name;
        const bool isFlag = name == "-b" || name == "--bold" || name == "-i" ||
                            name == "--italic" || name == "-a" || name == "--antialias" ||
                            name == "--allow-substitute" || name == "-h" || name == "--help";
        if (isFlag) {
            if (argument.hasValue) {
                *error = "option '" + name + "' takes no value";
                return false;
            }
            if (name == "-b" || name == "--bold")
                options->bold = true;
            if (name == "-i" || name == "--italic")
                options->italic = true;
            if (name == "-a" || name == "--antialias")
                options->antialias = true;
            if (name == "--allow-substitute")
                options->allowSubstitute = true;
            if (name == "-h" || name == "--help")
                options->help = true;
            continue;
        }
        const bool known = name == "-o" || name == "--output" || name == "-W" ||
                           name == "--width" || name == "-H" || name == "--height" ||
                           name == "-s" || name == "--size" || name == "-c" || name == "--colour" ||
                           name == "--color";
        if (!known) {
            *error = "unknown option '" + name + "'" + try_help();
            return false;
        }
        if (!take_value(args, &at, &argument, error))
            return false;
        if (name == "-o" || name == "--output") {
            if (argument.value.empty()) {
                *error = "option '" + name + "' needs a file name";
                return false;
            }
            options->output = argument.value;
        } else if (name == "-W" || name == "--width") {
            if (!size_value(argument, 0, kMaxFontSide, &options->width, error))
                return false;
        } else if (name == "-H" || name == "--height") {
            if (!size_value(argument, 0, kMaxFontSide, &options->height, error))
                return false;
        } else if (name == "-s" || name == "--size") {
            if (!size_value(argument, 1, kMaxEmPixels, &options->emPixels, error))
                return false;
        } else if (!parse_colour(argument.value, &options->colour)) {
            *error = "option '" + name + "' needs RRGGBB hex or R,G,B from 0 to 255, not '" +
                     argument.value + "'";
            return false;
        } else if (options->colour == 0) {
            // The converted font's transparent value is 0: every pixel would be
            // transparent and the font would draw nothing.
            *error = "option '" + name + "' cannot be black (000000): it is the font's " +
                     "transparent colour, so the font would draw nothing";
            return false;
        }
    }
    if (options->help)
        return true;
    if (options->font.empty()) {
        *error = "convert needs a font family or font file" + try_help();
        return false;
    }
    if (options->output.empty()) {
        *error = "convert needs an output file (-o FILE)" + try_help();
        return false;
    }
    if (options->emPixels == 0)
        options->emPixels = default_em_pixels(options->height);
    return true;
}

bool parse_info_args(const std::vector<std::string>& args, InfoOptions* options,
                     std::string* error) {
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            options->help = true;
        } else if (!optionsEnded && arg == "--allow-short") {
            options->allowShort = true;
        } else if (!optionsEnded && is_option(arg)) {
            *error = "unknown option '" + arg + "'" + try_help();
            return false;
        } else if (options->file.empty()) {
            if (arg.empty()) {
                *error = "the file name is empty";
                return false;
            }
            options->file = arg;
        } else {
            *error = "unexpected argument '" + arg + "'" + try_help();
            return false;
        }
    }
    if (!options->help && options->file.empty()) {
        *error = "info needs a .qkf file" + try_help();
        return false;
    }
    return true;
}

}  // namespace qkf
