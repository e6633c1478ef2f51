// Starting the desktop's helper programs: found on PATH, run with an argument vector
// (never through a shell), either left running on their own or waited for.
#pragma once

#include <string>
#include <vector>

namespace winapi::shell {

// The full path of the executable file `name` in the folders of $PATH; "" when none.
std::string find_on_path(const std::string& name);

// Starts `program` (a full path) with `arguments` (argv[1..]) and does not wait for it.
// The program runs as a grandchild: the child in between exits at once and is reaped
// here, so no zombie is left for the caller. False when the start failed.
bool start_detached(const std::string& program, const std::vector<std::string>& arguments);

// Runs `program` with `arguments`, its output discarded, and waits for it.
// True when it ran and exited with status 0.
bool run_and_wait(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace winapi::shell
