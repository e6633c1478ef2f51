// The command-line tail as the Windows shell hands it to a program: the arguments
// after the program's name, joined by single blanks, an argument with blanks (or an
// empty one) wrapped in double quotes. Other characters, quotes included, pass as typed.
#pragma once

#include <string>

namespace winapi {

inline std::string command_line_tail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        if (i > 1) {
            tail += ' ';
        }
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) {
            tail += '"' + argument + '"';
        } else {
            tail += argument;
        }
    }
    return tail;
}

}  // namespace winapi
