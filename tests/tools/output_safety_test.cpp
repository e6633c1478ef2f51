// Every program that writes a file goes through the font core's one writer, so
// each must keep the same promises: a table of the writers (write_font through a
// small program, and qkf convert, import, export, render and the C header
// export, which writes its file part by part) against the cases that cost
// users their files elsewhere: a full disk under a file written in place or
// part way through a replacement, hard links, read-only files, another user's file, another user's link
// in a shared sticky folder, a dangling link, a named pipe, the longest legal
// name, and kill -9 part way. The cases that need a second user run as root and
// hand the save to nobody; a full disk is a small memory file system mounted
// here, which needs root too.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "run_qkf.h"
#include "small_disk.h"

namespace tooltest {
namespace {

namespace fs = std::filesystem;

constexpr int kNobodyUser = 65534;
// Sides of the input font: big enough for a kill to land inside a save.
constexpr int kInputSide = 80;
constexpr int kKillsPerWriter = 12;

struct Writer {
    const char* name;
    const char* extension;
    bool saysWhy;  // writes the reason of a failure on standard error
    // The command that writes `out`, reading its inputs from `folder`.
    std::vector<std::string> (*command)(const std::string& folder, const std::string& out);
};

std::vector<std::string> save_font_command(const std::string&, const std::string& out) {
    return {QKF_SAVE_FONT_PROGRAM, out, std::to_string(kInputSide), "1"};
}
std::vector<std::string> convert_command(const std::string&, const std::string& out) {
    return {QKF_BINARY, "convert", QKF_TEST_FONT_FILE, "--width", "60",
            "--height", "70",      "--size",           "40",      "-o",
            out};
}
std::vector<std::string> import_command(const std::string& folder, const std::string& out) {
    return {QKF_BINARY, "import", folder + "/input.png", "-o", out};
}
std::vector<std::string> export_command(const std::string& folder, const std::string& out) {
    return {QKF_BINARY, "export", folder + "/input.qkf", "--format", "png", "-o", out};
}
// The C header goes to its file as it is made, a part at a time.
std::vector<std::string> c_header_command(const std::string& folder, const std::string& out) {
    return {QKF_BINARY, "export", folder + "/input.qkf", "--format", "c", "--name", "font", "-o",
            out};
}
std::vector<std::string> render_command(const std::string& folder, const std::string& out) {
    return {QKF_BINARY, "render", folder + "/input.qkf", std::string(40, 'W'), "-o", out};
}

const Writer kWriters[] = {
    // The font core reports no reason: its program exits with 1 alone.
    {"write_font", ".qkf", false, save_font_command}, {"convert", ".qkf", true, convert_command},
    {"import", ".qkf", true, import_command},         {"export", ".png", true, export_command},
    {"render", ".png", true, render_command},         {"export_c_header", ".h", true, c_header_command},
};

bool is_root() {
    return geteuid() == 0;
}

struct Finished {
    int exitCode = -1;
    int signal = 0;
    std::string err;
};

// Runs `args`, as nobody when `asNobody`; ends it with SIGKILL after `killAfter`
// when that is not zero.
Finished run_command(const std::vector<std::string>& args, bool asNobody,
                     std::chrono::microseconds killAfter = {}) {
    std::vector<std::string> command = args;
    if (asNobody) {
        command.insert(command.begin(),
                       {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    testsupport::ProcessOptions options;
    options.timeout = std::chrono::seconds(kRunSeconds);
    if (killAfter.count() == 0) {
        const testsupport::ProcessResult result = testsupport::run_process(command, options);
        return Finished{result.exitCode, result.signal, result.err};
    }
    // Killed at a moment of the test's choosing: forked here, without the helper.
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& arg : command) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::this_thread::sleep_for(killAfter);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return Finished{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                    WIFSIGNALED(status) ? WTERMSIG(status) : 0, ""};
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A font of colours that no compression shrinks, so that every output is
// larger than the few free blocks of the full-disk case.
void write_noise_font(const std::string& path) {
    constexpr int kSide = 40;
    std::vector<unsigned char> bytes;
    std::mt19937 random(7);
    const auto put = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    };
    for (const std::uint32_t field :
         {0xFFFFFF9Cu, std::uint32_t{kSide}, std::uint32_t{kSide}, 0u}) {
        put(field);
    }
    for (int value = 0; value < 127 * kSide * kSide; ++value) {
        put(static_cast<std::uint32_t>(random()) & 0xFFFFFFu);
    }
    write_bytes(path, bytes);
}

const std::vector<unsigned char> kOldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e', '\n'};

class OutputSafetyTest : public ScratchFolder, public ::testing::WithParamInterface<Writer> {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        // Everyone may read the inputs and run in here: some cases save as nobody.
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        write_noise_font(path("input.qkf"));
        const Finished sheet =
            run_command({QKF_BINARY, "export", path("input.qkf"), "-o", path("input.png")}, false);
        ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
        // The folder the outputs go to, apart from the inputs.
        out_folder_ = path("out");
        ASSERT_EQ(mkdir(out_folder_.c_str(), 0755), 0);
    }

    std::string out_path(const std::string& stem = "out") const {
        return out_folder_ + "/" + stem + GetParam().extension;
    }
    std::vector<std::string> command(const std::string& out) const {
        return GetParam().command(folder_, out);
    }
    // What the writer writes when nothing is in its way.
    std::vector<unsigned char> fresh_output() {
        const std::string clean = path("clean") + GetParam().extension;
        const Finished run = run_command(command(clean), false);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<unsigned char> bytes = read_bytes(clean);
        fs::remove(clean);
        return bytes;
    }
    // The one-line reason, from the writers that give one.
    void expect_reason(const Finished& run, const std::string& reason) const {
        EXPECT_EQ(run.exitCode, 1);
        if (GetParam().saysWhy) {
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
    void skip_unless_root_and_nobody() {
        if (!is_root() || getpwnam("nobody") == nullptr) {
            GTEST_SKIP() << "needs root to make another user's files, and the user nobody";
        }
    }

    std::string out_folder_;
};

TEST_P(OutputSafetyTest, HardLinkedFileIsRewrittenUnderAllItsNames) {
    const std::string out = out_path();
    write_bytes(out, kOldBytes);
    const std::string other = out_folder_ + "/second name";
    ASSERT_EQ(link(out.c_str(), other.c_str()), 0);
    const Finished run = run_command(command(out), false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(read_bytes(out), fresh_output());
    EXPECT_EQ(read_bytes(other), read_bytes(out));
    EXPECT_EQ(fs::hard_link_count(out), 2u);
}

TEST_P(OutputSafetyTest, ReadOnlyFileOfTheUserIsLeftAlone) {
    skip_unless_root_and_nobody();
    ASSERT_EQ(chown(out_folder_.c_str(), kNobodyUser, kNobodyUser), 0);
    const std::string out = out_path();
    write_bytes(out, kOldBytes);
    ASSERT_EQ(chown(out.c_str(), kNobodyUser, kNobodyUser), 0);
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    const Finished run = run_command(command(out), true);
    expect_reason(run, "Permission denied");
    EXPECT_EQ(read_bytes(out), kOldBytes);
    EXPECT_EQ(names_in(out_folder_), std::vector<std::string>{fs::path(out).filename()});
}

TEST_P(OutputSafetyTest, AnotherUsersWritableFileStaysTheirs) {
    skip_unless_root_and_nobody();
    ASSERT_EQ(chown(out_folder_.c_str(), kNobodyUser, kNobodyUser), 0);
    const std::string out = out_path();
    write_bytes(out, kOldBytes);
    ASSERT_EQ(chmod(out.c_str(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const Finished run = run_command(command(out), true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct stat after {};
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(read_bytes(out), fresh_output());
}

TEST_P(OutputSafetyTest, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
    skip_unless_root_and_nobody();
    const std::string shared = path("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string victim = path("only root may write this");
    write_bytes(victim, kOldBytes);
    const std::string out = shared + "/out" + GetParam().extension;
    ASSERT_EQ(symlink(victim.c_str(), out.c_str()), 0);
    ASSERT_EQ(lchown(out.c_str(), kNobodyUser, kNobodyUser), 0);

    const Finished run = run_command(command(out), false);
    expect_reason(run, "it is a symbolic link another user made in a shared folder");
    EXPECT_EQ(read_bytes(victim), kOldBytes);
    EXPECT_TRUE(fs::is_symlink(out));
    EXPECT_EQ(names_in(shared), std::vector<std::string>{fs::path(out).filename()});

    // The rule is the system's: the user's own link, or one of the folder's
    // owner, is followed.
    ASSERT_EQ(lchown(out.c_str(), 0, 0), 0);
    const Finished own = run_command(command(out), false);
    EXPECT_EQ(own.exitCode, 0) << own.err;
    EXPECT_EQ(read_bytes(victim), fresh_output());
}

TEST_P(OutputSafetyTest, DanglingLinkMakesNoFile) {
    const std::string out = out_path();
    ASSERT_EQ(symlink("elsewhere", out.c_str()), 0);
    const Finished run = run_command(command(out), false);
    expect_reason(run, "it is a symbolic link to a file that does not exist");
    EXPECT_EQ(names_in(out_folder_), std::vector<std::string>{fs::path(out).filename()});
}

TEST_P(OutputSafetyTest, NamedPipeIsRefusedWithoutWaiting) {
    const std::string out = out_path();
    ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
    const Finished run = run_command(command(out), false);
    expect_reason(run, "it is not a regular file");
    EXPECT_TRUE(fs::is_fifo(out));
    EXPECT_EQ(names_in(out_folder_), std::vector<std::string>{fs::path(out).filename()});
}

TEST_P(OutputSafetyTest, LongestLegalNameIsWritten) {
    const std::string extension = GetParam().extension;
    const std::string name = std::string(255 - extension.size(), 'n') + extension;
    const std::string out = out_folder_ + "/" + name;
    write_bytes(out, kOldBytes);
    const Finished run = run_command(command(out), false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(read_bytes(out), fresh_output());
    EXPECT_EQ(names_in(out_folder_), std::vector<std::string>{name});
}

// A memory file system with no room left: the file has a second name, so it is
// written in place, and the new contents do not fit.
TEST_P(OutputSafetyTest, FullDiskKeepsAFileWrittenInPlace) {
    const std::string disk = path("disk");
    const testsupport::SmallDisk small(disk, 256 * 1024);
    if (!small.mounted()) {
        GTEST_SKIP() << small.reason();
    }
    const std::string out = disk + "/out" + GetParam().extension;
    write_bytes(out, kOldBytes);
    ASSERT_EQ(link(out.c_str(), (disk + "/second").c_str()), 0);
    small.fill();
    const Finished run = run_command(command(out), false);
    expect_reason(run, "No space left on device");
    EXPECT_EQ(read_bytes(out), kOldBytes);
    EXPECT_EQ(names_in(disk),
              (std::vector<std::string>{"filler", fs::path(out).filename(), "second"}));
}

// A disk with room for half the new file: the save runs out of room part way
// (the C header after its first whole part has gone to the file), and the old
// file, replaced through a temporary, is left as it was.
TEST_P(OutputSafetyTest, DiskFullPartWayKeepsTheOldFile) {
    const std::size_t half = fresh_output().size() / 2;
    const std::string disk = path("disk");
    const testsupport::SmallDisk small(disk, (half / 4096 + 2) * 4096);
    if (!small.mounted()) {
        GTEST_SKIP() << small.reason();
    }
    const std::string out = disk + "/out" + GetParam().extension;
    write_bytes(out, kOldBytes);
    const Finished run = run_command(command(out), false);
    expect_reason(run, "No space left on device");
    EXPECT_EQ(read_bytes(out), kOldBytes);
    EXPECT_EQ(names_in(disk), std::vector<std::string>{fs::path(out).filename()});
}

// Killed at random moments: the file is always the whole old or the whole new
// one, at most one temporary is ever left, and a save that ends removes it.
TEST_P(OutputSafetyTest, KilledAnywhereLeavesTheOldOrTheNewFileAndOneTemporaryAtMost) {
    const std::vector<unsigned char> fresh = fresh_output();
    const std::string out = out_path();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run_command(command(out), false).exitCode, 0);
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const auto seed = static_cast<std::uint32_t>(std::random_device{}());
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(0, duration.count());
    int keptOld = 0;
    for (int kill = 0; kill < kKillsPerWriter; ++kill) {
        write_bytes(out, kOldBytes);
        run_command(command(out), false, std::chrono::microseconds(moment(random)));
        const std::vector<unsigned char> left = read_bytes(out);
        ASSERT_TRUE(left == kOldBytes || left == fresh)
            << "kill " << kill << " left " << left.size() << " bytes; seed " << seed;
        keptOld += left == kOldBytes ? 1 : 0;
        EXPECT_LE(names_in(out_folder_).size(), 2u) << "kill " << kill << "; seed " << seed;
    }
    EXPECT_GT(keptOld, 0) << "no kill landed before the file was replaced; seed " << seed;
    ASSERT_EQ(run_command(command(out), false).exitCode, 0);
    EXPECT_EQ(read_bytes(out), fresh);
    EXPECT_EQ(names_in(out_folder_), std::vector<std::string>{fs::path(out).filename()});
}

std::string writer_name(const ::testing::TestParamInfo<Writer>& writer) {
    return writer.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, OutputSafetyTest, ::testing::ValuesIn(kWriters), writer_name);

}  // namespace
}  // namespace tooltest
