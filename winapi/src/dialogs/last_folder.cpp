// The last folder is a string value under the current user's key of the file
// dialogs, one subkey a program named by its file name (so every copy of a program
// shares it, and two programs never see each other's folder).
#include "dialogs/last_folder.h"

#include <string>

#include "dialogs/file_paths.h"
#include "shell/running_program.h"
#include "winreg.h"

namespace winapi {
namespace {

constexpr const char* kDialogsKey = "Software\\qkwin\\File Dialogs\\";
constexpr const char* kFolderValue = "Last Folder";
// Longer than any folder the disk accepts; a longer value is not ours and is ignored.
constexpr DWORD kMaxFolderBytes = 4096;

// The program's key below HKEY_CURRENT_USER; "" when the program's file is unknown.
std::string program_key() {
    std::string path;
    if (!shell::running_program_path(&path) || path.empty()) {
        return "";
    }
    return kDialogsKey + file_name_of(path);
}

}  // namespace

std::string remembered_folder() {
    const std::string key = program_key();
    HKEY opened = nullptr;
    if (key.empty() ||
        RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return "";
    }
    std::string folder(kMaxFolderBytes, '\0');
    DWORD type = 0;
    DWORD size = kMaxFolderBytes;
    const LSTATUS status =
        RegQueryValueExA(opened, kFolderValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(&folder[0]), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS || type != REG_SZ) {
        return "";
    }
    // The stored size counts the terminating zero; a value set without one has none.
    folder.resize(size);
    folder.resize(folder.find('\0') == std::string::npos ? folder.size() : folder.find('\0'));
    return folder;
}

void remember_folder(const std::string& folder) {
    const std::string key = program_key();
    HKEY created = nullptr;
    if (key.empty() || folder.size() >= kMaxFolderBytes ||
        RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &created, nullptr) != ERROR_SUCCESS) {
        return;
    }
    RegSetValueExA(created, kFolderValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(created);
}

}  // namespace winapi
