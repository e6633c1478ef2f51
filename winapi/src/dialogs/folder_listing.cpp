// Folder reading for the file dialogs' list, on POSIX directory calls.
#include "dialogs/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dialogs/file_filter.h"
#include "dialogs/file_paths.h"

namespace winapi {
namespace {

// Only ASCII letters are folded; other bytes compare raw. Names equal after folding order shorter
// first, then by raw bytes: "README" comes before "readme" because 'R' is below 'r', so the order
// never depends on the order readdir returns.
int compare_names(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') {
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z') {
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

bool entry_is_folder(const std::string& folder, const dirent& entry) {
    // d_type answers most entries without a stat call. Only links and file systems that report
    // DT_UNKNOWN pay for one.
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    return is_folder(join_path(folder, entry.d_name));  // follows links to folders
}

}  // namespace

FolderListing list_folder(const std::string& folder, const std::vector<std::string>& patterns) {
    FolderListing listing;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        listing.readable = false;
        listing.error = std::strerror(errno);
        return listing;
    }
    bool showHidden = false;
    for (const std::string& pattern : patterns) {
        // A pattern such as ".*" turns on hidden names; with no pattern starting with '.', every
        // dot-name is skipped.
        showHidden = showHidden || (!pattern.empty() && pattern[0] == '.');
    }
    // errno is cleared before the loop, because a null readdir means either the end or an error,
    // and only errno tells them apart.
    errno = 0;
    // The cap counts kept entries only; files that the patterns reject do not use it up.
    while (listing.entries.size() < kMaxFolderEntries) {
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) {
                listing.readable = false;
                listing.error = std::strerror(errno);
                // Entries are cleared so that a failed read shows the error rather than a partial
                // list.
                listing.entries.clear();
            }
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || (name[0] == '.' && !showHidden)) {
            continue;
        }
        FolderEntry item;
        item.name = name;
        item.folder = entry_is_folder(folder, *entry);
        if (item.folder || any_pattern_matches(patterns, name)) {
            listing.entries.push_back(std::move(item));
        }
    }
    closedir(dir);
    // Folders sort before files, then compare_names orders each group.
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) {
                  if (a.folder != b.folder) {
                      return a.folder;
                  }
                  return compare_names(a.name, b.name) < 0;
              });
    return listing;
}

}  // namespace winapi
