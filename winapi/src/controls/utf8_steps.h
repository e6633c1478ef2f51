// Character steps through UTF-8 text as the layer draws it: a well-formed sequence
// is one character, and so is every byte that does not start one (it is drawn as
// U+FFFD and kept unchanged).
#pragma once

#include <cstddef>
#include <string>

namespace winapi::controls {

// Length of the character starting at `at` (1 for an invalid byte); 0 at the end.
std::size_t utf8_character_length(const std::string& text, std::size_t at);
// The character boundary after / before the boundary `at`.
std::size_t utf8_next(const std::string& text, std::size_t at);
std::size_t utf8_previous(const std::string& text, std::size_t at);
// The nearest boundary at or before `at` (clamped to the text).
std::size_t utf8_floor(const std::string& text, std::size_t at);
// How many bytes a sequence led by `lead` should have: 1 for ASCII and for bytes
// that cannot lead, else 2 to 4.
std::size_t utf8_expected_length(unsigned char lead);

}  // namespace winapi::controls
