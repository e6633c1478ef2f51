// The file dialogs' filter pairs and wildcard patterns.
#include "dialogs/file_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using winapi::FilterPair;

TEST(FileFilterTest, PairsAreReadUpToTheClosingEmptyString) {
    // The filter is a run of zero-terminated strings read two at a time as description and
    // patterns; the empty string after "*.*" ends the list, so "ignored" and "*.x" past it never
    // become a third pair.
    const char filter[] = "qk font\0*.qkf\0ALL\0*.*\0\0ignored\0*.x\0";
    const std::vector<FilterPair> pairs = winapi::parse_filter(filter);
    ASSERT_EQ(2u, pairs.size());
    EXPECT_EQ("qk font", pairs[0].description);
    EXPECT_EQ("*.qkf", pairs[0].patterns);
    EXPECT_EQ("ALL", pairs[1].description);
    EXPECT_EQ("*.*", pairs[1].patterns);
}

TEST(FileFilterTest, ALoneDescriptionAndANullFilterGiveNoPair) {
    // "Orphan" has no pattern string before the closing empty string, so it makes no pair and only
    // the Bitmap pair is returned.
    const char lone[] = "Bitmap\0*.bmp\0Orphan\0\0";
    const std::vector<FilterPair> pairs = winapi::parse_filter(lone);
    ASSERT_EQ(1u, pairs.size());
    EXPECT_EQ("Bitmap", pairs[0].description);
    // Both a null pointer and an empty filter give an empty list instead of failing.
    EXPECT_TRUE(winapi::parse_filter(nullptr).empty());
    EXPECT_TRUE(winapi::parse_filter("").empty());
}

TEST(FileFilterTest, OverlongFiltersStopAtTheByteAndPairLimits) {
    // A description running past the byte limit is taken as unterminated.
    std::string unterminated(winapi::kMaxFilterBytes + 100, 'd');
    // The trailing zeros still give the text a closing empty string, so the empty result can come
    // only from the byte limit.
    unterminated += std::string(4, '\0');
    EXPECT_TRUE(winapi::parse_filter(unterminated.c_str()).empty());

    std::string many;
    for (std::size_t i = 0; i < winapi::kMaxFilterPairs + 10; ++i) {
        // The length 6 is needed because building from a plain char pointer would stop at the
        // first zero; each piece is one complete pair.
        many += std::string("d\0*.d\0", 6);
    }
    // This zero and the one c_str adds close the list, so kMaxFilterPairs + 10 whole pairs are
    // offered and only kMaxFilterPairs are kept.
    many += '\0';
    EXPECT_EQ(winapi::kMaxFilterPairs, winapi::parse_filter(many.c_str()).size());
}

TEST(FileFilterTest, FilterIndexIsOneBasedAndFallsBackToTheFirstPair) {
    struct Case {
        unsigned long index;
        std::size_t count;
        std::size_t expected;
    };
    // The index is one-based: 2 of 2 gives pair 1, and 7 of 9 gives 6; 0, an index past the count
    // (3 of 2) and a count of 0 all give pair 0.
    const Case cases[] = {{1, 2, 0}, {2, 2, 1}, {0, 2, 0}, {3, 2, 0}, {1, 0, 0}, {7, 9, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, winapi::chosen_filter_pair(c.index, c.count))
            << "index " << c.index << " of " << c.count;
    }
}

TEST(FileFilterTest, PatternListsAreSplitAtSemicolonsWithoutBlanks) {
    EXPECT_EQ((std::vector<std::string>{"*.qkf", "*.bmp"}), winapi::split_patterns("*.qkf;*.bmp"));
    // Spaces around each piece are trimmed and empty pieces dropped, so " *.a ; ;b? ;" yields just
    // "*.a" and "b?".
    EXPECT_EQ((std::vector<std::string>{"*.a", "b?"}), winapi::split_patterns(" *.a ; ;b? ;"));
    EXPECT_TRUE(winapi::split_patterns("").empty());
}

TEST(FileFilterTest, PatternsMatchNamesCaseInsensitively) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // '*' takes any run of characters, dots and the empty run included, and '?' takes exactly one
    // character; "*a*b" fits "xxaxxbyb" because the last '*' can take "xxby", but not "xxaxxby",
    // which ends in 'y'; an empty pattern fits only an empty name.
    const Case cases[] = {
        {"*.qkf", "arial.qkf", true},
        {"*.qkf", "ARIAL.QKF", true},
        {"*.QKF", "arial.qkf", true},
        {"*.qkf", "arial.qkf.bak", false},
        {"*.qkf", "qkf", false},
        {"*.*", "README", true},
        {"*", ".hidden", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c",
         "a\xC3\xA9"
         "c",
         true},  // '?' takes a whole two-byte character
        {"a?c",
         "a\xFF"
         "c",
         true},  // an invalid byte counts as one character
        {"*a*b", "xxaxxbyb", true},
        {"*a*b", "xxaxxby", false},
        {"lo*go?.bmp", "logo1.bmp", true},
        {"", "", true},
        {"", "x", false},
        {"x*", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.matches, winapi::pattern_matches(c.pattern, c.name))
            << c.pattern << " vs " << c.name;
    }
}

TEST(FileFilterTest, AnyPatternOfAListMatchesAndAnEmptyListMatchesAll) {
    const std::vector<std::string> list{"*.qkf", "*.bmp"};
    EXPECT_TRUE(winapi::any_pattern_matches(list, "logo.BMP"));
    EXPECT_TRUE(winapi::any_pattern_matches(list, "x.qkf"));
    EXPECT_FALSE(winapi::any_pattern_matches(list, "x.txt"));
    // An empty list lets every name through.
    EXPECT_TRUE(winapi::any_pattern_matches({}, "x.txt"));
    // A name counts as a pattern only when it holds '*' or '?'.
    EXPECT_TRUE(winapi::is_pattern("*.qkf"));
    EXPECT_TRUE(winapi::is_pattern("a?"));
    EXPECT_FALSE(winapi::is_pattern("a.qkf"));
}

}  // namespace
