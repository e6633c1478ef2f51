// Captures what the code under test writes to stdout or stderr, by pointing the
// stream's file descriptor at a temporary file until finish() is called.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

class StdioCapture {
  public:
    explicit StdioCapture(FILE* stream) : stream_(stream) {
        std::fflush(stream_);
        file_ = std::tmpfile();
        savedFd_ = dup(fileno(stream_));
        if (file_ != nullptr && savedFd_ >= 0) {
            dup2(fileno(file_), fileno(stream_));
        }
    }
    ~StdioCapture() { finish(); }
    StdioCapture(const StdioCapture&) = delete;
    StdioCapture& operator=(const StdioCapture&) = delete;

    // Restores the stream and returns everything written to it meanwhile.
    std::string finish() {
        if (savedFd_ < 0 || file_ == nullptr) {
            return text_;
        }
        std::fflush(stream_);
        dup2(savedFd_, fileno(stream_));
        close(savedFd_);
        savedFd_ = -1;
        std::rewind(file_);
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            text_.append(buffer, count);
        }
        std::fclose(file_);
        file_ = nullptr;
        return text_;
    }

  private:
    FILE* stream_;
    FILE* file_ = nullptr;
    int savedFd_ = -1;
    std::string text_;
};
