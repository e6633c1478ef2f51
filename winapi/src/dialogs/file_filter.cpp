// Filter pairs and wildcard matching for the file dialogs; no windows involved.
#include "dialogs/file_filter.h"

#include <cstring>

namespace winapi {
namespace {

unsigned char fold_case(unsigned char c) {
    // Only ASCII letters fold; any other byte, including each byte of a multi-byte character, must
    // match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Bytes of the UTF-8 sequence that starts at `at`; an invalid one counts as one byte.
std::size_t character_length(const std::string& text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Lead bytes C2–DF, E0–EF and F0–F4 start sequences of two, three and four bytes; any other
    // byte stands alone.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // A sequence cut off by the end of the text counts as one byte.
    if (at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Each following byte must have the continuation form 10xxxxxx.
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

// Matches pattern[p..] against name[n..]; the star backtracking keeps it linear in
// practice and never recursive.
bool glob_match(const std::string& pattern, const std::string& name) {
    std::size_t p = 0;
    std::size_t n = 0;
    // starPattern is the last '*' seen and starName the name position where that star's match
    // currently ends; npos means no star yet.
    std::size_t starPattern = std::string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            // '?' takes one whole UTF-8 character, so "?.txt" matches "é.txt", whose é is two
            // bytes.
            n += character_length(name, n);
            continue;
        }
        if (p < pattern.size() && fold_case(static_cast<unsigned char>(pattern[p])) ==
                                      fold_case(static_cast<unsigned char>(name[n]))) {
            ++p;
            ++n;
            continue;
        }
        // A mismatch with no earlier star has nothing to fall back on.
        if (starPattern == std::string::npos) {
            return false;
        }
        // The last star absorbs one more byte and the rest is retried after it: "*.txt" against
        // "a.b.txt" fails at "a", then at ".b", and matches once the star covers "a.b".
        p = starPattern + 1;
        n = ++starName;
    }
    // Stars left over match the empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

std::vector<FilterPair> parse_filter(const char* filter) {
    std::vector<FilterPair> pairs;
    if (filter == nullptr) {
        return pairs;
    }
    std::size_t offset = 0;
    // Each call reads one zero-terminated string, never beyond kMaxFilterBytes from the start; an
    // empty string ends the list.
    auto nextString = [&](std::string* out) {
        if (offset >= kMaxFilterBytes) {
            return false;
        }
        const void* end = std::memchr(filter + offset, '\0', kMaxFilterBytes - offset);
        if (end == nullptr) {
            // An unterminated string within the limit ends parsing, and any later call fails at
            // once.
            offset = kMaxFilterBytes;
            return false;
        }
        const std::size_t length =
            static_cast<std::size_t>(static_cast<const char*>(end) - (filter + offset));
        if (length == 0) {
            return false;  // the closing empty string
        }
        out->assign(filter + offset, length);
        offset += length + 1;
        return true;
    };
    while (pairs.size() < kMaxFilterPairs) {
        FilterPair pair;
        // A description without its pattern string is dropped, and at most kMaxFilterPairs pairs
        // are kept.
        if (!nextString(&pair.description) || !nextString(&pair.patterns)) {
            break;
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::size_t chosen_filter_pair(unsigned long filterIndex, std::size_t pairCount) {
    // With 3 pairs, filterIndex 2 gives 1, while 0 or 4 gives 0.
    if (filterIndex == 0 || filterIndex > pairCount) {
        return 0;
    }
    return static_cast<std::size_t>(filterIndex - 1);
}

std::vector<std::string> split_patterns(const std::string& patterns) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // The <= lets the piece after the last ';' be read once; " *.c ; ;*.h" gives "*.c" and "*.h",
    // with blanks trimmed and empty pieces dropped.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) {
            end = patterns.size();
        }
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && (patterns[first] == ' ' || patterns[first] == '\t')) {
            ++first;
        }
        while (last > first && (patterns[last - 1] == ' ' || patterns[last - 1] == '\t')) {
            --last;
        }
        if (last > first) {
            result.push_back(patterns.substr(first, last - first));
        }
        start = end + 1;
    }
    return result;
}

bool is_pattern(const std::string& text) {
    // Any '*' or '?' makes the text a pattern.
    return text.find_first_of("*?") != std::string::npos;
}

bool pattern_matches(const std::string& pattern, const std::string& name) {
    // "*.*" matches every name, even one without a dot, which glob_match alone would reject.
    if (pattern == "*.*") {
        return true;
    }
    return glob_match(pattern, name);
}

bool any_pattern_matches(const std::vector<std::string>& patterns, const std::string& name) {
    if (patterns.empty()) {
        // An empty list filters nothing.
        return true;
    }
    for (const std::string& pattern : patterns) {
        if (pattern_matches(pattern, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace winapi
