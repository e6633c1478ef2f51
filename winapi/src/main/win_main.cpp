// main() for programs on the layer: rebuilds the command-line tail the way the
// Windows shell hands it to a program, then runs WinMain.
#include <string>
#include <vector>

#include "main/command_line.h"
#include "window/window_internal.h"
#include "windows.h"

int main(int argc, char** argv) {
    const std::string tail = winapi::command_line_tail(argc, argv);
    std::vector<char> writable(tail.begin(), tail.end());
    writable.push_back('\0');
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, writable.data(), SW_SHOWNORMAL);
    // A program may end with windows still open (its loop ended on a quit message or
    // a signal); the system takes them down with it.
    winapi::destroy_remaining_windows();
    return code;
}
