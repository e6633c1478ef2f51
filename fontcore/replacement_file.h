// Replaces a file as a whole: the new contents go to a temporary file next to
// the target, which takes the target's place only once it is complete on disk.
// Where that would cost the user something (the folder cannot take a new file,
// the file has other names, or it belongs to someone else) the target is
// written in place instead, and only once room for the new contents is
// reserved. Private to the font core; file_saving.h is what other modules use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "file_saving.h"
#include "scatter_io.h"

namespace qkf_internal {

class ReplacementFile {
  public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~ReplacementFile();

    // Prepares to replace `path` with `size` bytes that begin with `leading`
    // (the first bytes of the new contents, at most a few: they tell the
    // leftovers of killed saves of this kind of file from other files). A
    // symbolic link is followed, so the link stays and its target is replaced,
    // unless it is another user's link in a shared sticky folder or leads to
    // nothing. A character device is written directly; a pipe, a socket, a
    // block device or a folder is refused. False when nothing can be written.
    bool begin(const char* path, std::uint64_t size, const OutputPiece& leading);
    // A size for begin() that is given later, by reserve(): a file made part
    // by part need not be sized first unless it is rewritten in place.
    static constexpr std::uint64_t kSizeLater = ~std::uint64_t{0};
    // Whether the size must be given before the first write: the target is
    // rewritten in place and its room is reserved first.
    bool needs_size() const { return mode_ == Mode::kInPlace && size_ == kSizeLater; }
    // Gives the size begin() was told would come later and, for an in-place
    // rewrite, reserves its room. False when the room cannot be had.
    bool reserve(std::uint64_t size);
    // Appends the pieces, in order, with as few system calls as possible.
    bool write(const OutputPiece* pieces, std::size_t count);
    // Flushes the new contents to disk; a replacement is not in place yet.
    bool finish();
    // finish(), where not done yet, then puts a replacement in the target's
    // place. False when any step fails; a replacement then leaves the old file
    // as it was.
    bool commit();
    // Why the last begin, write, finish or commit failed.
    const qkf_saving::SaveFailure& failure() const { return failure_; }

  private:
    enum class Mode {
        kReplace,  // through a temporary file, renamed over the target
        kInPlace,  // the target itself, rewritten once room is reserved
        kDirect,   // a character device, written as it is
    };

    void discard();
    bool open_in_place();
    bool fail(int error);
    bool refuse(qkf_saving::SaveRefusal refusal);

    std::string target_;
    std::string temporary_;  // set while a temporary file exists
    Mode mode_ = Mode::kReplace;
    int descriptor_ = -1;
    int lock_ = -1;  // holds the temporary's lock, see save_temporary.h
    std::uint64_t size_ = 0;
    std::uint64_t written_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    qkf_saving::SaveFailure failure_;
};

}  // namespace qkf_internal
