// Opening the files qkf reads: only regular files, checked before they are
// opened, because opening a named pipe or a device can block for ever.
#pragma once

#include <cstdio>
#include <string>

#include "formats/quoted_text.h"

namespace qkf {

// A file opened for reading, closed when it goes out of scope.
class InputFile {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False with the one-line reason in *error ("cannot read 'x': ...", "'x' is
    // not a regular file") when the path is not a readable regular file.
    bool open(const std::string& path, std::string* error);
    std::FILE* get() const { return file_; }
    long long size() const { return size_; }

  private:
    std::FILE* file_ = nullptr;
    long long size_ = 0;
};

// Reads a whole regular file; false with the one-line reason in *error.
bool read_whole_file(const std::string& path, std::string* bytes, std::string* error);

}  // namespace qkf
