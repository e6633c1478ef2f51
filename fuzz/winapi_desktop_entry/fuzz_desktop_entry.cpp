// Feeds arbitrary bytes to the desktop-entry quoting, read back by an unquoter of its
// own written from the format's rules (string escapes, then Exec quoting, then field
// codes). The input is taken three ways: as a registry open command, as one argument
// and as a string value. A command that is valid UTF-8 without control characters,
// names a program and holds no placeholder inside an argument must be accepted, and its
// Exec line must read back as the command's own arguments with the document as %f; any
// other command must be refused. An argument or value must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/desktop_entry.h"

namespace {

namespace shell = winapi::shell;

// The Exec argument that stands for the document, told apart from any literal text.
const char kDocument[] = "\x01document";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// A string value's escapes: \s, \n, \t, \r and \\; any other backslash is malformed.
bool unescape_value(const std::string& value, std::string* text) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\n' || c == '\r') {
            return false;  // would end the line the value is stored on
        }
        if (c != '\\') {
            text->push_back(c);
            continue;
        }
        if (++i == value.size()) {
            return false;
        }
        switch (value[i]) {
            case 's': text->push_back(' '); break;
            case 'n': text->push_back('\n'); break;
            case 't': text->push_back('\t'); break;
            case 'r': text->push_back('\r'); break;
            case '\\': text->push_back('\\'); break;
            default: return false;
        }
    }
    return true;
}

// Field codes of one argument: %% is a percent sign, and %f, alone and unquoted, is the
// document; any other use of '%' is malformed for what the export writes.
bool expand_field_codes(const std::string& word, bool quoted, std::string* argument) {
    if (!quoted && word == "%f") {
        *argument = kDocument;
        return true;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            argument->push_back(word[i]);
        } else if (i + 1 < word.size() && word[i + 1] == '%') {
            argument->push_back('%');
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// The arguments of an Exec value: separated by single spaces; a quoted argument is
// wrapped whole in double quotes with '"', '`', '$' and '\' escaped by a backslash, and
// an unquoted one holds no reserved character.
bool split_exec(const std::string& exec, std::vector<std::string>* arguments) {
    static const char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
    std::size_t i = 0;
    while (i <= exec.size()) {
        std::string word;
        bool quoted = false;
        if (i < exec.size() && exec[i] == '"') {
            quoted = true;
            for (++i;; ++i) {
                if (i == exec.size()) {
                    return false;
                }
                const char c = exec[i];
                if (c == '"') {
                    ++i;
                    break;
                }
                if (c == '`' || c == '$') {
                    return false;
                }
                if (c == '\\') {
                    if (++i == exec.size() || std::strchr("\"`$\\", exec[i]) == nullptr) {
                        return false;
                    }
                }
                word.push_back(exec[i]);
            }
        } else {
            while (i < exec.size() && exec[i] != ' ') {
                if (std::strchr(kReserved, exec[i]) != nullptr) {
                    return false;
                }
                word.push_back(exec[i++]);
            }
            if (word.empty()) {
                return false;
            }
        }
        std::string argument;
        if (!expand_field_codes(word, quoted, &argument)) {
            return false;
        }
        arguments->push_back(argument);
        if (i == exec.size()) {
            return true;
        }
        if (exec[i] != ' ') {
            return false;
        }
        ++i;
    }
    return false;
}

bool is_placeholder(const std::string& argument) {
    return argument == "%1" || argument == "%L" || argument == "%l";
}

// What the export promises for `command`: its arguments with the document placeholder
// as the document (added at the end when absent) and "%*" dropped; false when the
// command must be refused.
bool expected_arguments(const std::string& command, std::vector<std::string>* expected) {
    if (!shell::is_plain_text(command)) {
        return false;
    }
    const std::vector<std::string> arguments = shell::split_command_line(command);
    if (arguments.empty() || arguments[0].empty() || is_placeholder(arguments[0])) {
        return false;
    }
    expected->push_back(arguments[0]);
    bool document = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (is_placeholder(argument)) {
            expected->push_back(kDocument);
            document = true;
        } else if (argument == "%*") {
            continue;
        } else if (argument.find("%1") != std::string::npos ||
                   argument.find("%L") != std::string::npos ||
                   argument.find("%l") != std::string::npos) {
            return false;  // the shell would put the document inside it
        } else {
            expected->push_back(argument);
        }
    }
    if (!document) {
        expected->push_back(kDocument);
    }
    return true;
}

void check_command(const std::string& command) {
    std::vector<std::string> expected;
    const bool valid = expected_arguments(command, &expected);
    std::string exec;
    if (!shell::exec_from_command(command, &exec)) {
        if (valid) {
            fail("a command that can be expressed was refused");
        }
        return;
    }
    if (!valid) {
        fail("a command that cannot be expressed was accepted");
    }
    std::string unescaped;
    std::vector<std::string> arguments;
    if (!unescape_value(shell::escape_desktop_value(exec), &unescaped) || unescaped != exec) {
        fail("the Exec value does not survive string escaping");
    }
    if (!split_exec(exec, &arguments)) {
        fail("the Exec value is not well quoted");
    }
    if (arguments != expected) {
        fail("the Exec value does not run the command's own arguments");
    }
}

void check_argument(const std::string& argument) {
    if (argument.find('\0') != std::string::npos) {
        return;  // cannot be an argument of any program
    }
    std::vector<std::string> arguments;
    if (!split_exec(shell::quote_exec_argument(argument), &arguments) || arguments.size() != 1 ||
        arguments[0] != argument) {
        fail("a quoted argument does not read back as itself");
    }
}

void check_value(const std::string& value) {
    std::string text;
    if (!unescape_value(shell::escape_desktop_value(value), &text) || text != value) {
        fail("an escaped value does not read back as itself");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    check_command(input);
    check_argument(input);
    check_value(input);
    return 0;
}
