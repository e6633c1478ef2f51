// The store file's transactions: a lock file serialises programs, the store is read
// again under the lock before each change, and a change is written to a temporary
// file that replaces the store only once it is safely on disk.
#include "registry/registry_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "winerror.h"

namespace winapi::registry {
namespace {

constexpr const char* kStoreFolder = "qkwin";
constexpr const char* kStoreFileName = "registry.txt";
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kDamagedSuffix = ".damaged-";
// Attempts at finding a free name for a damaged store set aside in the same second.
constexpr int kMaxAsideAttempts = 1000;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folders leading to `path` that are missing (private to the user).
void make_parent_folders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

enum class ReadResult { kRead, kAbsent, kTooLarge, kFailed };

ReadResult read_store_text(const std::string& path, std::size_t limit, std::string* text) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno == ENOENT ? ReadResult::kAbsent : ReadResult::kFailed;
    }
    text->clear();
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ReadResult::kFailed;
        }
        if (got == 0) {
            return ReadResult::kRead;
        }
        if (text->size() + static_cast<std::size_t>(got) > limit) {
            return ReadResult::kTooLarge;
        }
        text->append(chunk, static_cast<std::size_t>(got));
    }
}

// Replaces the file at `path` by `text`: a temporary file beside it, flushed to disk,
// renamed over it, and the folder flushed so the rename itself survives a crash.
bool write_store_text(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp-XXXXXX";
    FileDescriptor fd(mkostemp(&temp[0], O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    const bool written = fchmod(fd.get(), 0600) == 0 && write_all(fd.get(), text) &&
                         fsync(fd.get()) == 0 && close(fd.release()) == 0;
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    FileDescriptor folder(open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) {
        fsync(folder.get());
    }
    return true;
}

std::string aside_name(const std::string& path) {
    char stamp[32] = "0";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::string base = path + kDamagedSuffix + stamp;
    std::string name = base;
    for (int attempt = 1; attempt < kMaxAsideAttempts; ++attempt) {
        struct stat info {};
        if (lstat(name.c_str(), &info) != 0 && errno == ENOENT) {
            return name;
        }
        name = base + "-" + std::to_string(attempt);
    }
    return name;
}

// Moves a damaged store out of the way and says so; the caller goes on with an
// empty store, which is written back in the damaged file's place.
void set_aside(const std::string& path, const std::string& why) {
    const std::string aside = aside_name(path);
    if (rename(path.c_str(), aside.c_str()) == 0) {
        std::fprintf(stderr,
                     "qkwin: registry store %s is damaged (%s); moved it to %s and started an "
                     "empty store\n",
                     path.c_str(), why.c_str(), aside.c_str());
    } else {
        std::fprintf(stderr,
                     "qkwin: registry store %s is damaged (%s) and could not be moved aside; "
                     "replacing it with an empty store\n",
                     path.c_str(), why.c_str());
    }
}

std::string describe(const ParseError& error) {
    if (error.line == 0) {
        return error.reason;
    }
    return "line " + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace

std::string store_path() {
    const char* explicitPath = std::getenv("QKWIN_REGISTRY_FILE");
    if (explicitPath != nullptr && explicitPath[0] != '\0') {
        return explicitPath;
    }
    const std::string tail = std::string("/") + kStoreFolder + "/" + kStoreFileName;
    // Relative values are to be ignored, as the desktop's base-directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return config + tail;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return "";
    }
    return std::string(home) + "/.config" + tail;
}

std::int32_t run_transaction(const std::function<Change(Store&)>& change, std::size_t limit) {
    const std::string path = store_path();
    if (path.empty()) {
        return ERROR_CANTOPEN;
    }
    make_parent_folders(path);
    FileDescriptor lock(open((path + kLockSuffix).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) {
        return ERROR_CANTOPEN;
    }
    while (flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return ERROR_CANTOPEN;
        }
    }
    // The lock is released when `lock` closes, after the write below.
    Store store;
    std::string text;
    bool replaceDamaged = false;
    switch (read_store_text(path, std::min(limit, kMaxStoreBytes), &text)) {
        case ReadResult::kFailed:
            return ERROR_CANTREAD;
        case ReadResult::kAbsent:
            break;
        case ReadResult::kTooLarge:
            set_aside(path, "larger than the store's limit");
            replaceDamaged = true;
            break;
        case ReadResult::kRead: {
            ParseError error;
            if (!parse_store(text, &store, &error)) {
                set_aside(path, describe(error));
                store = Store();
                replaceDamaged = true;
            }
            break;
        }
    }
    const Change result = change(store);
    if (!result.modified && !replaceDamaged) {
        return result.status;
    }
    const std::string written = serialize_store(store);
    // A store over the limit would be set aside as damaged at the next read, so the
    // change that would make it so is refused instead.
    if (written.size() > limit) {
        if (replaceDamaged) {
            write_store_text(path, serialize_store(Store()));
        }
        return ERROR_NOT_ENOUGH_QUOTA;
    }
    if (!write_store_text(path, written)) {
        return ERROR_CANTWRITE;
    }
    return result.status;
}

}  // namespace winapi::registry
