// File work for the association export: the desktop reads these files at any time,
// so each one is replaced whole by a rename, and files that did not change are left
// untouched so that the desktop's caches are not rebuilt for nothing.
#include "shell/export_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace winapi::shell {
namespace {

constexpr const char* kDefaultGroup = "[Default Applications]";

void make_parent_folders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool is_group_header(const std::string& line) {
    const std::string trimmed = trim(line);
    return !trimmed.empty() && trimmed[0] == '[';
}

}  // namespace

bool read_file(const std::string& path, std::string* contents, std::size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    contents->clear();
    char chunk[16 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (contents->size() + static_cast<std::size_t>(got) > limit) {
            ok = false;
            break;
        }
        contents->append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    return ok;
}

bool replace_file(const std::string& path, const std::string& contents, bool* changed) {
    if (changed != nullptr) {
        *changed = false;
    }
    std::string existing;
    if (read_file(path, &existing, contents.size() + 1) && existing == contents) {
        return true;
    }
    make_parent_folders(path);
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    bool ok = fchmod(fd, 0644) == 0;
    while (ok && done < contents.size()) {
        const ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        ok = wrote > 0;
        done += ok ? static_cast<std::size_t>(wrote) : 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    if (changed != nullptr) {
        *changed = true;
    }
    return true;
}

std::string update_default_applications(const std::string& text, const std::string& prefix,
                                        const std::map<std::string, std::string>& ours) {
    std::string entries;
    for (const auto& entry : ours) {
        entries += entry.first + "=" + entry.second + ";\n";
    }
    std::string out;
    bool in_defaults = false;
    bool placed = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool has_newline = end != std::string::npos;
        if (!has_newline) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = has_newline ? end + 1 : end;
        if (is_group_header(line)) {
            if (in_defaults && !placed) {
                out += entries;
                placed = true;
            }
            in_defaults = trim(line) == kDefaultGroup;
        } else if (in_defaults) {
            const std::size_t equals = line.find('=');
            const std::string key = trim(line.substr(0, equals));
            if (equals != std::string::npos && key.compare(0, prefix.size(), prefix) == 0) {
                continue;  // one of ours: written again below if still wanted
            }
        }
        out += line;
        if (has_newline) {
            out += '\n';
        }
    }
    if (!placed && !ours.empty()) {
        if (!out.empty() && out.back() != '\n') {
            out += '\n';
        }
        if (!in_defaults) {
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
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() < prefix.size() + suffix.size() ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        struct stat info {};
        if (lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(listing);
    return names;
}

}  // namespace winapi::shell
