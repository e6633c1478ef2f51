// A second program on the layer for the shell tests, run from copies at paths the test
// chooses: it prints its own path as GetModuleFileNameA gives it, after its program
// file was replaced or removed if asked, or sends the association notification as
// another program would and prints the last error it left.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <shlobj.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string module_path() {
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "notify") {
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
        std::printf("%lu", static_cast<unsigned long>(GetLastError()));
        return 0;
    }
    const std::string own = module_path();
    if (mode == "replace" || mode == "remove") {
        if (unlink(own.c_str()) != 0) {
            return 3;
        }
    }
    if (mode == "replace") {
        // An upgrade puts a new program file where the running one was.
        std::ofstream(own) << "#!/bin/sh\n";
    }
    const std::string now = module_path();
    std::fwrite(now.data(), 1, now.size(), stdout);
    return 0;
}
