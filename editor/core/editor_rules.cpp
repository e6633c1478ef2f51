// The editor's text rules: command-line, title and message texts, and number fields
// read leniently, as a user types them.
#include "editor_rules.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "editor_state.h"
#include "qkfont_version.h"

namespace {

// Bounds for font_size_valid: each side must be from 20 to 40.
constexpr int kMinFontSide = 20;
constexpr int kMaxNewFontSide = 40;

// These are the six white-space characters of the C locale, checked without depending on the
// locale.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Skips white space and reads the sign; returns the first digit position.
const char* read_sign(const char* text, bool* negative) {
    *negative = false;
    // A null text reads as empty: no digits, so its value is 0.
    if (text == nullptr) {
        return "";
    }
    while (is_blank(*text)) {
        ++text;
    }
    if (*text == '+' || *text == '-') {
        *negative = *text == '-';
        ++text;
    }
    return text;
}

}  // namespace

CommandLineRequest command_line_request(const char* tail) {
    const std::string argument = tail != nullptr ? tail : "";
    // Only a tail that is exactly one of these words asks for an answer. The same words with
    // spaces around them, or a null tail, count as a document.
    if (argument == "--help" || argument == "-h") {
        return CommandLineRequest::Help;
    }
    if (argument == "--version") {
        return CommandLineRequest::Version;
    }
    return CommandLineRequest::Document;
}

std::string command_line_answer(CommandLineRequest request) {
    switch (request) {
        case CommandLineRequest::Help:
            return "Usage: qkfont [FONT.qkf] | --help | --version\n";
        case CommandLineRequest::Version:
            return std::string("qkfont ") + QKF_VERSION + "\n";
        case CommandLineRequest::Document:
            break;
    }
    return "";
}

std::optional<std::string> command_line_path(const char* tail) {
    if (tail == nullptr || *tail == '\0') {
        return std::nullopt;
    }
    std::string path(tail);
    // The tail is non-empty here, so front() is valid. A lone quote becomes empty after this
    // erase, which the next check guards against.
    if (path.front() == '"') {
        path.erase(0, 1);
    }
    if (!path.empty() && path.back() == '"') {
        path.pop_back();
    }
    return path;
}

bool path_fits(const std::string& path) {
    // kMaxPathChars is the buffer size in characters, without the terminator.
    return path.size() <= kMaxPathChars;
}

std::string title_text(const char* fileName) {
    return std::string("qkFont Editor - ") + (fileName != nullptr ? fileName : "");
}

bool is_untitled(const char* fileName) {
    return fileName != nullptr && std::strcmp(fileName, kUntitledName) == 0;
}

std::string transparent_message(int colour) {
    char text[64];
    // The cast to unsigned prints a negative value as its bits: -1 gives ffffffff with a 32-bit
    // int.
    std::snprintf(text, sizeof text, "Transparent color set to %x", static_cast<unsigned>(colour));
    return text;
}

std::string save_changes_question(const char* fileName) {
    // Needs a non-null fileName, unlike title_text.
    std::string name = fileName;
    // Paths come from the dialogs and the command line in either separator.
    const std::size_t folderEnd = name.find_last_of("/\\");
    // "C:\fonts\a.qkf" gives "a.qkf". A name ending in a separator is kept whole, so the question
    // never names nothing.
    if (folderEnd != std::string::npos && folderEnd + 1 < name.size()) {
        name.erase(0, folderEnd + 1);
    }
    return "Save changes to " + name + "?";
}

int read_size_field(const char* text) {
    bool negative = false;
    const char* digit = read_sign(text, &negative);
    long long value = 0;
    // For a negative number the limit is 2147483648, so "-2147483648" reads exactly as INT_MIN.
    // "99999999999" saturates to INT_MAX. Ten times a saturated value plus a digit still fits in
    // long long.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; is_digit(*digit); ++digit) {
        value = value * 10 + (*digit - '0');
        if (value > limit) {
            value = limit;  // saturate; the rest of the digits cannot bring it back
        }
    }
    return static_cast<int>(negative ? -value : value);
}

bool font_size_valid(int width, int height) {
    return width >= kMinFontSide && width <= kMaxNewFontSide && height >= kMinFontSide &&
           height <= kMaxNewFontSide;
}

int colour_component(const char* text) {
    bool negative = false;
    const char* digit = read_sign(text, &negative);
    // "300" gives 3, 30, then 300 % 256 = 44. "-1" gives 255, and "-256" gives 0 rather than 256.
    int remainder = 0;  // the number modulo 256, exact for any length
    for (; is_digit(*digit); ++digit) {
        remainder = (remainder * 10 + (*digit - '0')) % 256;
    }
    return negative ? (256 - remainder) % 256 : remainder;
}

std::string web_address_host(const std::string& address) {
    std::string rest = address;
    const std::size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        rest = rest.substr(scheme + 3);
    }
    rest = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t user = rest.rfind('@');
    if (user != std::string::npos) {
        rest = rest.substr(user + 1);
    }
    // A colon followed by digits alone starts the port; a bracketed numeric host
    // keeps the colons inside its brackets.
    const std::size_t colon = rest.rfind(':');
    const std::size_t bracket = rest.rfind(']');
    // In "[::1]" the last colon lies before the bracket, so the host keeps its colons. "host:" has
    // no digits after the colon and keeps it.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket) &&
        colon + 1 < rest.size() &&
        rest.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        rest = rest.substr(0, colon);
    }
    return rest.empty() ? address : rest;
}

std::string fit_link_text(const std::string& address, int maxWidth,
                          const std::function<int(const std::string&)>& measure) {
    const std::string host = web_address_host(address);
    // The longer text is tried first, so "Visit " is dropped only when it does not fit.
    for (const std::string& text : {"Visit " + host, host}) {
        if (measure(text) <= maxWidth) {
            return text;
        }
    }
    // The first try drops one character of the host: "example.org" gives "example.or...", and the
    // last try is "..." alone. When even that is too wide, the result is empty.
    for (std::size_t kept = host.size(); kept-- > 0;) {
        const std::string text = host.substr(0, kept) + "...";
        if (measure(text) <= maxWidth) {
            return text;
        }
    }
    return "";
}
