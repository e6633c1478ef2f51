// The desktop entry format's rules for the pieces the association export writes: the
// Exec line built from a registry open command, and escaped string values.
#pragma once

#include <string>
#include <vector>

namespace winapi::shell {

// The arguments of a command line as the platform's shell splits it: the program is
// everything up to the next double quote when it starts with one (or up to a later
// quote when only that one leaves the name of an existing file, since paths here may
// hold quotes), else up to a blank; the other arguments follow the platform's
// backslash-and-quote rules.
std::vector<std::string> split_command_line(const std::string& command);

// One argument for an Exec line: wrapped in double quotes when it holds a reserved
// character, with '"', '`', '$' and '\' escaped by a backslash, and every '%' doubled.
std::string quote_exec_argument(const std::string& argument);

// The Exec value (before string escaping) that runs a registry open command with the
// document as %f: an argument "%1" or "%L" becomes %f, and without one %f is added at
// the end, as the platform's shell adds the path. False when the command cannot be
// expressed safely (no program, a placeholder inside an argument, or text that is not
// valid UTF-8 without control characters).
bool exec_from_command(const std::string& command, std::string* execValue);

// A string value as the format stores it: '\', newline, tab and return escaped.
std::string escape_desktop_value(const std::string& value);

// Valid UTF-8 with no control characters: what a desktop entry string may hold.
bool is_plain_text(const std::string& text);

}  // namespace winapi::shell
