// Runs the built qkf binary with given arguments and captures what it says, and
// keeps a scratch folder for the files the tests make.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tooltest {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

inline std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

inline std::vector<unsigned char> read_bytes(const std::string& path) {
    const std::string text = read_text(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

inline bool file_exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

inline void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Longest a single qkf run may take, sanitizer builds included.
constexpr int kRunSeconds = 120;

class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qkf_tool_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf " + shell_quoted(folder_);
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // Runs qkf in `workingFolder` (the scratch folder when empty).
    Outcome run(const std::vector<std::string>& args, const std::string& workingFolder = "") const {
        // A sanitizer build lists the leak suppressions it used on stderr at exit;
        // that report is not the tool's output.
        std::string command =
            "cd " + shell_quoted(workingFolder.empty() ? folder_ : workingFolder) +
            " && LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" ";
        // A hang fails the test (exit 124) instead of stopping the suite.
        command += "timeout -k 5 " + std::to_string(kRunSeconds) + " " + shell_quoted(QKF_BINARY);
        for (const std::string& arg : args)
            command += " " + shell_quoted(arg);
        command += " >" + shell_quoted(path(".out")) + " 2>" + shell_quoted(path(".err"));
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = read_text(path(".out"));
        outcome.err = read_text(path(".err"));
        return outcome;
    }

    std::string folder_;
};

}  // namespace tooltest
