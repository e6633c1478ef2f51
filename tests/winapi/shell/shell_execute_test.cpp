// ShellExecuteA with a fake xdg-open first on PATH that records the arguments it got:
// the address or document arrives as exactly one argument, nothing reads it as shell
// text, no child is left behind, and without an opener nothing happens.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <gtest/gtest.h>
#include <shellapi.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "registry_sandbox.h"

namespace {

using qkwintest::Sandbox;

// Waits for the fake opener's record: its arguments, each ended by a zero byte.
bool wait_for_record(const std::string& path, std::vector<std::string>* arguments) {
    // Polls up to 500 times, 10 ms apart, so it gives up and returns false after about five
    // seconds.
    for (int attempt = 0; attempt < 500; ++attempt) {
        // The fake opener writes to a .tmp file and then renames it, so once the record exists it
        // is already complete and never read half written.
        if (qkwintest::file_exists(path)) {
            const std::string record = qkwintest::read_text(path);
            arguments->clear();
            std::size_t start = 0;
            // Splits at each zero byte; printf ends every argument with one, so for example
            // "a\0b\0" gives {"a", "b"}.
            for (std::size_t end; (end = record.find('\0', start)) != std::string::npos;
                 start = end + 1) {
                arguments->push_back(record.substr(start, end - start));
            }
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Puts an xdg-open script in the sandbox's bin folder, first on PATH, so ShellExecuteA reaches it
// in place of any real opener.
class FakeOpener {
  public:
    explicit FakeOpener(Sandbox& sandbox)
        : bin_(sandbox.path() + "/bin"), record_(sandbox.path() + "/opened") {
        mkdir(bin_.c_str(), 0755);
        const std::string script = bin_ + "/xdg-open";
        // printf repeats '%s\0' once per word of "$@", so each argument keeps its spaces, quotes
        // and semicolons and ends in its own zero byte.
        qkwintest::write_text(script,
                              "#!/bin/sh\n"
                              "printf '%s\\0' \"$@\" > '" +
                                  record_ +
                                  ".tmp'\n"
                                  "mv '" +
                                  record_ + ".tmp' '" + record_ + "'\n");
        chmod(script.c_str(), 0755);
        // /usr/bin and /bin stay on PATH after bin so the script can still run mv.
        sandbox.remember("PATH", bin_ + ":/usr/bin:/bin");
    }
    const std::string& record() const { return record_; }

  private:
    std::string bin_;
    std::string record_;
};

// ShellExecuteA returns its status in an HINSTANCE; values above 32 mean success, smaller ones are
// SE_ERR codes.
INT_PTR code_of(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result);
}

// waitpid(-1, WNOHANG) fails with ECHILD only when the process has no children at all, so an
// unreaped opener, running or finished, fails this check.
void expect_no_child_left() {
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ShellOpen, AnAddressReachesTheOpenerAsOneArgumentUntouched) {
    Sandbox sandbox;
    FakeOpener opener(sandbox);
    // The $(touch) and backquoted touch in the second address would create this file if anything
    // ran the address as shell text.
    const std::string trap = sandbox.path() + "/trap";
    const std::string addresses[] = {
        "https://example.org/qkfont",
        "http://example.org/a b;c&d|e$(touch " + trap + ")`touch " + trap + "`'\"><*?#~\\",
        "mailto:someone@example.org?subject=hi there&body=a;b",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // Clears the record left by the previous address so the wait sees only this call's record.
        unlink(opener.record().c_str());
        EXPECT_GT(
            code_of(ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOW)),
            32);
        std::vector<std::string> arguments;
        ASSERT_TRUE(wait_for_record(opener.record(), &arguments));
        EXPECT_EQ(arguments, std::vector<std::string>{address});
        expect_no_child_left();
    }
    EXPECT_FALSE(qkwintest::file_exists(trap));
}

TEST(ShellOpen, ADocumentIsPassedByItsFullPath) {
    Sandbox sandbox;
    FakeOpener opener(sandbox);
    qkwintest::write_text(sandbox.path() + "/-notes.txt", "x");
    // A relative name is taken from the given folder, and cannot pass for an option.
    EXPECT_GT(code_of(ShellExecuteA(nullptr, nullptr, "-notes.txt", nullptr, sandbox.path().c_str(),
                                    SW_SHOW)),
              32);
    std::vector<std::string> arguments;
    ASSERT_TRUE(wait_for_record(opener.record(), &arguments));
    // The opener gets the folder joined with the name, so the argument begins with '/' rather than
    // '-'.
    EXPECT_EQ(arguments, std::vector<std::string>{sandbox.path() + "/-notes.txt"});
    expect_no_child_left();
}

TEST(ShellOpen, FailuresStartNothingAndReturnSmallCodes) {
    Sandbox sandbox;
    FakeOpener opener(sandbox);
    // A missing file gives SE_ERR_FNF, the "print" verb on an address gives SE_ERR_NOASSOC, and an
    // empty name gives SE_ERR_FNF.
    EXPECT_EQ(code_of(ShellExecuteA(nullptr, "open", (sandbox.path() + "/absent").c_str(), nullptr,
                                    nullptr, SW_SHOW)),
              SE_ERR_FNF);
    EXPECT_EQ(
        code_of(ShellExecuteA(nullptr, "print", "https://example.org", nullptr, nullptr, SW_SHOW)),
        SE_ERR_NOASSOC);
    EXPECT_EQ(code_of(ShellExecuteA(nullptr, "open", "", nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);

    // No opener on PATH: nothing happens.
    const std::string empty = sandbox.path() + "/empty";
    mkdir(empty.c_str(), 0755);
    // PATH now names only an empty folder, so no xdg-open can be found.
    sandbox.remember("PATH", empty);
    EXPECT_EQ(
        code_of(ShellExecuteA(nullptr, "open", "https://example.org", nullptr, nullptr, SW_SHOW)),
        SE_ERR_NOASSOC);
    // Gives any opener started by mistake time to write its record before the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(qkwintest::file_exists(opener.record()));
    expect_no_child_left();
}

}  // namespace
