// Replaces a file as a whole: the new contents go to a temporary file next to
// the target, which takes the target's place only once it is complete on disk.
// Where that would cost the user something (the folder cannot take a new file,
// the file has other names, or it belongs to someone else) the target is
// written in place instead. Private to the font core.
#pragma once

#include <cstddef>
#include <string>

#include "scatter_io.h"

namespace qkf_internal {

class ReplacementFile {
  public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~ReplacementFile();

    // Prepares to replace `path`. A symbolic link is followed, so the link stays
    // and its target is replaced. A device or pipe cannot be replaced and is
    // written directly. False when nothing can be written.
    bool begin(const char* path);
    // Appends the pieces, in order, with as few system calls as possible.
    bool write(const OutputPiece* pieces, std::size_t count);
    // Flushes the new contents to disk and, for a replacement, puts them in the
    // target's place. False when any step fails; a replacement then leaves the
    // old file as it was.
    bool commit();

  private:
    enum class Mode {
        kReplace,  // through a temporary file, renamed over the target
        kInPlace,  // the target itself, truncated and rewritten
        kDirect,   // a device or pipe, written as it is
    };

    void discard();
    bool open_in_place();

    std::string target_;
    std::string temporary_;  // set while a temporary file exists
    Mode mode_ = Mode::kReplace;
    int descriptor_ = -1;
    int lock_ = -1;  // holds the temporary's lock, see save_temporary.h
    bool failed_ = false;
};

}  // namespace qkf_internal
