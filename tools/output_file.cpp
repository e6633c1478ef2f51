// Atomic output for qkf: temporary file beside the target, flushed to disk,
// then renamed over it. A pipe or device named as output is written directly.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "input_file.h"

namespace qkf {
namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string cannot_write(const std::string& path, int error) {
    return "cannot write " + quoted(path) + ": " + std::strerror(error);
}

// The reason write_font did not give: the usual causes, looked up afterwards.
int probable_write_error(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return EISDIR;
    const std::string folder = folder_of(path);
    if (stat(folder.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if (access(folder.c_str(), W_OK) != 0)
        return errno;
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
        return errno;
    return EIO;
}

bool write_all(int descriptor, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// One output on its way: written to `temporary`, or straight to `target` when
// that is a pipe or device (which has no old contents to protect).
struct PendingOutput {
    std::string target;
    std::string temporary;
};

bool write_pending(const OutputBytes& output, PendingOutput* pending, std::string* error) {
    const std::string& path = output.first;
    pending->target = path;
    struct stat info {};
    // A symbolic link stays a link: its file is the one replaced.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr)
            pending->target = resolved;
    }
    const bool exists = stat(pending->target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        *error = cannot_write(path, EISDIR);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        const int descriptor = open(pending->target.c_str(), O_WRONLY | O_CLOEXEC);
        const bool ok = descriptor >= 0 && write_all(descriptor, output.second);
        const int reason = errno;
        if (descriptor >= 0)
            close(descriptor);
        if (!ok)
            *error = cannot_write(path, reason);
        return ok;
    }
    std::string name = pending->target + ".XXXXXX";
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
        *error = cannot_write(path, errno);
        return false;
    }
    pending->temporary = name;
    const mode_t mode = exists ? (info.st_mode & 07777) : new_file_mode();
    bool ok = fchmod(descriptor, mode) == 0 && write_all(descriptor, output.second) &&
              fsync(descriptor) == 0;
    int reason = errno;
    if (close(descriptor) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (!ok)
        *error = cannot_write(path, reason);
    return ok;
}

}  // namespace

bool write_qkf(qkFont* font, const std::string& path, std::string* error) {
    errno = 0;
    if (write_font(font, path.c_str()))
        return true;
    const int reason = errno != 0 ? errno : probable_write_error(path);
    *error = cannot_write(path, reason);
    return false;
}

bool write_outputs(const std::vector<OutputBytes>& outputs, std::string* error) {
    std::vector<PendingOutput> pending(outputs.size());
    bool ok = true;
    for (std::size_t i = 0; ok && i < outputs.size(); ++i)
        ok = write_pending(outputs[i], &pending[i], error);
    for (std::size_t i = 0; ok && i < outputs.size(); ++i) {
        if (!pending[i].temporary.empty()) {
            if (rename(pending[i].temporary.c_str(), pending[i].target.c_str()) != 0) {
                *error = cannot_write(outputs[i].first, errno);
                ok = false;
            } else {
                pending[i].temporary.clear();
            }
        }
    }
    for (const PendingOutput& output : pending) {
        if (!output.temporary.empty())
            unlink(output.temporary.c_str());
    }
    return ok;
}

}  // namespace qkf
