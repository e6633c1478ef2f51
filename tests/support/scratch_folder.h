// A folder of its own for each test run, removed with everything in it at the end.
// Tests that make files use one so two runs on one machine never share a path.
#pragma once

#include <string>

namespace testsupport {

// Set to keep every scratch folder after the test for a look at what it left.
constexpr char kKeepScratchVariable[] = "QKF_KEEP_SCRATCH";

class ScratchFolder {
  public:
    // Makes "<TMPDIR or /tmp>/<prefix>XXXXXX"; path() is empty when that fails.
    explicit ScratchFolder(const std::string& prefix = "qkf_test_");
    // Makes "<parent>/<prefix>XXXXXX", for a test that needs a particular file system
    // (memory, or the one the build lives on).
    ScratchFolder(const std::string& prefix, const std::string& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    bool made() const { return !path_.empty(); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes `content` into the file `name` (relative to the folder); false on failure.
    bool write_file(const std::string& name, const std::string& content = "") const;
    // Makes the folder `name` and any missing folders above it; false on failure.
    bool make_folder(const std::string& name) const;

  private:
    std::string path_;
};

// Reads a whole file; empty when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace testsupport
