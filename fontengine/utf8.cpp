// UTF-8 decoding for drawn text. Any byte string must be drawable, so every byte
// that does not start a well-formed sequence turns into one U+FFFD of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "font_engine.h"

namespace fontengine {
namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at text[at] and its code point, or
// 0 when the bytes there are not one (bad lead, missing or wrong continuation,
// overlong form, surrogate, beyond U+10FFFF).
std::size_t sequence_at(const std::string& text, std::size_t at, std::uint32_t* codepoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        *codepoint = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    std::uint32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0)
            secondMin = 0xA0;  // overlong below U+0800
        if (lead == 0xED)
            secondMax = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0)
            secondMin = 0x90;  // overlong below U+10000
        if (lead == 0xF4)
            secondMax = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    if (byte(1) < secondMin || byte(1) > secondMax)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!is_continuation(byte(i)))
            return 0;
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    *codepoint = value;
    return length;
}

}  // namespace

std::vector<std::uint32_t> decode_utf8(const std::string& text) {
    std::vector<std::uint32_t> codepoints;
    codepoints.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::uint32_t codepoint = 0;
        const std::size_t length = sequence_at(text, at, &codepoint);
        if (length == 0) {
            codepoints.push_back(kReplacementCharacter);
            ++at;
        } else {
            codepoints.push_back(codepoint);
            at += length;
        }
    }
    return codepoints;
}

}  // namespace fontengine
