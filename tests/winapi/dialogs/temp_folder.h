// A temporary folder of files and subfolders for the file dialog tests, removed with
// everything in it when the test ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "scratch_folder.h"

namespace dialogtest {

class TempFolder {
  public:
    const std::string& path() const { return scratch_.path(); }
    std::string operator/(const std::string& name) const { return scratch_ / name; }

    void file(const std::string& name, const std::string& content = "x") const {
        scratch_.write_file(name, content);
    }
    void folder(const std::string& name) const { mkdir((scratch_ / name).c_str(), 0755); }

  private:
    testsupport::ScratchFolder scratch_{"qkdlg_"};
};

inline bool running_as_root() {
    return geteuid() == 0;
}

}  // namespace dialogtest
