// The editor's text rules: command line, title, untitled check, messages, size fields,
// and the About link's text.
#include "editor_rules.h"
#include "qkfont_version.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

namespace {

struct PathCase {
    const char* tail;
    const char* path;  // nullptr: no path
};

TEST(CommandLinePath, DropsOneLeadingAndOneTrailingQuote) {
    const PathCase cases[] = {
        {"", nullptr},
        {"font.qkf", "font.qkf"},
        {"\"C:\\My Fonts\\a b.qkf\"", "C:\\My Fonts\\a b.qkf"},
        {"font.qkf\"", "font.qkf"},
        {"\"font.qkf", "font.qkf"},
        {"\"a b.qkf\" more", "a b.qkf\" more"},
        {"\"", ""},
        {"\"\"x\"\"", "\"x\""},
        {"  spaced  ", "  spaced  "},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.tail);
        const std::optional<std::string> path = command_line_path(c.tail);
        ASSERT_EQ(path.has_value(), c.path != nullptr);
        if (c.path != nullptr) {
            EXPECT_EQ(*path, c.path);
        }
    }
}

TEST(CommandLinePath, LongPathsDoNotFitTheFileName) {
    EXPECT_TRUE(path_fits(std::string(259, 'a')));
    EXPECT_FALSE(path_fits(std::string(260, 'a')));
    // A quoted 259-character path is a 261-character tail, and still fits.
    const std::string quoted = "\"" + std::string(259, 'b') + "\"";
    EXPECT_TRUE(path_fits(*command_line_path(quoted.c_str())));
}

TEST(CommandLineRequest, HelpAndVersionAloneAnswerInsteadOfOpening) {
    struct RequestCase {
        const char* tail;
        CommandLineRequest request;
    };
    const RequestCase cases[] = {
        {"--help", CommandLineRequest::Help},
        {"-h", CommandLineRequest::Help},
        {"--version", CommandLineRequest::Version},
        {"", CommandLineRequest::Document},
        {nullptr, CommandLineRequest::Document},
        {"font.qkf", CommandLineRequest::Document},
        {"--help.qkf", CommandLineRequest::Document},
        {"--version --help", CommandLineRequest::Document},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.tail != nullptr ? c.tail : "(none)");
        EXPECT_EQ(command_line_request(c.tail), c.request);
    }
    EXPECT_EQ(command_line_answer(CommandLineRequest::Help),
              "Usage: qkfont [FONT.qkf] | --help | --version\n");
    EXPECT_EQ(command_line_answer(CommandLineRequest::Version), "qkfont " QKF_VERSION "\n");
    EXPECT_EQ(command_line_answer(CommandLineRequest::Document), "");
}

TEST(TitleText, AppendsTheWholeFileName) {
    EXPECT_EQ(title_text("Untitled.qkf"), "qkFont Editor - Untitled.qkf");
    EXPECT_EQ(title_text("/home/me/100% fonts/a.qkf"), "qkFont Editor - /home/me/100% fonts/a.qkf");
}

TEST(IsUntitled, MatchesTheExactNameOnly) {
    EXPECT_TRUE(is_untitled("Untitled.qkf"));
    EXPECT_FALSE(is_untitled("untitled.qkf"));
    EXPECT_FALSE(is_untitled("/tmp/Untitled.qkf"));
    EXPECT_FALSE(is_untitled("Untitled.qkf "));
    EXPECT_FALSE(is_untitled(""));
}

TEST(TransparentMessage, UsesLowerCaseHexWithoutPadding) {
    EXPECT_EQ(transparent_message(0), "Transparent color set to 0");
    EXPECT_EQ(transparent_message(0xFF), "Transparent color set to ff");
    EXPECT_EQ(transparent_message(0x00ABCDEF), "Transparent color set to abcdef");
}

TEST(SaveChangesQuestion, NamesTheFileWithoutItsFolders) {
    EXPECT_EQ(save_changes_question("Untitled.qkf"), "Save changes to Untitled.qkf?");
    EXPECT_EQ(save_changes_question("/home/me/fonts/font30x40.qkf"),
              "Save changes to font30x40.qkf?");
    EXPECT_EQ(save_changes_question("C:\\Fonts\\big one.qkf"), "Save changes to big one.qkf?");
    EXPECT_EQ(save_changes_question("fonts/saved"), "Save changes to saved?");
    // A path that ends in a separator names no file: the whole path is shown.
    EXPECT_EQ(save_changes_question("/tmp/"), "Save changes to /tmp/?");
}

struct SizeCase {
    const char* text;
    int value;
};

TEST(ReadSizeField, ReadsLikeTheColourFieldsAndSaturates) {
    const SizeCase cases[] = {
        {"20", 20},
        {"  +40", 40},
        {"-3", -3},
        {"25px", 25},
        {"", 0},
        {"x20", 0},
        {"2147483647", INT_MAX},
        {"4294967316", INT_MAX},  // 2^32 + 20 must not wrap to a valid 20
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_size_field(c.text), c.value);
    }
}

TEST(FontSizeValid, AcceptsTwentyToFortyOnBothSides) {
    EXPECT_TRUE(font_size_valid(20, 20));
    EXPECT_TRUE(font_size_valid(40, 40));
    EXPECT_FALSE(font_size_valid(19, 30));
    EXPECT_FALSE(font_size_valid(30, 41));
    EXPECT_FALSE(font_size_valid(0, 0));
    EXPECT_FALSE(font_size_valid(read_size_field("4294967316"), 20));
}

TEST(WebAddressHost, TakesTheHostOutOfTheAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://qkfont.example.org/", "qkfont.example.org"},
        {"http://example.org", "example.org"},
        {"https://user:secret@example.org:8080/a/b?c#d", "example.org"},
        {"https://[2001:db8::1]:8080/", "[2001:db8::1]"},
        {"example.org/fonts", "example.org"},
        {"mailto:someone@example.org", "example.org"},
        {"example.org:port", "example.org:port"},
        {"https:///path", "https:///path"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, web_address_host(c.first)) << c.first;
    }
}

TEST(FitLinkText, TakesTheFirstTextThatFitsTheWidth) {
    // Ten pixels a character.
    const auto measure = [](const std::string& text) { return 10 * static_cast<int>(text.size()); };
    const std::pair<int, const char*> cases[] = {
        {240, "Visit qkfont.example.org"},
        {239, "qkfont.example.org"},
        {180, "qkfont.example.org"},
        {179, "qkfont.example..."},
        {40, "q..."},
        {39, "..."},
        {29, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, fit_link_text("https://qkfont.example.org/", c.first, measure))
            << c.first;
    }
}

}  // namespace
