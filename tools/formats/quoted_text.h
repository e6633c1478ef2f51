// Names and pieces of bad input as qkf's messages quote them: in single quotes,
// with control characters escaped so that a message stays one line, and cut in
// the middle when long, so that a huge bad line gives a short message.
#pragma once

#include <cstdio>
#include <string>

namespace qkf {

// Bytes kept of a long text: its start and its end, which for a path holds
// the file's name.
constexpr std::size_t kQuotedHeadBytes = 60;
constexpr std::size_t kQuotedTailBytes = 40;

inline void append_escaped(const std::string& text, std::size_t from, std::size_t to,
                           std::string* out) {
    for (std::size_t i = from; i < to; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            *out += "\\n";
        } else if (byte == '\t') {
            *out += "\\t";
        } else if (byte == '\\') {
            *out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            *out += escaped;
        } else {
            *out += static_cast<char>(byte);
        }
    }
}

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    if (text.size() <= kQuotedHeadBytes + kQuotedTailBytes) {
        append_escaped(text, 0, text.size(), &out);
    } else {
        append_escaped(text, 0, kQuotedHeadBytes, &out);
        out += "...";
        append_escaped(text, text.size() - kQuotedTailBytes, text.size(), &out);
    }
    return out + "'";
}

}  // namespace qkf
