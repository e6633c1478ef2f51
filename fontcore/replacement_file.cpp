// Whole-file replacement for every file the toolchain writes: a failed or
// interrupted save must never leave the previous file truncated or half
// written, as long as the file can be replaced at all. Where it cannot be
// replaced without harm, it is rewritten in place, as careful editors do, once
// the room for the new contents is reserved.
#include "replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "save_temporary.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qkf_internal {

namespace {

#ifdef _WIN32

int open_target(const std::string& target) {
    return _open(target.c_str(), _O_WRONLY | _O_BINARY);
}

// Grows the file to `size` before any old byte is overwritten, so that a full
// disk refuses the growth and leaves the old bytes; rewriting bytes the file
// already has takes no new room there. 0 or the reason.
int reserve_room(int descriptor, std::uint64_t size) {
    const __int64 old = _filelengthi64(descriptor);
    if (old < 0) {
        return errno;
    }
    if (size <= static_cast<std::uint64_t>(old)) {
        return 0;
    }
    return _chsize_s(descriptor, static_cast<__int64>(size));
}

bool cut_to(int descriptor, std::uint64_t size) {
    return _chsize_s(descriptor, static_cast<__int64>(size)) == 0;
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

// Whether the system's rule for shared folders lets this user follow `link`
// (with `info` from lstat): in a folder everyone may write to and where only
// owners may remove files (the sticky bit, as on /tmp), another user's link is
// followed only when the folder is theirs. Otherwise anyone could plant a link
// there and have the next save overwrite a file of their choosing.
bool link_may_be_followed(const std::string& link, const struct stat& info) {
    if (info.st_uid == geteuid()) {
        return true;
    }
    const std::string folder = folder_of(link);
    struct stat holder;
    if (stat(folder.empty() ? "." : folder.c_str(), &holder) != 0) {
        return false;
    }
    const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
    return !shared || info.st_uid == holder.st_uid;
}

// The file a path finally names once every symbolic link in its last part is
// followed; the file need not exist. Renaming onto this keeps the links intact.
// False with *refusal set for a link that must not be followed, or with errno.
bool resolve_links(const std::string& path, std::string* resolved, bool* followed,
                   qkf_saving::SaveRefusal* refusal) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *resolved = current;
            return true;
        }
        if (!link_may_be_followed(current, info)) {
            *refusal = qkf_saving::SaveRefusal::kForeignLink;
            return false;
        }
        std::vector<char> link(static_cast<std::size_t>(info.st_size) + 1);
        const ssize_t length = readlink(current.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            errno = length < 0 ? errno : EAGAIN;  // the link changed while being read
            return false;
        }
        const std::string destination(link.data(), static_cast<std::size_t>(length));
        if (destination.empty()) {
            errno = ENOENT;
            return false;
        }
        current = destination[0] == '/' ? destination : join(folder_of(current), destination);
        *followed = true;
    }
    errno = ELOOP;
    return false;
}

mode_t new_file_mode() {
    // The mask can only be read by setting it; the program is single-threaded.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int open_target(const std::string& target) {
    return open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

// Makes sure `size` bytes can be written from the start of the open file
// without running out of room, before any old byte is overwritten. The blocks
// are reserved without changing the file's size, so a refusal leaves the file
// exactly as it was. 0 or the reason.
int reserve_room(int descriptor, std::uint64_t size) {
    if (size == 0) {
        return 0;
    }
    if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        return EFBIG;
    }
    // A process limit on file sizes would stop the write part way, as a full disk does.
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > static_cast<std::uint64_t>(limit.rlim_cur)) {
        return EFBIG;
    }
    const off_t length = static_cast<off_t>(size);
#ifdef __linux__
    if (fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, length) == 0) {
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return errno;
    }
#endif
    // Where blocks cannot be reserved alone, the file grows to the new size
    // with zeros after its old bytes, which all stay.
    return posix_fallocate(descriptor, 0, length);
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

bool cut_to(int descriptor, std::uint64_t size) {
    return ftruncate(descriptor, static_cast<off_t>(size)) == 0;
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

bool ReplacementFile::fail(int error) {
    discard();
    failed_ = true;
    failure_.error = error != 0 ? error : EIO;
    return false;
}

bool ReplacementFile::refuse(qkf_saving::SaveRefusal refusal) {
    discard();
    failed_ = true;
    failure_.refusal = refusal;
    return false;
}

bool ReplacementFile::open_in_place() {
    mode_ = Mode::kInPlace;
    descriptor_ = open_target(target_);
    if (descriptor_ < 0) {
        return fail(errno);
    }
    if (size_ == kSizeLater) {
        return true;
    }
    // The old contents are given up only once the new ones are sure to fit.
    const int refused = reserve_room(descriptor_, size_);
    return refused == 0 || fail(refused);
}

bool ReplacementFile::reserve(std::uint64_t size) {
    if (failed_ || descriptor_ < 0) {
        return false;
    }
    const bool waiting = needs_size();
    size_ = size;
    if (!waiting) {
        return true;
    }
    const int refused = reserve_room(descriptor_, size_);
    return refused == 0 || fail(refused);
}

#ifdef _WIN32

bool ReplacementFile::begin(const char* path, std::uint64_t size, const OutputPiece&) {
    discard();
    failure_ = qkf_saving::SaveFailure();
    target_ = path;
    mode_ = Mode::kReplace;
    size_ = size;
    const DWORD attributes = GetFileAttributesA(path);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return refuse(qkf_saving::SaveRefusal::kNotRegularFile);
    }
    descriptor_ = create_save_temporary(target_, &temporary_, &lock_);
    if (descriptor_ < 0) {
        const int error = errno;
        temporary_.clear();
        // A folder that takes no new files may still hold a writable file.
        if (exists && (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
            return open_in_place();
        }
        return fail(exists ? EACCES : error);
    }
    return true;
}

#else

bool ReplacementFile::begin(const char* path, std::uint64_t size, const OutputPiece& leading) {
    discard();
    failure_ = qkf_saving::SaveFailure();
    mode_ = Mode::kReplace;
    size_ = size;
    bool followed = false;
    qkf_saving::SaveRefusal refusal = qkf_saving::SaveRefusal::kNone;
    if (!resolve_links(path, &target_, &followed, &refusal)) {
        return refusal != qkf_saving::SaveRefusal::kNone ? refuse(refusal) : fail(errno);
    }
    struct stat old;
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return fail(errno);
    }
    // A link to nothing would have the save create a file wherever it points.
    if (!exists && followed) {
        return refuse(qkf_saving::SaveRefusal::kDanglingLink);
    }
    if (exists && S_ISDIR(old.st_mode)) {
        return fail(EISDIR);
    }
    // Opening a pipe for writing waits for a reader, maybe for ever, and a
    // block device is a disk: neither is a place for a saved file.
    if (exists && !S_ISREG(old.st_mode) && !S_ISCHR(old.st_mode)) {
        return refuse(qkf_saving::SaveRefusal::kNotRegularFile);
    }
    // A file the user may not write stays as it is, though the folder would
    // allow replacing it.
    if (exists && access(target_.c_str(), W_OK) != 0) {
        return fail(errno);
    }
    if (exists && S_ISCHR(old.st_mode)) {
        // A device has no contents to protect, and replacing its node with a
        // plain file would break it.
        mode_ = Mode::kDirect;
        descriptor_ = open_target(target_);
        return descriptor_ >= 0 || fail(errno);
    }
    // Renaming a new file over one with other names would split them: the
    // other names would keep the old contents. All names must see the save.
    if (exists && old.st_nlink > 1) {
        return open_in_place();
    }
    // Before this save's own temporary exists, so that a save killed after
    // making it leaves that one alone beside the file.
    remove_stale_temporaries(target_, leading.data, leading.size);
    descriptor_ = create_save_temporary(target_, &temporary_, &lock_);
    if (descriptor_ < 0) {
        // The folder takes no new file, but the file itself is writable: it
        // can still be saved, in place, without the protection of a rename.
        if (exists && folder_refused(errno)) {
            return open_in_place();
        }
        return fail(errno);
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
    return fchmod(descriptor_, mode) == 0 || fail(errno);
}

#endif

bool ReplacementFile::write(const OutputPiece* pieces, std::size_t count) {
    if (failed_ || descriptor_ < 0) {
        return false;
    }
    if (mode_ == Mode::kInPlace) {
        // Nothing is overwritten before its room is reserved.
        if (size_ == kSizeLater) {
            return fail(EINVAL);
        }
        failure_.previousKept = false;
    }
    errno = 0;
    if (!write_pieces(descriptor_, pieces, count)) {
        return fail(errno);
    }
    for (std::size_t i = 0; i < count; ++i) {
        written_ += pieces[i].size;
    }
    return true;
}

bool ReplacementFile::finish() {
    if (failed_ || descriptor_ < 0) {
        return false;
    }
    if (finished_) {
        return true;
    }
    // An old file longer than the new contents keeps no tail of its own.
    if (mode_ == Mode::kInPlace && !cut_to(descriptor_, written_)) {
        return fail(errno);
    }
    // A device has nothing to flush to a disk.
    if (mode_ != Mode::kDirect && !flush_to_disk(descriptor_)) {
        return fail(errno);
    }
    finished_ = true;
    return true;
}

bool ReplacementFile::commit() {
    if (!finish()) {
        return false;
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    bool ok = close_file(descriptor);
    if (ok && mode_ == Mode::kReplace) {
        ok = replace_target(temporary_, target_);
    }
    if (!ok) {
        return fail(errno);
    }
    temporary_.clear();
    discard();
    return true;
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
    finished_ = false;
    written_ = 0;
}

}  // namespace qkf_internal
