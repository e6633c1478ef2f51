// Reading one folder for the file dialogs' list: folders first, then the files that
// match the chosen patterns, each group sorted; names are kept byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace winapi {

struct FolderEntry {
    std::string name;
    bool folder = false;
};

struct FolderListing {
    bool readable = true;
    std::string error;  // why it could not be read
    std::vector<FolderEntry> entries;
};

// A folder with more entries than this lists its first ones only.
constexpr std::size_t kMaxFolderEntries = 50000;

// Names starting with '.' are hidden unless a pattern starts with '.' too; folders
// are listed whatever the patterns. Sorted without regard to letter case, then by
// bytes, so the order is stable.
FolderListing list_folder(const std::string& folder, const std::vector<std::string>& patterns);

}  // namespace winapi
