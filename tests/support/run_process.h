// Runs a program without a shell, feeds it standard input and collects what it
// writes, for the tests that check a built program from outside.
#pragma once

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProcessOptions {
    std::string workingFolder;  // the caller's when empty
    // Variables set (a value) or removed (no value) for the program alone.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::string input;  // standard input; the program reads end of file after it
    // A hang fails the test instead of stopping the suite; sanitizer builds included.
    std::chrono::milliseconds timeout = std::chrono::seconds(120);
    // When not empty: `stopSignal` is sent once standard output contains this text,
    // for programs that run until they are told to end.
    std::string stopWhenOutputHas;
    int stopSignal = SIGTERM;
};

struct ProcessResult {
    bool started = false;   // the program could be run at all
    int exitCode = -1;      // -1 when it did not end by itself
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool timedOut = false;  // killed after ProcessOptions::timeout
    bool stopped = false;   // sent stopSignal after the awaited output
    std::string out;
    std::string err;
    bool exited(int code) const { return exitCode == code; }
};

// args[0] is the program's path (not looked up in PATH).
ProcessResult run_process(const std::vector<std::string>& args, const ProcessOptions& options = {});

// Describes a result for a failure message: exit code or signal and standard error.
std::string describe(const ProcessResult& result);

}  // namespace testsupport
