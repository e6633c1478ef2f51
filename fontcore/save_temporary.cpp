// Temporary files of saves. A save killed part way (the program crashed, the
// machine went down, the user ended it) leaves its temporary file beside its
// target, tens of megabytes for a large font or picture; the next save of the same file
// removes such leftovers, so at most the one of the latest killed save remains.
//
// Telling a leftover from a live save's file and from the user's own files:
//   - A save holds an exclusive lock on its temporary from just after creating
//     it until the file has its final name. The system drops the lock of a
//     killed process, so a temporary whose lock can be taken is abandoned.
//   - Only names made exactly as a save of THIS target makes them are looked at:
//     "<target name>.saving-" and six letters or digits, in the target's folder
//     ("<folder>/.qkf-saving-" and six letters or digits when the target's name
//     is too long to extend). The marker keeps names such as "font.qkf.backup"
//     out of reach. Subfolders are never entered.
//   - The candidate must be a regular file, not a symbolic link (it is never
//     followed), owned by the user who saves, with no other name, and its bytes
//     must begin as those of this save do (the first four: a font's magic
//     number, a picture's signature; a leftover may hold fewer). A save that
//     writes nothing at all recognises no leftover.
//   - It is opened without following links and checked through the open file;
//     after the lock is granted the name must still name that same file, and
//     only then is the name removed.
// A file system without locks never grants one, so nothing is removed there.
#include "save_temporary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace qkf_internal {

namespace {

// Added to the target's name; what follows it is the six random characters
// the system's temporary-file call puts in place of "XXXXXX".
constexpr char kTemporaryMarker[] = ".saving-";
constexpr char kRandomPart[] = "XXXXXX";
constexpr std::size_t kRandomLetters = sizeof kRandomPart - 1;

}  // namespace

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

#ifdef _WIN32

int create_save_temporary(const std::string& target, std::string* temporary, int* lock) {
    *lock = -1;
    std::string pattern = target + kTemporaryMarker + kRandomPart;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (_mktemp_s(name.data(), name.size()) != 0) {
        return -1;
    }
    const int descriptor =
        _open(name.data(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor >= 0) {
        *temporary = name.data();
    }
    return descriptor;
}

// FIXME: killed saves' temporaries are not removed on Windows yet; a leftover
// stays until the user deletes it. Opening the temporary there without sharing
// deletion would let a later save tell a live one from a dead one.
void remove_stale_temporaries(const std::string&, const void*, std::size_t) {}

#else

namespace {

// Prefix shared by all targets whose names are too long to take the marker.
constexpr char kSharedPrefix[] = ".qkf-saving-";
// Fresh names tried when another save's clean-up removes a new temporary in the
// moment between its creation and its lock.
constexpr int kCreateAttempts = 8;
constexpr std::size_t kUsualNameMax = 255;
// How many of a save's first bytes a leftover must share.
constexpr std::size_t kSignatureBytes = 4;

std::string name_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::size_t longest_name(const std::string& folder) {
    const long most = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : kUsualNameMax;
}

// The name, up to the random part, of every temporary of saves of `target`.
std::string temporary_prefix(const std::string& target) {
    const std::string own = name_of(target) + kTemporaryMarker;
    return own.size() + kRandomLetters <= longest_name(folder_of(target)) ? own : kSharedPrefix;
}

bool is_random_part(const char* letters) {
    for (std::size_t i = 0; i < kRandomLetters; ++i) {
        const char letter = letters[i];
        const bool allowed = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
                             (letter >= '0' && letter <= '9');
        if (!allowed) {
            return false;
        }
    }
    return letters[kRandomLetters] == '\0';
}

bool has_prefix(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + kRandomLetters &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           is_random_part(name.c_str() + prefix.size());
}

bool same_file(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether `name` still names the open file `descriptor`.
bool still_named(int descriptor, const std::string& name) {
    struct stat opened;
    struct stat named;
    return fstat(descriptor, &opened) == 0 && lstat(name.c_str(), &named) == 0 &&
           same_file(opened, named);
}

// What a killed save leaves: a plain file of this user's with no other name.
bool could_be_left_behind(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_nlink == 1;
}

// The bytes every leftover of saves of one kind of file begins with.
struct Signature {
    unsigned char bytes[kSignatureBytes];
    std::size_t size;
};

bool starts_like(int descriptor, const Signature& signature) {
    unsigned char start[kSignatureBytes];
    const ssize_t got = pread(descriptor, start, signature.size, 0);
    return got >= 0 && std::memcmp(start, signature.bytes, static_cast<std::size_t>(got)) == 0;
}

void remove_if_abandoned(int folder, const char* name, const Signature& signature) {
    struct stat listed;
    if (fstatat(folder, name, &listed, AT_SYMLINK_NOFOLLOW) != 0 || !could_be_left_behind(listed)) {
        return;
    }
    // Non-blocking, so that a pipe put there in the meantime cannot hang the save.
    const int descriptor =
        openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat opened;
    struct stat now;
    if (fstat(descriptor, &opened) == 0 && same_file(opened, listed) &&
        could_be_left_behind(opened) && starts_like(descriptor, signature) &&
        flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && same_file(now, opened)) {
        unlinkat(folder, name, 0);
    }
    close(descriptor);  // also drops the lock
}

// Locks a temporary this save has just created. False when another save's
// clean-up got to it first; the file is then gone or about to go.
bool lock_new_temporary(int descriptor, const std::string& name, int* lock) {
    const int locker = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (locker < 0) {
        return true;  // unlocked, it is merely unprotected, as on a file system without locks
    }
    if (flock(locker, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        close(locker);
        return !taken;
    }
    if (!still_named(descriptor, name)) {
        close(locker);
        return false;
    }
    *lock = locker;
    return true;
}

}  // namespace

int create_save_temporary(const std::string& target, std::string* temporary, int* lock) {
    *lock = -1;
    const std::string folder = folder_of(target);
    std::string prefix = join(folder, temporary_prefix(target));
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string name = prefix + kRandomPart;
        const int descriptor = mkostemp(name.data(), O_CLOEXEC);
        if (descriptor < 0) {
            const std::string shared = join(folder, kSharedPrefix);
            if (errno != ENAMETOOLONG || prefix == shared) {
                return -1;
            }
            prefix = shared;
            continue;
        }
        if (lock_new_temporary(descriptor, name, lock)) {
            *temporary = name;
            return descriptor;
        }
        if (still_named(descriptor, name)) {
            unlink(name.c_str());
        }
        close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

void remove_stale_temporaries(const std::string& target, const void* leading,
                              std::size_t leadingSize) {
    Signature signature{};
    signature.size = std::min(leadingSize, kSignatureBytes);
    if (name_of(target).empty() || signature.size == 0) {
        return;
    }
    std::memcpy(signature.bytes, leading, signature.size);
    const std::string prefix = temporary_prefix(target);
    const std::string folderPath = folder_of(target);
    const int folder =
        open(folderPath.empty() ? "." : folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    // The listing gets its own descriptor, as closing it closes that one.
    DIR* listing = fdopendir(fcntl(folder, F_DUPFD_CLOEXEC, 0));
    std::vector<std::string> candidates;
    if (listing != nullptr) {
        while (const dirent* entry = readdir(listing)) {
            if (has_prefix(entry->d_name, prefix)) {
                candidates.emplace_back(entry->d_name);
            }
        }
        closedir(listing);
    }
    // Removed after the listing is read: a folder changed while it is being
    // read may list a name twice or not at all.
    for (const std::string& name : candidates) {
        remove_if_abandoned(folder, name.c_str(), signature);
    }
    close(folder);
}

#endif

}  // namespace qkf_internal
