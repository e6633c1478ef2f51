// Input files are checked by type before they are opened, and opened without
// blocking, so neither a named pipe nor one swapped in after the check can hang qkf.
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qkf {

InputFile::~InputFile() {
    if (file_ != nullptr)
        std::fclose(file_);
}

bool InputFile::open(const std::string& path, std::string* error) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        *error = "cannot read " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = quoted(path) + " is not a regular file";
        return false;
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        *error = "cannot read " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    // The path may have been replaced between the two looks.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        *error = quoted(path) + " is not a regular file";
        return false;
    }
    file_ = fdopen(descriptor, "rb");
    if (file_ == nullptr) {
        *error = "cannot read " + quoted(path) + ": " + std::strerror(errno);
        close(descriptor);
        return false;
    }
    size_ = static_cast<long long>(info.st_size);
    return true;
}

bool read_whole_file(const std::string& path, std::string* bytes, std::string* error) {
    InputFile file;
    if (!file.open(path, error))
        return false;
    bytes->clear();
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes->append(buffer, got);
    if (std::ferror(file.get())) {
        *error = "cannot read " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace qkf
