// Runs the built qkfont_test program on the dummy video driver in a scratch
// folder, ends it with SIGTERM (which SDL turns into a quit event) and checks
// its console lines and exit status.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "run_process.h"
#include "scratch_folder.h"
#include "qkfont_version.h"

namespace {

// Drives the built demo as a child process in a fresh scratch folder with SDL's dummy drivers.
// copy_file puts the data files beside it when a test wants them, run_demo sets the environment
// and stops the child once the ready line appears, and expect_console_lines checks that the run
// got that far, printed exactly the three status lines and exited with 0.
const std::string kProgram = QKF_DEMO_PROGRAM;
const std::string kDataDir = QKF_DEMO_DATA_DIR;
constexpr auto kStartTimeout = std::chrono::seconds(60);
// Must match init's status text byte for byte, spelling included, since the stop condition waits
// for it.
const std::string kReadyLine = "Successfully initalized\n";

bool copy_file(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = in != nullptr && out != nullptr;
    char buffer[65536];
    size_t count = 0;
    // Copies in 64 KiB chunks and stops at the first short write.
    while (ok && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        ok = std::fwrite(buffer, 1, count, out) == count;
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    if (out != nullptr) {
        // The output's close is checked too, since buffered data is written there.
        ok = std::fclose(out) == 0 && ok;
    }
    return ok;
}

testsupport::ProcessResult run_demo(const std::string& folder) {
    testsupport::ProcessOptions options;
    options.workingFolder = folder;
    // SDL's leaks are suppressed by function name, which needs whole stacks.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    options.environment = {
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"LSAN_OPTIONS", std::string(lsan != nullptr ? lsan : "") + ":fast_unwind_on_malloc=0"}};
    options.timeout = kStartTimeout;
    options.stopWhenOutputHas = kReadyLine;
    return testsupport::run_process({kProgram}, options);
}

class DemoProcessTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    static void expect_console_lines(const testsupport::ProcessResult& run) {
        // Asserted first so the line checks are not run on a child that never reached its ready
        // line.
        ASSERT_TRUE(run.stopped) << "no init lines; stdout: " << run.out << "\nstderr: " << run.err;
        EXPECT_TRUE(std::regex_match(
            run.out,
            std::regex("SDL Surface Created [0-9a-f]+\nSuccessfully initalized\nQuit called!\n")))
            << run.out;
        EXPECT_EQ(run.exitCode, 0) << testsupport::describe(run);
    }

    testsupport::ScratchFolder folder_{"qkf_demo_run_"};
};

TEST_F(DemoProcessTest, RunsUntilTerminatedWithItsDataFiles) {
    for (const char* name : {"arial.qkf", "logo1.bmp"}) {
        ASSERT_TRUE(copy_file(kDataDir + "/" + name, folder_ / name)) << name;
    }
    const auto run = run_demo(folder_.path());
    expect_console_lines(run);
    EXPECT_EQ(run.err, "");
}

TEST_F(DemoProcessTest, RunsWithoutItsDataFilesAndReportsTheMissingPicture) {
    const auto run = run_demo(folder_.path());
    expect_console_lines(run);
    // Without its data files the child still runs; only the missing picture reaches stderr.
    EXPECT_EQ(run.err, "Unable to load bitmap..logo1.bmp\n");
}

TEST_F(DemoProcessTest, AnswersVersionWithoutOpeningTheWindow) {
    const auto run = testsupport::run_process({kProgram, "--version"});
    EXPECT_TRUE(run.exited(0)) << testsupport::describe(run);
    EXPECT_EQ(run.out, "qkfont_test " QKF_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
