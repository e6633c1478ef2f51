// Runs a program without a shell and collects what it prints, for the tests that copy
// shell_probe to chosen paths and run it there.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_process.h"

namespace qkwintest {

struct ProbeRun {
    int status = -1;  // the exit status, -1 when it did not end normally
    std::string output;
};

inline ProbeRun run_program(const std::vector<std::string>& arguments) {
    const testsupport::ProcessResult result = testsupport::run_process(arguments);
    return ProbeRun{result.exitCode, result.out};
}

// A copy of the shell probe at `path`, ready to run.
inline bool copy_probe(const std::string& path) {
    std::ifstream in(QKWIN_SHELL_PROBE, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in.good() && out.good() && chmod(path.c_str(), 0755) == 0;
}

}  // namespace qkwintest
