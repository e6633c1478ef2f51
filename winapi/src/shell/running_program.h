// The running program's own file, as the association export and GetModuleFileNameA
// need it: its path, also after the file was replaced while the program runs.
#pragma once

#include <string>

namespace winapi::shell {

// The running program's path; false when it cannot be read. Once the program file
// was deleted or replaced (an upgrade), the kernel's link names it with " (deleted)"
// appended; the path is given without that.
bool running_program_path(std::string* path);

// True when `path` names the running program: the same file, or the path it was
// started from even though another file stands there now.
bool is_running_program(const std::string& path);

}  // namespace winapi::shell
