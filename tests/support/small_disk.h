// A small memory file system mounted for one test, to see what a full disk
// does to a save. Mounting needs root; a test checks mounted() and skips with
// reason() otherwise.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

class SmallDisk {
  public:
    // Makes the folder `path` and mounts `bytes` of memory there.
    SmallDisk(const std::string& path, std::size_t bytes);
    // Unmounts it, whatever the test left on it.
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted.
    const std::string& reason() const { return reason_; }
    // Takes every block still free with the file `name` on the disk.
    void fill(const std::string& name = "filler") const;

  private:
    std::string path_;
    std::string reason_;
    bool mounted_ = false;
};

}  // namespace testsupport
