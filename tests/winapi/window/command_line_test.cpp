// The command-line tail main() hands to WinMain, made as the Windows shell makes it.
#include "main/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string tail_of(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    return winapi::command_line_tail(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, ArgumentsAreJoinedAndThoseWithBlanksQuoted) {
    struct Case {
        std::vector<std::string> argv;
        std::string tail;
    };
    const Case cases[] = {
        {{"qkfont"}, ""},
        {{"qkfont", "font.qkf"}, "font.qkf"},
        {{"qkfont", "/home/me/my fonts/a b.qkf"}, "\"/home/me/my fonts/a b.qkf\""},
        {{"qkfont", "a", "b c", "d"}, "a \"b c\" d"},
        {{"qkfont", ""}, "\"\""},
        {{"qkfont", "\""}, "\""},  // a lone quote passes as typed
        {{"qkfont", "tab\there"}, "\"tab\there\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tail, tail_of(c.argv));
    }
}

}  // namespace
