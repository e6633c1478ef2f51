// File work for the association export: the desktop reads these files at any time,
// so each one is replaced whole by a rename, and files that did not change are left
// untouched so that the desktop's caches are not rebuilt for nothing.
#include "shell/export_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace winapi::shell {
namespace {

// The group whose lines update_default_applications rewrites, matched against the trimmed header
// line.
constexpr const char* kDefaultGroup = "[Default Applications]";
// Mode of a file created here; a file that already exists keeps its own mode.
constexpr mode_t kNewFileMode = 0644;
// Links followed before a chain is taken for a loop, as the kernel counts them.
constexpr int kMaxLinkHops = 40;

// Creates every folder above the final name, e.g. for /a/b/c.xml it tries /a then /a/b; failures,
// such as a folder that already exists, are ignored and show later when the file cannot be
// created.
void make_parent_folders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

std::string folder_of(const std::string& path) {
    // /a/b gives /a, /x gives / and a bare name gives the current folder.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// The file that symbolic links at `path` lead to (which need not exist yet), or
// `path` itself when it is no link. False for a loop or a link that cannot be read:
// a link is never replaced by a file.
bool link_target(const std::string& path, std::string* file) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *file = current;
            return true;
        }
        // A result that fills the whole buffer may be cut short, so it is refused along with read
        // errors.
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t got = readlink(current.c_str(), &target[0], target.size());
        if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) {
            return false;
        }
        target.resize(static_cast<std::size_t>(got));
        // A relative target is resolved from the link's own folder.
        current = target[0] == '/' ? target : folder_of(current) + "/" + target;
    }
    // Reached after kMaxLinkHops links, which is taken as a loop.
    return false;
}

std::string trim(const std::string& text) {
    // Return is trimmed too, so lines of a file with CRLF endings compare equal.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Any line whose first non-blank character is '[' starts a group.
bool is_group_header(const std::string& line) {
    const std::string trimmed = trim(line);
    return !trimmed.empty() && trimmed[0] == '[';
}

}  // namespace

ReadResult read_whole_file(const std::string& path, std::string* contents, std::size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file counts as absent; any other open failure, such as missing
        // permission, is unreadable.
        return errno == ENOENT ? ReadResult::kAbsent : ReadResult::kUnreadable;
    }
    contents->clear();
    char chunk[16 * 1024];
    ReadResult result = ReadResult::kRead;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            result = got == 0 ? ReadResult::kRead : ReadResult::kUnreadable;
            break;
        }
        // Checked before appending, so a file of exactly `limit` bytes reads whole and one byte
        // more gives kTooLarge; contents then hold only what came before.
        if (contents->size() + static_cast<std::size_t>(got) > limit) {
            result = ReadResult::kTooLarge;
            break;
        }
        contents->append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    return result;
}

bool read_file(const std::string& path, std::string* contents, std::size_t limit) {
    return read_whole_file(path, contents, limit) == ReadResult::kRead;
}

bool replace_file(const std::string& path, const std::string& contents, bool* changed) {
    if (changed != nullptr) {
        *changed = false;
    }
    std::string existing;
    // Reading one byte more than the new text is enough to compare: a longer file gives kTooLarge
    // and is rewritten. Equal text returns at once, leaving the file and its time stamp untouched.
    if (read_file(path, &existing, contents.size() + 1) && existing == contents) {
        return true;
    }
    std::string target;
    // The write goes to the link's final target, so the link itself stays in place.
    if (!link_target(path, &target)) {
        return false;
    }
    make_parent_folders(target);
    mode_t mode = kNewFileMode;
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        mode = info.st_mode & 07777;
    }
    // The temporary file sits in the target's folder, so the rename replaces the target in one
    // step on the same file system; readers see the old text or the new, never a part.
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    bool ok = fchmod(fd, mode) == 0;
    while (ok && done < contents.size()) {
        const ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        ok = wrote > 0;
        done += ok ? static_cast<std::size_t>(wrote) : 0;
    }
    // fsync before rename, so the name never points at data not yet on disk; close runs even after
    // a failure, so the descriptor is never left open.
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    if (changed != nullptr) {
        *changed = true;
    }
    return true;
}

std::string update_default_applications(const std::string& text, const std::string& typePrefix,
                                        const std::string& entryPrefix,
                                        const std::map<std::string, std::string>& ours) {
    // Our lines in the map's key order, each value ending with ';' as list values do.
    std::string entries;
    for (const auto& entry : ours) {
        entries += entry.first + "=" + entry.second + ";\n";
    }
    std::string out;
    bool inDefaults = false;
    bool placed = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool hasNewline = end != std::string::npos;
        if (!hasNewline) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = hasNewline ? end + 1 : end;
        // The first Default Applications group gets our lines just before the next header; a later
        // group of that name only has our old lines removed.
        if (is_group_header(line)) {
            if (inDefaults && !placed) {
                out += entries;
                placed = true;
            }
            inDefaults = trim(line) == kDefaultGroup;
        } else if (inDefaults) {
            const std::size_t equals = line.find('=');
            const std::string key = trim(line.substr(0, equals));
            // Ours: a type under our prefix, a type we set now, or a line naming only
            // one of our desktop entries (a type known by its own "Content Type").
            const std::string value =
                equals != std::string::npos ? trim(line.substr(equals + 1)) : std::string();
            const std::size_t semicolon = value.find(';');
            // A value naming one of our entries and nothing else: qkwin-a.desktop; matches, while
            // qkwin-a.desktop;other.desktop; does not and keeps its line.
            const bool namesOnlyOurs =
                value.compare(0, entryPrefix.size(), entryPrefix) == 0 &&
                (semicolon == std::string::npos || semicolon + 1 == value.size());
            // A line without '=' is kept as it is.
            if (equals != std::string::npos &&
                (key.compare(0, typePrefix.size(), typePrefix) == 0 || ours.count(key) != 0 ||
                 namesOnlyOurs)) {
                continue;  // written again below if still wanted
            }
        }
        out += line;
        if (hasNewline) {
            out += '\n';
        }
    }
    // Unplaced lines go at the end: directly when the text ends inside the group, otherwise under
    // a new header after a blank line, so [Added Associations] and x=y; gain a blank line,
    // [Default Applications] and our lines. Nothing is added when `ours` is empty.
    if (!placed && !ours.empty()) {
        if (!out.empty() && out.back() != '\n') {
            out += '\n';
        }
        if (!inDefaults) {
            if (!out.empty()) {
                out += '\n';
            }
            out += std::string(kDefaultGroup) + "\n";
        }
        out += entries;
    }
    return out;
}

std::vector<std::string> list_files(const std::string& folder, const std::string& prefix,
                                    const std::string& suffix) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list.
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // The name must hold the prefix and the suffix without overlap.
        if (name.size() < prefix.size() + suffix.size() ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        struct stat info {};
        // lstat, so links and folders are left out and only regular files are listed.
        if (lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(listing);
    return names;
}

}  // namespace winapi::shell
