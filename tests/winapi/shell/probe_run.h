// Runs a program without a shell and collects what it prints, for the tests that copy
// shell_probe to chosen paths and run it there.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace qkwintest {

struct ProbeRun {
    int status = -1;  // the exit status, -1 when it did not end normally
    std::string output;
};

inline ProbeRun run_program(const std::vector<std::string>& arguments) {
    ProbeRun run;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    char chunk[4096];
    for (ssize_t got; (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) {
        run.output.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    return run;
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
