// std::filesystem does the removal: no shell, so no quoting of odd names, and
// folders a test made unreadable are opened again first so nothing is left behind.
#include "scratch_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

std::string temp_root() {
    const char* root = std::getenv("TMPDIR");
    return root != nullptr && root[0] != '\0' ? root : "/tmp";
}

// Gives the owner back full rights on every folder below `root`, so a test that
// took them away (to see how the program copes) does not block the removal.
void open_folders(const fs::path& root) {
    std::error_code error;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) {
            folders.push_back(it->path());
        }
    }
    for (const fs::path& folder : folders) {
        open_folders(folder);
    }
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) : ScratchFolder(prefix, temp_root()) {}

ScratchFolder::ScratchFolder(const std::string& prefix, const std::string& parent) {
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) {
        return;
    }
    if (std::getenv(kKeepScratchVariable) != nullptr) {
        std::fprintf(stderr, "scratch folder kept: %s\n", path_.c_str());
        return;
    }
    open_folders(path_);
    std::error_code error;
    fs::remove_all(path_, error);
    if (error) {
        std::fprintf(stderr, "could not remove %s: %s\n", path_.c_str(), error.message().c_str());
    }
}

bool ScratchFolder::write_file(const std::string& name, const std::string& content) const {
    std::ofstream file(*this / name, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(file);
}

bool ScratchFolder::make_folder(const std::string& name) const {
    std::error_code error;
    fs::create_directories(*this / name, error);
    return !error;
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace testsupport
