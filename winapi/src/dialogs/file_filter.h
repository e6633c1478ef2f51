// The file dialogs' filter: the description/pattern pairs of OPENFILENAMEA's
// lpstrFilter and the matching of file names against "*.qkf;*.bmp"-style patterns.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace winapi {

struct FilterPair {
    std::string description;
    std::string patterns;  // one or more patterns separated by ';'
};

// A filter longer than this is taken as unterminated and cut there.
constexpr std::size_t kMaxFilterBytes = 64 * 1024;
constexpr std::size_t kMaxFilterPairs = 256;

// Splits the zero-separated list closed by an empty string. A description without
// its pattern is dropped; NULL gives no pairs.
std::vector<FilterPair> parse_filter(const char* filter);

// The 0-based pair that nFilterIndex (1-based) names; 0 (the custom filter, which
// this layer does not keep) and indexes past the end give the first pair.
std::size_t chosen_filter_pair(unsigned long filterIndex, std::size_t pairCount);

// The single patterns of a ';'-separated list, blanks around each removed, empty ones
// dropped.
std::vector<std::string> split_patterns(const std::string& patterns);

// True when the text holds a wildcard, so that typing it filters instead of choosing.
bool is_pattern(const std::string& text);

// '*' stands for any run of bytes and '?' for one character (one UTF-8 sequence).
// Letters match in either case: users type "*.QKF" as readily as "*.qkf", even
// though names on this disk are case-sensitive. "*.*" matches every name, also
// those without a dot, as users of the platform expect.
bool pattern_matches(const std::string& pattern, const std::string& name);
// True when any pattern of the list matches; an empty list matches everything.
bool any_pattern_matches(const std::vector<std::string>& patterns, const std::string& name);

}  // namespace winapi
