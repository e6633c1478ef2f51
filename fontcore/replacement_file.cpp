// Whole-file replacement for the font writer: a failed or interrupted save must
// never leave the previous font file truncated or half written, as long as the
// file can be replaced at all. Where it cannot be replaced without harm, it is
// rewritten in place, as careful editors do.
#include "replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "save_temporary.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qkf_internal {

namespace {

#ifdef _WIN32

int open_target(const std::string& target) {
    return _open(target.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
}

bool flush_to_disk(int descriptor) {
    return _commit(descriptor) == 0;
}
bool close_file(int descriptor) {
    return _close(descriptor) == 0;
}
void remove_file(const std::string& path) {
    _unlink(path.c_str());
}

bool replace_target(const std::string& temporary, const std::string& target) {
    return MoveFileExA(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

// Symbolic links followed before giving up, as the system itself does.
constexpr int kMaxLinkHops = 40;

// The file a path finally names once every symbolic link in its last part is
// followed; the file need not exist. Renaming onto this keeps the links intact.
bool resolve_links(const std::string& path, std::string* resolved) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *resolved = current;
            return true;
        }
        std::vector<char> link(static_cast<std::size_t>(info.st_size) + 1);
        const ssize_t length = readlink(current.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            return false;  // unreadable, or the link changed while being read
        }
        const std::string destination(link.data(), static_cast<std::size_t>(length));
        if (destination.empty()) {
            return false;
        }
        current = destination[0] == '/' ? destination : join(folder_of(current), destination);
    }
    return false;
}

mode_t new_file_mode() {
    // The mask can only be read by setting it; the program is single-threaded.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int open_target(const std::string& target) {
    return open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

bool flush_to_disk(int descriptor) {
    return fsync(descriptor) == 0;
}

// The temporary file could not be made because the folder does not let this
// user add files (or lies on a read-only file system).
bool folder_refused(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Gives the new file the old one's owner and group. Only a privileged user may
// give a file away; anyone may give it one of their own groups. False when the
// owner cannot be kept. The group is kept where the system allows it, and
// saving goes on where it does not.
bool keep_owner(int descriptor, const struct stat& old) {
    if (old.st_uid == geteuid() && old.st_gid == getegid()) {
        return true;
    }
    if (fchown(descriptor, old.st_uid, old.st_gid) == 0) {
        return true;
    }
    if (old.st_uid != geteuid()) {
        return false;
    }
    if (fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not one of this user's groups: the file takes the user's group.
    }
    return true;
}
bool close_file(int descriptor) {
    return close(descriptor) == 0;
}
void remove_file(const std::string& path) {
    unlink(path.c_str());
}

bool replace_target(const std::string& temporary, const std::string& target) {
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        return false;
    }
    // Makes the rename itself durable. Some file systems cannot sync a folder;
    // the new file is in place all the same, so that is not a failure.
    const std::string folder = folder_of(target);
    const int folderDescriptor =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        fsync(folderDescriptor);
        close(folderDescriptor);
    }
    return true;
}

#endif

}  // namespace

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::open_in_place() {
    mode_ = Mode::kInPlace;
    descriptor_ = open_target(target_);
    failed_ = descriptor_ < 0;
    return !failed_;
}

#ifdef _WIN32

bool ReplacementFile::begin(const char* path) {
    discard();
    target_ = path;
    mode_ = Mode::kReplace;
    const DWORD attributes = GetFileAttributesA(path);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    descriptor_ = create_save_temporary(target_, &temporary_, &lock_);
    if (descriptor_ < 0) {
        temporary_.clear();
        // A folder that takes no new files may still hold a writable file.
        return exists && (attributes & FILE_ATTRIBUTE_READONLY) == 0 && open_in_place();
    }
    return true;
}

#else

bool ReplacementFile::begin(const char* path) {
    discard();
    mode_ = Mode::kReplace;
    if (!resolve_links(path, &target_)) {
        return false;
    }
    struct stat old;
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        return false;
    }
    // A file the user may not write stays as it is, though the folder would
    // allow replacing it.
    if (exists && access(target_.c_str(), W_OK) != 0) {
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        // A device or a pipe has no contents to protect, and replacing its node
        // with a plain file would break it.
        mode_ = Mode::kDirect;
        descriptor_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        failed_ = descriptor_ < 0;
        return !failed_;
    }
    // Renaming a new file over one with other names would split them: the
    // other names would keep the old contents. All names must see the save.
    if (exists && old.st_nlink > 1) {
        return open_in_place();
    }
    // Before this save's own temporary exists, so that a save killed after
    // making it leaves that one alone beside the font.
    remove_stale_temporaries(target_);
    descriptor_ = create_save_temporary(target_, &temporary_, &lock_);
    if (descriptor_ < 0) {
        // The folder takes no new file, but the file itself is writable: it
        // can still be saved, in place, without the protection of a rename.
        if (exists && folder_refused(errno)) {
            return open_in_place();
        }
        failed_ = true;
        return false;
    }
    // The new file takes the old one's place, so it takes its owner and
    // permissions too; a new file gets what creating it directly would have given.
    if (exists && !keep_owner(descriptor_, old)) {
        // Someone else's file that this user may write: replacing it would make
        // it this user's, so it is written in place and stays theirs.
        discard();
        return open_in_place();
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : new_file_mode();
    failed_ = fchmod(descriptor_, mode) != 0;
    return !failed_;
}

#endif

bool ReplacementFile::write(const OutputPiece* pieces, std::size_t count) {
    if (!failed_ && descriptor_ >= 0 && !write_pieces(descriptor_, pieces, count)) {
        failed_ = true;
    }
    return !failed_ && descriptor_ >= 0;
}

bool ReplacementFile::commit() {
    if (failed_ || descriptor_ < 0) {
        discard();
        return false;
    }
    // A device or pipe has nothing to flush to a disk.
    bool ok = mode_ == Mode::kDirect || flush_to_disk(descriptor_);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    ok = close_file(descriptor) && ok;
    if (ok && mode_ == Mode::kReplace) {
        ok = replace_target(temporary_, target_);
    }
    if (ok) {
        temporary_.clear();
    }
    discard();
    return ok;
}

void ReplacementFile::discard() {
    if (descriptor_ >= 0) {
        close_file(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        remove_file(temporary_);
        temporary_.clear();
    }
    // Dropped only now: until the temporary has its final name or is gone,
    // another save must see it in use.
    if (lock_ >= 0) {
        close_file(lock_);
        lock_ = -1;
    }
    failed_ = false;
}

}  // namespace qkf_internal
