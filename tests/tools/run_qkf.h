// Runs the built qkf binary with given arguments and captures what it says, and
// keeps a scratch folder for the files the tests make.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_process.h"
#include "scratch_folder.h"

namespace tooltest {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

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

inline std::vector<unsigned char> bytes_of(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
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
    void SetUp() override { ASSERT_TRUE(scratch_.made()); }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // Runs qkf in `workingFolder` (the scratch folder when empty), with `input`
    // on its standard input.
    Outcome run(const std::vector<std::string>& args, const std::string& workingFolder = "",
                const std::string& input = "") const {
        testsupport::ProcessOptions options;
        options.input = input;
        options.workingFolder = workingFolder.empty() ? folder_ : workingFolder;
        options.timeout = std::chrono::seconds(kRunSeconds);
        // A sanitizer build lists the leak suppressions it used on stderr at exit;
        // that report is not the tool's output.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        options.environment = {
            {"LSAN_OPTIONS",
             (lsan != nullptr && lsan[0] != '\0' ? std::string(lsan) + ":" : std::string()) +
                 "print_suppressions=0"}};
        std::vector<std::string> command{QKF_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        const testsupport::ProcessResult result = testsupport::run_process(command, options);
        // A hang or a crash fails the test as an exit code no run of qkf gives.
        return Outcome{result.exitCode, result.out, result.err};
    }

    testsupport::ScratchFolder scratch_{"qkf_tool_"};
    std::string folder_ = scratch_.path();
};

}  // namespace tooltest
