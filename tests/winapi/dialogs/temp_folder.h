// A temporary folder of files and subfolders for the file dialog tests, removed with
// everything in it when the test ends.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dialogtest {

class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/qkdlg_XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made != nullptr ? made : "";
    }
    ~TempFolder() {
        if (!path_.empty()) {
            chmod_all(path_);
            nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void file(const std::string& name, const std::string& content = "x") const {
        FILE* f = std::fopen((path_ + "/" + name).c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
    }
    void folder(const std::string& name) const { mkdir((path_ + "/" + name).c_str(), 0755); }

  private:
    static int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
        return std::remove(path);
    }
    // Folders a test made unreadable must be opened again before they can be emptied.
    static void chmod_all(const std::string& root) {
        nftw(
            root.c_str(),
            [](const char* path, const struct stat* info, int, struct FTW*) {
                if (S_ISDIR(info->st_mode)) {
                    chmod(path, 0755);
                }
                return 0;
            },
            16, FTW_PHYS);
    }
    std::string path_;
};

inline bool running_as_root() {
    return geteuid() == 0;
}

}  // namespace dialogtest
