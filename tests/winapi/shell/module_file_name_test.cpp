// GetModuleFileNameA: the running program's path, cut to the buffer as the platform does,
// and still the path it was started from after an upgrade replaced the program file.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <string>

#include "probe_run.h"
#include "registry_sandbox.h"

namespace {

std::string program_path() {
    char buffer[4096];
    const ssize_t got = readlink("/proc/self/exe", buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
}

TEST(ModuleFileName, GivesTheProgramPathAndCutsItToTheBuffer) {
    const std::string expected = program_path();
    ASSERT_GT(expected.size(), 2u);
    const auto length = static_cast<DWORD>(expected.size());

    struct Case {
        DWORD size;
        DWORD result;
        std::string text;
        DWORD error;
    };
    const Case cases[] = {
        {MAX_PATH * 4, length, expected, ERROR_SUCCESS},
        {length + 1, length, expected, ERROR_SUCCESS},  // exactly fits with its zero
        {length, length, expected.substr(0, length - 1), ERROR_INSUFFICIENT_BUFFER},
        {2, 2, expected.substr(0, 1), ERROR_INSUFFICIENT_BUFFER},
        {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string buffer(c.size + 8, '#');
        SetLastError(12345);
        EXPECT_EQ(GetModuleFileNameA(nullptr, &buffer[0], c.size), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(std::string(buffer.c_str()), c.text);
        EXPECT_EQ(buffer[c.size], '#');  // nothing written past the buffer
    }
    char buffer[MAX_PATH * 4];
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, sizeof buffer), length);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    const HMODULE other = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x1234));
    EXPECT_EQ(GetModuleFileNameA(other, buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleFileName, IsThePathTheProgramWasStartedFromAfterItsFileWasReplaced) {
    qkwintest::Sandbox sandbox;
    struct Case {
        const char* mode;
        const char* name;
    };
    // The kernel names a program file that lost its name "<path> (deleted)"; a file
    // really called so keeps its whole name.
    const Case cases[] = {
        {"replace", "qkfont"},
        {"remove", "qkfont"},
        {"replace", "qk font (deleted)"},
        {"path", "qk font (deleted)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.name);
        const std::string program = sandbox.path() + "/" + c.name;
        ASSERT_TRUE(qkwintest::copy_probe(program));
        const qkwintest::ProbeRun run = qkwintest::run_program({program, c.mode});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, program);
        unlink(program.c_str());
    }
}

}  // namespace
