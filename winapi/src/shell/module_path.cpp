// GetModuleFileNameA and the last-error slot: the running program's own path, read
// from the kernel's link to it, in the platform's buffer conventions.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "shell/running_program.h"
#include "winbase.h"

namespace {

// Longest program path read; the kernel itself caps a link target at a page.
constexpr std::size_t kMaxProgramPath = 64 * 1024;
constexpr const char* kSelfLink = "/proc/self/exe";
// What the kernel appends to the link of a file that no longer has a name.
constexpr const char* kDeletedSuffix = " (deleted)";

thread_local DWORD last_error = ERROR_SUCCESS;

bool read_self_link(std::string* path) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t got = readlink(kSelfLink, &buffer[0], buffer.size());
        if (got < 0) {
            return false;
        }
        if (static_cast<std::size_t>(got) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(got));
            *path = buffer;
            return true;
        }
        if (buffer.size() >= kMaxProgramPath) {
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

namespace winapi::shell {

bool running_program_path(std::string* path) {
    std::string link;
    if (!read_self_link(&link)) {
        return false;
    }
    // A file whose name really ends so still has a link count; a deleted one has none.
    struct stat self {};
    if (ends_with(link, kDeletedSuffix) && stat(kSelfLink, &self) == 0 && self.st_nlink == 0) {
        link.resize(link.size() - std::strlen(kDeletedSuffix));
    }
    *path = link;
    return true;
}

bool is_running_program(const std::string& path) {
    std::string own;
    if (running_program_path(&own) && own == path) {
        return true;
    }
    struct stat named {};
    struct stat self {};
    return stat(path.c_str(), &named) == 0 && stat(kSelfLink, &self) == 0 &&
           named.st_dev == self.st_dev && named.st_ino == self.st_ino;
}

}  // namespace winapi::shell

DWORD WINAPI GetLastError(void) {
    return last_error;
}

void WINAPI SetLastError(DWORD dwErrCode) {
    last_error = dwErrCode;
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (hModule != nullptr && hModule != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string path;
    if (!winapi::shell::running_program_path(&path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (nSize == 0 || lpFilename == nullptr) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() >= nSize) {
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
