// Exec lines for exported file types. A registry command is split by the platform's
// rules and each argument re-quoted by the desktop entry rules, so the text of a path
// can never become another argument or a command.
#include "shell/desktop_entry.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

namespace winapi::shell {
namespace {

// Any of these in an argument makes quote_exec_argument wrap it in double quotes; an empty
// argument is quoted too.
constexpr const char* kReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
// Inside double quotes only these four get a backslash in front.
constexpr const char* kEscapedInQuotes = "\"`$\\";

// Only space and tab separate arguments.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// An argument that is wholly one of these stands for the document's path.
bool is_document_placeholder(const std::string& argument) {
    return argument == "%1" || argument == "%L" || argument == "%l";
}

// The shell would put the document's path inside such an argument, which an Exec line
// cannot say.
bool holds_document_placeholder(const std::string& argument) {
    return argument.find("%1") != std::string::npos || argument.find("%L") != std::string::npos ||
           argument.find("%l") != std::string::npos;
}

// Where the quoted program name that opens at `open` ends. The platform's rule is the
// next double quote, as its file names hold none; a path here may, so a later quote
// that ends a word and leaves the name of an existing file wins.
std::size_t program_quote_end(const std::string& command, std::size_t open) {
    // Example: for "/opt/a "b"/run" %1 the last quote is followed by a blank, so the name /opt/a
    // "b"/run is tried; if no such file exists, the quote after b is skipped as it ends no word,
    // and the first quote is returned, giving /opt/a and a space. With no quote after `open`,
    // first is npos and the loop never runs.
    const std::size_t first = command.find('"', open + 1);
    for (std::size_t close = command.rfind('"'); close != std::string::npos && close > first;
         close = command.rfind('"', close - 1)) {
        if (close + 1 < command.size() && !is_blank(command[close + 1])) {
            continue;
        }
        struct stat info {};
        if (stat(command.substr(open + 1, close - open - 1).c_str(), &info) == 0 &&
            S_ISREG(info.st_mode)) {
            return close;
        }
    }
    return first;
}

}  // namespace

// Leading blanks are skipped; an empty or all-blank command gives no arguments at all.
std::vector<std::string> split_command_line(const std::string& command) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < command.size() && is_blank(command[i])) {
        ++i;
    }
    if (i == command.size()) {
        return arguments;
    }
    std::string program;
    // A quoted program name takes no backslash rules; an unclosed quote takes the rest of the
    // command.
    if (command[i] == '"') {
        const std::size_t close = program_quote_end(command, i);
        const std::size_t end = close == std::string::npos ? command.size() : close;
        program = command.substr(i + 1, end - i - 1);
        i = close == std::string::npos ? command.size() : close + 1;
    } else {
        // An unquoted program ends at the first blank, with any quotes in it kept as written.
        while (i < command.size() && !is_blank(command[i])) {
            program.push_back(command[i++]);
        }
    }
    arguments.push_back(program);
    for (;;) {
        while (i < command.size() && is_blank(command[i])) {
            ++i;
        }
        if (i == command.size()) {
            return arguments;
        }
        std::string argument;
        bool quoted = false;
        while (i < command.size() && (quoted || !is_blank(command[i]))) {
            std::size_t backslashes = 0;
            while (i < command.size() && command[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < command.size() && command[i] == '"') {
                // Backslashes before a quote are halved, and an odd count makes the quote literal:
                // three backslashes and a quote give one backslash and a quote character, while
                // two backslashes and a quote give one backslash and open or close quoting.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument.push_back('"');
                } else if (quoted && i + 1 < command.size() && command[i + 1] == '"') {
                    argument.push_back('"');  // "" inside quotes stands for one quote
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                // Backslashes not followed by a quote are kept as they are.
                argument.append(backslashes, '\\');
                // An unquoted blank is left for the outer loop, which ends the argument there.
                if (i < command.size() && (quoted || !is_blank(command[i]))) {
                    argument.push_back(command[i++]);
                }
            }
        }
        arguments.push_back(argument);
    }
}

std::string quote_exec_argument(const std::string& argument) {
    // Example: /tmp/a b$ becomes "/tmp/a b\$" with its quotes, while 50% needs no quotes and
    // becomes 50%%.
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(kReservedCharacters) != std::string::npos;
    std::string out;
    if (needsQuotes) {
        out.push_back('"');
    }
    for (char c : argument) {
        if (needsQuotes && std::strchr(kEscapedInQuotes, c) != nullptr) {
            out.push_back('\\');
        }
        out.push_back(c);
        // Every % is doubled, quoted or not, so no text of the command is read as a field code.
        if (c == '%') {
            out.push_back('%');
        }
    }
    if (needsQuotes) {
        out.push_back('"');
    }
    return out;
}

bool exec_from_command(const std::string& command, std::string* execValue) {
    if (!is_plain_text(command)) {
        return false;
    }
    const std::vector<std::string> arguments = split_command_line(command);
    // No program, or a program that is itself the document placeholder, cannot be expressed.
    if (arguments.empty() || arguments[0].empty() || is_document_placeholder(arguments[0])) {
        return false;
    }
    std::string exec = quote_exec_argument(arguments[0]);
    bool placedDocument = false;
    // Example: the arguments /usr/bin/ed, -x and %1 give the Exec value /usr/bin/ed -x %f; each
    // placeholder argument becomes its own %f.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (is_document_placeholder(argument)) {
            exec += " %f";
            placedDocument = true;
        } else if (argument == "%*") {
            continue;  // further documents; the desktop passes one
        } else if (holds_document_placeholder(argument)) {
            // A placeholder inside a longer argument, such as --file=%1, rejects the whole
            // command.
            return false;
        } else {
            exec += " " + quote_exec_argument(argument);
        }
    }
    // Without a placeholder the path goes last, as the platform's shell appends it.
    if (!placedDocument) {
        exec += " %f";
    }
    *execValue = exec;
    return true;
}

// Backslash, newline, tab and return are escaped; only a leading space becomes \s, since the
// desktop entry format drops leading blanks of a value.
std::string escape_desktop_value(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
    if (!out.empty() && out[0] == ' ') {
        out.replace(0, 1, "\\s");
    }
    return out;
}

bool is_plain_text(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes below 0x20 and 0x7F are control characters and fail at once.
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
        std::size_t length = 1;
        std::uint32_t code = byte;
        if (byte >= 0x80) {
            // Lead bytes C0, C1 and F5 to FF, and a continuation byte in lead position, fall to
            // the else branch and fail.
            if (byte >= 0xC2 && byte <= 0xDF) {
                length = 2;
                code = byte & 0x1Fu;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                length = 3;
                code = byte & 0x0Fu;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                length = 4;
                code = byte & 0x07u;
            } else {
                return false;
            }
            // A sequence cut off by the end of the text fails.
            if (text.size() - i < length) {
                return false;
            }
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    return false;
                }
                code = (code << 6) | (next & 0x3Fu);
            }
            // Example: C3 A9 decodes to 0xE9 and passes; E0 80 80 decodes to 0, below 0x800, an
            // overlong form, and fails. Surrogates, values past 0x10FFFF and the C1 controls 0x80
            // to 0x9F fail as well.
            const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
                (code >= 0x80 && code < 0xA0)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace winapi::shell
