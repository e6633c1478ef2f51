// GetModuleFileNameA and the last-error slot: the running program's own path, read
// from the kernel's link to it, in the platform's buffer conventions.
#include <unistd.h>

#include <cstring>
#include <string>

#include "winbase.h"

namespace {

// Longest program path read; the kernel itself caps a link target at a page.
constexpr std::size_t kMaxProgramPath = 64 * 1024;

thread_local DWORD last_error = ERROR_SUCCESS;

bool program_path(std::string* path) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t got = readlink("/proc/self/exe", &buffer[0], buffer.size());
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

}  // namespace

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
    if (!program_path(&path)) {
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
