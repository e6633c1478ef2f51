// Runs the built qkfont_test program on the dummy video driver in a scratch
// folder, ends it with SIGTERM (which SDL turns into a quit event) and checks
// its console lines and exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

namespace {

const std::string kProgram = QKF_DEMO_PROGRAM;
const std::string kDataDir = QKF_DEMO_DATA_DIR;
constexpr auto kStartTimeout = std::chrono::seconds(60);
const std::string kReadyLine = "Successfully initalized\n";

struct DemoRun {
    std::string output;
    std::string error;
    int status = -1;
    bool started = false;  // printed its init lines before the timeout
};

bool copy_file(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = in != nullptr && out != nullptr;
    char buffer[65536];
    size_t count = 0;
    while (ok && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        ok = std::fwrite(buffer, 1, count, out) == count;
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    if (out != nullptr) {
        ok = std::fclose(out) == 0 && ok;
    }
    return ok;
}

// Appends what is ready on the descriptor; false once it reached its end.
bool drain(int fd, std::string* text) {
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        text->append(buffer, static_cast<size_t>(count));
        return true;
    }
    return count < 0 && errno == EINTR;
}

DemoRun run_demo(const std::string& folder) {
    DemoRun run;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (chdir(folder.c_str()) == 0) {
            execl(kProgram.c_str(), "qkfont_test", static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);

    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    bool outOpen = true;
    bool errOpen = true;
    bool signalled = false;
    while (outOpen || errOpen) {
        if (!signalled && run.output.find(kReadyLine) != std::string::npos) {
            run.started = true;
            kill(child, SIGTERM);
            signalled = true;
        }
        if (!signalled && std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            signalled = true;
        }
        pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                         {errOpen ? errPipe[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 100) <= 0) {
            continue;
        }
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            outOpen = drain(outPipe[0], &run.output);
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            errOpen = drain(errPipe[0], &run.error);
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    waitpid(child, &run.status, 0);
    return run;
}

class DemoProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/qkf_demo_run_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        for (const char* name : {"arial.qkf", "logo1.bmp"}) {
            unlink((folder_ + "/" + name).c_str());
        }
        rmdir(folder_.c_str());
    }

    static void expect_console_lines(const DemoRun& run) {
        ASSERT_TRUE(run.started) << "no init lines; stdout: " << run.output
                                 << "\nstderr: " << run.error;
        EXPECT_TRUE(std::regex_match(
            run.output,
            std::regex("SDL Surface Created [0-9a-f]+\nSuccessfully initalized\nQuit called!\n")))
            << run.output;
        ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status << "\n" << run.error;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.error;
    }

    std::string folder_;
};

TEST_F(DemoProcessTest, RunsUntilTerminatedWithItsDataFiles) {
    for (const char* name : {"arial.qkf", "logo1.bmp"}) {
        ASSERT_TRUE(copy_file(kDataDir + "/" + name, folder_ + "/" + name)) << name;
    }
    const DemoRun run = run_demo(folder_);
    expect_console_lines(run);
    EXPECT_EQ(run.error, "");
}

TEST_F(DemoProcessTest, RunsWithoutItsDataFilesAndReportsTheMissingPicture) {
    const DemoRun run = run_demo(folder_);
    expect_console_lines(run);
    EXPECT_EQ(run.error, "Unable to load bitmap..logo1.bmp\n");
}

}  // namespace
