// The editor's small text rules (command line, title, file name, messages and
// number fields), kept apart from the windows so they are tested on their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

// What a command line asks of the editor: a document (or none) to edit, or, for
// "--help" or "--version" alone, a line on standard output instead of a window.
enum class CommandLineRequest { Document, Help, Version };
CommandLineRequest command_line_request(const char* tail);
// The line each request prints, newline included.
std::string command_line_answer(CommandLineRequest request);

// The path named by the command-line tail: one leading and one trailing double
// quote removed, nothing else parsed. Nothing when the tail is empty.
std::optional<std::string> command_line_path(const char* tail);

// True when the path fits the editor's file-name buffer (at most 259 characters).
bool path_fits(const std::string& path);

// "qkFont Editor - " followed by the whole file name.
std::string title_text(const char* fileName);

// True exactly when the file name is "Untitled.qkf".
bool is_untitled(const char* fileName);

// "Transparent color set to " and the value in lower-case hexadecimal.
std::string transparent_message(int colour);

// "Save changes to " and the file name without its folders, then "?": the
// question asked before a changed document is thrown away.
std::string save_changes_question(const char* fileName);

// A number field read as the colour fields are: white space, an optional sign,
// decimal digits up to the first other character; 0 without digits. A number
// beyond the 32-bit range gives the nearest 32-bit limit, so a size check
// refuses it instead of seeing a wrapped value.
int read_size_field(const char* text);

// True when both sides lie from 20 to 40 inclusive.
bool font_size_valid(int width, int height);

// One colour component from a text: the number read as above, modulo 256, taken
// from the number's exact value however many digits it has.
int colour_component(const char* text);

// The host part of a web address ("https://host:8080/page" gives "host"); the whole
// address when it has no host part.
std::string web_address_host(const std::string& address);

// The About link's text for `address`, the first of these that `measure` finds at
// most `maxWidth` wide: "Visit " and the host, the host alone, or the host cut short
// and ended with "...".
std::string fit_link_text(const std::string& address, int maxWidth,
                          const std::function<int(const std::string&)>& measure);
