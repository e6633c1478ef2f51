/*
 * Checks run_process from outside by running small /bin/sh scripts through it. The cases cover
 * arguments that reach the program without being split, both output streams and the exit code, and
 * input larger than a pipe fed while output is read. They also cover a working folder and
 * environment that apply to the child alone, a timeout that ends in SIGKILL, the stop signal once
 * the awaited text appears, and a program that cannot be run.
 */
#include "run_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "scratch_folder.h"

namespace {

using testsupport::ProcessOptions;
using testsupport::run_process;

constexpr char kShell[] = "/bin/sh";

// "sh" becomes $0 and "a b" becomes $1, so "out a b" shows that an argument with a blank reaches
// the program as one word.
TEST(RunProcessTest, CollectsBothStreamsAndTheExitCode) {
    const auto result =
        run_process({kShell, "-c", "printf 'out %s' \"$1\"; printf err >&2; exit 3", "sh", "a b"});
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.out, "out a b");
    EXPECT_EQ(result.err, "err");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.signal, 0);
    EXPECT_FALSE(result.timedOut);
}

TEST(RunProcessTest, FeedsInputInAFolderWithItsOwnEnvironment) {
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    // The variable is set in the test's own environment, so "unset" in the output shows that the
    // option removed it for the child; ${VAR-unset} prints "unset" only when the variable is
    // absent, not when it is empty.
    setenv("QKF_RUN_PROCESS_GONE", "still here", 1);
    ProcessOptions options;
    options.workingFolder = folder.path();
    options.environment = {{"QKF_RUN_PROCESS_VALUE", "set"}, {"QKF_RUN_PROCESS_GONE", {}}};
    // More than a pipe holds, so the writing and reading must interleave.
    options.input = std::string(300000, 'x') + "\n";
    const auto result =
        run_process({kShell, "-c",
                     "pwd; echo \"$QKF_RUN_PROCESS_VALUE/${QKF_RUN_PROCESS_GONE-unset}\"; "
                     "wc -c; head -c 200000 /dev/zero >&2"},
                    options);
    unsetenv("QKF_RUN_PROCESS_GONE");
    EXPECT_EQ(result.exitCode, 0) << testsupport::describe(result);
    // wc -c counts the 300000 'x' bytes plus the newline, giving 300001.
    EXPECT_EQ(result.out, folder.path() + "\nset/unset\n300001\n");
    EXPECT_EQ(result.err.size(), 200000u);
}

TEST(RunProcessTest, AProgramThatIgnoresItsInputDoesNotStopTheTest) {
    ProcessOptions options;
    // One MiB goes to a program that exits without reading any of it, so the test finishes only if
    // writing the input stops once the program is gone.
    options.input = std::string(1 << 20, 'x');
    const auto result = run_process({kShell, "-c", "exit 0"}, options);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(RunProcessTest, AHangIsKilledWhenItsTimeRunsOut) {
    ProcessOptions options;
    options.timeout = std::chrono::milliseconds(300);
    // With exec, sleep becomes the process itself, so the kill after 300 ms ends the very process
    // whose status is checked.
    const auto result = run_process({kShell, "-c", "exec sleep 30"}, options);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_EQ(result.exitCode, -1);
}

TEST(RunProcessTest, TheStopSignalGoesOutOnceTheAwaitedTextIsPrinted) {
    ProcessOptions options;
    // The trap prints "stopping" and exits with 5, so exit code 5 shows the program ended by
    // handling the signal; the short sleeps give the trap a chance to run.
    options.stopWhenOutputHas = "ready\n";
    const auto result =
        run_process({kShell, "-c",
                     "trap 'echo stopping; exit 5' TERM; echo ready; while :; do sleep 0.05; done"},
                    options);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, "ready\nstopping\n");
    EXPECT_EQ(result.exitCode, 5);
}

TEST(RunProcessTest, AMissingProgramIsReportedAsNotStarted) {
    const auto result = run_process({"/nonexistent/program"});
    EXPECT_FALSE(result.started);
    // 127 is the exit code a run that cannot start reports, and describe says so in words.
    EXPECT_EQ(result.exitCode, 127);
    EXPECT_NE(testsupport::describe(result).find("could not be run"), std::string::npos);
}

}  // namespace
