// ShellExecuteA: "open" of a web address or a document hands it to the desktop's
// opener, xdg-open, as its one argument — never to a shell that could read it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "shell/child_process.h"
#include "shellapi.h"

namespace {

constexpr const char* kOpener = "xdg-open";
// The platform only promises "greater than 32" on success.
constexpr INT_PTR kStarted = 42;
constexpr const char* kAddressSchemes[] = {"http:", "https:", "mailto:"};

HINSTANCE result(INT_PTR code) {
    return reinterpret_cast<HINSTANCE>(code);
}

bool starts_with_scheme(const char* target, const char* scheme) {
    return strncasecmp(target, scheme, std::strlen(scheme)) == 0;
}

bool is_address(const char* target) {
    for (const char* scheme : kAddressSchemes) {
        if (starts_with_scheme(target, scheme)) {
            return true;
        }
    }
    return false;
}

std::string current_folder() {
    std::string buffer(4096, '\0');
    if (getcwd(&buffer[0], buffer.size()) == nullptr) {
        return "";
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// A document's full path: relative names are taken from `directory` (else the
// current folder), which also keeps a name such as "-x" from reading as an option.
std::string document_path(const char* target, const char* directory) {
    if (target[0] == '/') {
        return target;
    }
    std::string base = directory != nullptr && directory[0] != '\0' ? directory : current_folder();
    if (base.empty()) {
        return "";
    }
    if (base[0] != '/') {
        base = current_folder() + "/" + base;
    }
    return base + "/" + target;
}

}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd) {
    (void)hwnd;          // no window is shown for the opener's errors
    (void)lpParameters;  // for programs only; addresses and documents take none
    (void)nShowCmd;      // the opened program decides how it shows
    if (lpOperation != nullptr && std::strcmp(lpOperation, "open") != 0) {
        return result(SE_ERR_NOASSOC);
    }
    if (lpFile == nullptr || lpFile[0] == '\0') {
        return result(SE_ERR_FNF);
    }
    std::string target;
    if (is_address(lpFile)) {
        target = lpFile;
    } else {
        target = document_path(lpFile, lpDirectory);
        struct stat info {};
        if (target.empty() || stat(target.c_str(), &info) != 0) {
            return result(SE_ERR_FNF);
        }
    }
    const std::string opener = winapi::shell::find_on_path(kOpener);
    if (opener.empty()) {
        return result(SE_ERR_NOASSOC);
    }
    if (!winapi::shell::start_detached(opener, {target})) {
        return result(SE_ERR_OOM);
    }
    return result(kStarted);
}
