// A save killed at any moment must leave the font file either wholly old or
// wholly new, and the temporary files of killed saves must not pile up: the
// next save of the same file removes them, so at most one is ever left. A
// helper program saves a large font and is killed with SIGKILL at seeded
// random moments of its save.
//
// The scratch folder is made in the working directory (ctest runs this in the
// build tree), not in /tmp: on a memory file system flushing to disk costs
// nothing, and kills would miss that part of the save.
//
// Environment: QKF_KILLED_SAVES_SEED replays a run's kill moments (they are
// drawn as fractions of a save's measured duration), QKF_KILLED_SAVES_KILLS
// sets the number of kills (at least 200 by default), QKF_KILLED_SAVES_SIDE
// the font's width and height.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "font_test_support.h"
#include "killed_save_font.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kTargetName[] = "font.qkf";
constexpr int kDefaultKills = 200;
constexpr int kDefaultSide = 160;
// Kills land from the moment the helper starts saving to this much past the
// measured save duration, so that some saves finish before their kill.
constexpr double kKillWindow = 1.2;
constexpr int kReadyTimeoutMs = 30000;

long environment_number(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// The file a save of `variant` writes, as the format lays it out. Built and
// read without per-byte helpers: a sanitizer build would otherwise spend
// minutes on the hundreds of megabytes this test compares.
Bytes expected_file(int side, int variant) {
    Bytes bytes = qkf_header(kQkfMagic, side, side, killed_save_transparent(variant));
    std::size_t at = bytes.size();
    bytes.resize(at + std::size_t{4} * kStoredGlyphs * static_cast<std::size_t>(side) *
                          static_cast<std::size_t>(side));
    for (int c = 0; c < kStoredGlyphs; ++c) {
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) {
                const auto value = static_cast<std::uint32_t>(killed_save_value(c, x, y, variant));
                for (int shift = 0; shift < 32; shift += 8) {
                    bytes[at++] = static_cast<unsigned char>(value >> shift);
                }
            }
        }
    }
    return bytes;
}

Bytes read_whole_file(const std::string& path) {
    Bytes bytes;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return bytes;
    }
    struct stat info {};
    if (fstat(descriptor, &info) == 0) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
    }
    close(descriptor);
    return bytes;
}

// A running helper that has built its font and begun to save it.
struct SavingProcess {
    pid_t pid = -1;
    int output = -1;
};

class QkfKilledSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ = std::make_unique<testsupport::ScratchFolder>("killed_saves_",
                                                                fs::current_path().string());
        ASSERT_TRUE(scratch_->made());
        folder_ = scratch_->path();
        target_ = (folder_ / kTargetName).string();
        side_ = static_cast<int>(environment_number("QKF_KILLED_SAVES_SIDE", kDefaultSide));
        ASSERT_TRUE(side_ > 0 && side_ <= kMaxFontSide) << side_;
    }

    void TearDown() override { scratch_.reset(); }

    // Starts the helper saving `variant` and returns once it is about to save.
    SavingProcess start_save(int variant) {
        SavingProcess process;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "no pipe";
            return process;
        }
        const std::string side = std::to_string(side_);
        const std::string which = std::to_string(variant);
        process.pid = fork();
        if (process.pid == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            execl(QKF_KILLED_SAVE_HELPER, QKF_KILLED_SAVE_HELPER, target_.c_str(), side.c_str(),
                  which.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        process.output = pipeEnds[0];
        pollfd ready{process.output, POLLIN, 0};
        char byte = 0;
        if (process.pid < 0 || poll(&ready, 1, kReadyTimeoutMs) != 1 ||
            read(process.output, &byte, 1) != 1) {
            ADD_FAILURE() << "the save helper did not start";
        }
        return process;
    }

    // Waits for the helper to end; its exit code, or -signal when killed.
    static int finish(SavingProcess* process) {
        int status = 0;
        waitpid(process->pid, &status, 0);
        close(process->output);
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

    std::vector<std::string> temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename() != kTargetName) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // How long one whole save takes here, from its start to the helper's end.
    Clock::duration measure_save(int variant) {
        Clock::duration slowest{};
        for (int run = 0; run < 3; ++run) {
            SavingProcess process = start_save(variant);
            const Clock::time_point start = Clock::now();
            EXPECT_EQ(finish(&process), 0);
            slowest = std::max(slowest, Clock::now() - start);
        }
        return slowest;
    }

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    std::string target_;
    int side_ = 0;
};

TEST_F(QkfKilledSaveTest, EveryKillLeavesTheOldOrTheNewFontAndOneTemporaryAtMost) {
    const long kills = environment_number("QKF_KILLED_SAVES_KILLS", kDefaultKills);
    const auto seed = static_cast<std::uint64_t>(
        environment_number("QKF_KILLED_SAVES_SEED", static_cast<long>(std::random_device{}())));
    std::cout << "killed saves: seed " << seed << " (QKF_KILLED_SAVES_SEED=" << seed
              << " replays it), " << kills << " kills, fonts of " << side_ << " x " << side_
              << std::endl;
    const Bytes variants[2] = {expected_file(side_, 0), expected_file(side_, 1)};

    const Clock::duration saveTime = measure_save(0);
    ASSERT_TRUE(read_whole_file(target_) == variants[0]);
    std::cout << "one save takes "
              << std::chrono::duration_cast<std::chrono::milliseconds>(saveTime).count() << " ms"
              << std::endl;

    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> moment(0.0, kKillWindow);
    int current = 0;
    int keptOld = 0;
    int leftTemporary = 0;
    for (long kill = 0; kill < kills; ++kill) {
        const auto delay = std::chrono::duration_cast<Clock::duration>(saveTime * moment(random));
        SavingProcess process = start_save(1 - current);
        std::this_thread::sleep_for(delay);
        ::kill(process.pid, SIGKILL);
        const int outcome = finish(&process);
        ASSERT_TRUE(outcome == -SIGKILL || outcome == 0)
            << "kill " << kill << ": the save failed with " << outcome << "; seed " << seed;

        const Bytes contents = read_whole_file(target_);
        if (contents == variants[current]) {
            ++keptOld;
        } else if (contents == variants[1 - current]) {
            current = 1 - current;
        } else {
            FAIL() << "kill " << kill << " after " << delay.count()
                   << " ns left a file that is neither font (" << contents.size()
                   << " bytes); seed " << seed;
        }
        const std::vector<std::string> left = temporaries();
        ASSERT_LE(left.size(), 1u)
            << "kill " << kill << " left " << left.size() << " temporaries, the first "
            << left.front() << "; seed " << seed;
        leftTemporary += left.empty() ? 0 : 1;
    }
    std::cout << "kills that kept the old font: " << keptOld
              << ", that left a temporary: " << leftTemporary << std::endl;
    // Kills that all came too late would prove nothing.
    EXPECT_GT(keptOld, 0) << "seed " << seed;
    EXPECT_GT(leftTemporary, 0) << "seed " << seed;

    // A save that runs to its end removes what the last killed one left.
    SavingProcess last = start_save(1 - current);
    EXPECT_EQ(finish(&last), 0);
    EXPECT_TRUE(read_whole_file(target_) == variants[1 - current]);
    EXPECT_TRUE(temporaries().empty());
}

// A live save's temporary is locked, so a save of the same file in another
// process leaves it alone, and both saves succeed.
TEST_F(QkfKilledSaveTest, SaveInAnotherProcessKeepsItsTemporary) {
    OwnedFont small;
    init_font(&small.font, 2, 1, 0);
    fill_pattern(&small.font);
    constexpr int kAttempts = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        SavingProcess process = start_save(1);
        // Stopped as soon as its temporary shows, while it writes or flushes it.
        std::vector<std::string> seen;
        while (seen.empty() && waitpid(process.pid, nullptr, WNOHANG) == 0) {
            seen = temporaries();
        }
        kill(process.pid, SIGSTOP);
        const std::string temporary = seen.empty() ? std::string() : (folder_ / seen[0]).string();
        const int probe = seen.empty() ? -1 : open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        const bool held = probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) != 0;
        if (probe >= 0) {
            close(probe);
        }
        if (!held) {
            // Done already, or caught between creating its file and locking it.
            kill(process.pid, SIGCONT);
            finish(&process);
            continue;
        }
        ASSERT_TRUE(write_font(&small.font, target_.c_str()));
        EXPECT_TRUE(fs::exists(temporary)) << "another save removed a live save's temporary";
        kill(process.pid, SIGCONT);
        EXPECT_EQ(finish(&process), 0) << "the stopped save failed";
        EXPECT_TRUE(read_whole_file(target_) == expected_file(side_, 1));
        EXPECT_TRUE(temporaries().empty());
        return;
    }
    FAIL() << "no save was caught with its temporary locked in " << kAttempts << " attempts";
}

}  // namespace
