// Mounting and filling a memory file system for the full-disk tests.
#include "small_disk.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace testsupport {

SmallDisk::SmallDisk(const std::string& path, std::size_t bytes) : path_(path) {
    // Only root may mount a tmpfs, and reason_ lets the test skip with a message.
    if (geteuid() != 0) {
        reason_ = "mounting a small file system to fill needs root";
        return;
    }
    // EEXIST is accepted, so a folder that is already there can be mounted on.
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        reason_ = "cannot make " + path + ": " + std::strerror(errno);
        return;
    }
    const std::string size = "size=" + std::to_string(bytes);
    // tmpfs takes its size in bytes, so 256 * 1024 gives "size=262144".
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, size.c_str()) == 0;
    if (!mounted_) {
        reason_ = std::string("cannot mount a memory file system here: ") + std::strerror(errno);
    }
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        // Only a successful mount is undone, so a failed constructor unmounts nothing.
        umount(path_.c_str());
    }
}

void SmallDisk::fill(const std::string& name) const {
    std::ofstream filler(path_ + "/" + name, std::ios::binary);
    const std::string block(4096, 'f');
    // Whole 4096-byte blocks are written until one write fails, which on this disk means it is
    // full.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}

}  // namespace testsupport
