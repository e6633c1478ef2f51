// qkrc: compiles a resource script into C++ data for a program of the Windows-API
// layer. Run by the build; any error stops the build with "file:line: reason".
#include <cstdio>
#include <cstring>
#include <string>

#include "rc_script.h"

namespace {

// Status 1 means the script or an output could not be handled, and status 2 means the command line
// was wrong, so a build can tell the two apart.
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

const char kUsage[] = "usage: qkrc SCRIPT.rc -o OUTPUT.cpp [--depfile DEPFILE]\n";

// Writes through a temporary file, so a failed run never leaves a half-written output.
bool write_whole_file(const std::string& path, const std::string& contents) {
    // The temporary file sits beside the output, so the rename stays within one folder. On any
    // failure the temporary is removed and an existing output is left as it was.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath;
    std::string outputPath;
    std::string depfilePath;
    // Arguments may come in any order. A second bare argument, an unknown option, or -o or
    // --depfile given last with no value all end in the usage message.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            outputPath = argv[++i];
        } else if (std::strcmp(argv[i], "--depfile") == 0 && i + 1 < argc) {
            depfilePath = argv[++i];
        } else if (argv[i][0] != '-' && scriptPath.empty()) {
            scriptPath = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        }
    }
    if (scriptPath.empty() || outputPath.empty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }

    qkrc::Script script;
    std::string error;
    if (!qkrc::compile_script(scriptPath, &script, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitError;
    }
    // The depfile is written only after the output succeeds, so it never lists dependencies for an
    // output that was not produced.
    if (!write_whole_file(outputPath, qkrc::generate_source(script, scriptPath))) {
        std::fprintf(stderr, "qkrc: cannot write '%s'\n", outputPath.c_str());
        return kExitError;
    }
    if (!depfilePath.empty() &&
        !write_whole_file(depfilePath, qkrc::generate_depfile(script, outputPath))) {
        std::fprintf(stderr, "qkrc: cannot write '%s'\n", depfilePath.c_str());
        return kExitError;
    }
    return 0;
}
