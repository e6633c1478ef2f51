// A temporary folder for tests that write the registry store or the desktop's data
// folders: the layer's locations are pointed into it while the test runs and put
// back afterwards, and the folder is removed with everything in it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace qkwintest {

class Sandbox {
  public:
    Sandbox() {
        path_ = scratch_.path();
        remember("QKWIN_REGISTRY_FILE", registry_file());
        remember("QKWIN_DATA_HOME", data_home());
    }
    ~Sandbox() {
        for (auto savedIt = saved_.rbegin(); savedIt != saved_.rend(); ++savedIt) {
            const Saved& saved = *savedIt;
            if (saved.had) {
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            } else {
                unsetenv(saved.name.c_str());
            }
        }
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& path() const { return path_; }
    std::string registry_file() const { return path_ + "/config/qkwin/registry.txt"; }
    std::string data_home() const { return path_ + "/data"; }

    // Sets an environment variable for the test's duration.
    void remember(const std::string& name, const std::string& value) {
        const char* old = getenv(name.c_str());
        saved_.push_back(Saved{name, old != nullptr ? old : "", old != nullptr});
        setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    struct Saved {
        std::string name;
        std::string value;
        bool had = false;
    };
    testsupport::ScratchFolder scratch_{"qkwin_reg_"};
    std::string path_;
    std::vector<Saved> saved_;
};

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool file_exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace qkwintest
