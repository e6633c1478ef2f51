// Character boundaries in UTF-8 text, with the same well-formedness rules as the
// font engine's decoder, so the caret stops exactly between drawn characters.
#include "controls/utf8_steps.h"

namespace winapi::controls {
namespace {

constexpr std::size_t kLongestSequence = 4;

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t utf8_expected_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

std::size_t utf8_character_length(const std::string& text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = utf8_expected_length(lead);
    if (length == 1 || text.size() - at < length) {
        return 1;
    }
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead == 0xE0) {
        secondMin = 0xA0;  // overlong below U+0800
    } else if (lead == 0xED) {
        secondMax = 0x9F;  // surrogates
    } else if (lead == 0xF0) {
        secondMin = 0x90;  // overlong below U+10000
    } else if (lead == 0xF4) {
        secondMax = 0x8F;  // beyond U+10FFFF
    }
    if (byte(1) < secondMin || byte(1) > secondMax) {
        return 1;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!is_continuation(byte(i))) {
            return 1;
        }
    }
    return length;
}

std::size_t utf8_next(const std::string& text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    return at + utf8_character_length(text, at);
}

std::size_t utf8_previous(const std::string& text, std::size_t at) {
    if (at == 0) {
        return 0;
    }
    if (at > text.size()) {
        at = text.size();
    }
    // Every byte that is not a continuation starts a character; the nearest one
    // before `at` owns the bytes up to `at` only if its sequence ends exactly there.
    const std::size_t lowest = at > kLongestSequence ? at - kLongestSequence : 0;
    for (std::size_t start = at; start-- > lowest;) {
        if (!is_continuation(static_cast<unsigned char>(text[start]))) {
            return start + utf8_character_length(text, start) == at ? start : at - 1;
        }
    }
    return at - 1;
}

std::size_t utf8_floor(const std::string& text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    // `at` lies inside a character only when a lead byte shortly before it owns it.
    const std::size_t lowest = at >= kLongestSequence - 1 ? at - (kLongestSequence - 1) : 0;
    for (std::size_t start = at + 1; start-- > lowest;) {
        if (!is_continuation(static_cast<unsigned char>(text[start]))) {
            return start + utf8_character_length(text, start) > at ? start : at;
        }
    }
    return at;
}

}  // namespace winapi::controls
