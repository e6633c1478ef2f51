// Glyph extents by the printer's rule: the advance is the column of the last
// pixel drawn (columns scanned left to right, rows top to bottom).
#include "text_layout.h"

#include <algorithm>
#include <cstdio>

namespace qkf {

// Codes outside the glyph slots and empty slots keep the default extent: no drawing, advance 0,
// lowest row 0. Otherwise the ink's values are used, with a negative last column meaning that no
// pixel was drawn and both values clamped to 0.
GlyphExtent glyph_extent(const qkFont& font, int code) {
    GlyphExtent extent;
    if (code < 0 || code >= kGlyphSlots || font.glyphs[code] == nullptr)
        return extent;
    const qkf_internal::GlyphInk ink = qkf_internal::glyph_ink(font, code);
    extent.draws = ink.lastColumn >= 0;
    extent.advance = std::max(ink.lastColumn, 0);
    extent.lowestRow = std::max(ink.lowestRow, 0);
    return extent;
}

namespace {

// Bytes in the UTF-8 sequence that `lead` starts, 1 when it starts none.
std::size_t sequence_length(unsigned char lead) {
    // Lead bytes 0x80-0xC1 and 0xF5-0xFF start no well-formed UTF-8 sequence, so they count as one
    // byte each.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

std::string escaped(unsigned char byte) {
    char spelled[8];
    std::snprintf(spelled, sizeof spelled, "\\x%02X", byte);
    return spelled;
}

}  // namespace

std::vector<std::string> characters_without_glyph(const qkFont& font, const std::string& text) {
    std::vector<std::string> missing;
    const auto note = [&missing](const std::string& spelled) {
        if (std::find(missing.begin(), missing.end(), spelled) == missing.end())
            missing.push_back(spelled);
    };
    // In the list, each character keeps the place of its first appearance, because note() searches
    // the list before it appends.
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char code = static_cast<unsigned char>(text[at]);
        // Example: "é" is C3 A9, and A9 & 0xC0 is 0x80, so the two bytes are noted as one
        // character and `at` moves on past A9. A lone A9 is noted as "\xA9".
        if (code >= kGlyphSlots) {
            const std::size_t length = sequence_length(code);
            bool whole = at + length <= text.size();
            for (std::size_t k = 1; whole && k < length; ++k)
                whole = (static_cast<unsigned char>(text[at + k]) & 0xC0) == 0x80;
            if (length > 1 && whole) {
                note(text.substr(at, length));
                at += length - 1;
            } else {
                note(escaped(code));
            }
            continue;
        }
        // The printer handles newline and space itself, so they are never reported, even when
        // their glyphs draw nothing.
        if (code == kNewline || code == ' ' || glyph_extent(font, code).draws)
            continue;
        note(code > ' ' && code < 0x7F ? std::string(1, static_cast<char>(code)) : escaped(code));
    }
    return missing;
}

}  // namespace qkf
