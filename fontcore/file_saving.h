// The one writer for every file the toolchain writes (fonts, exported formats,
// rendered pictures), with one set of rules: a file is replaced whole or, where
// a replacement would cost the user something, rewritten in place only once the
// new contents are sure to fit; links are followed only where the system would
// follow them safely; only regular files and character devices are written.
// These calls also say why a save failed and whether the old file survived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "qkfont.h"

namespace qkf_internal {
class ReplacementFile;
}

namespace qkf_saving {

// Reasons of the writer's own for refusing a path, where the system has none.
enum class SaveRefusal {
    kNone,
    kForeignLink,     // another user's link in a shared folder with the sticky bit
    kDanglingLink,    // a link to a file that does not exist
    kNotRegularFile,  // a pipe, socket, block device or folder
};

struct SaveFailure {
    int error = 0;  // the system's error number when it gave the reason
    SaveRefusal refusal = SaveRefusal::kNone;
    // False once an in-place rewrite has begun to change the file at the path:
    // then it may hold neither the old nor the new contents.
    bool previousKept = true;
};

// The reason as a short phrase without a final full stop, such as "No space
// left on device" or "it is a link another user made in a shared folder".
std::string describe(const SaveFailure& failure);

// write_font, saying why it failed.
bool write_font_reporting(qkFont* font, const char* path, SaveFailure* failure);

// One whole file to write; the bytes stay the caller's.
struct FileContents {
    const char* path;
    const void* data;
    std::size_t size;
};

// Writes each file by the writer's rules. Every replacement is complete on disk
// before the first takes its target's place. False at the first failure, with
// its index in *failed and its reason in *failure; no temporary file is left.
bool write_files_reporting(const FileContents* files, std::size_t count, std::size_t* failed,
                           SaveFailure* failure);

// One file written by the writer's rules as its bytes are made, for files
// too large to be worth holding whole: the bytes go to the replacement as
// they come, and the old file is replaced only by commit(), once every byte is
// written and on disk. Destroyed without a commit, it removes what it wrote
// and leaves the old file.
class FileInParts {
  public:
    FileInParts();
    ~FileInParts();
    FileInParts(const FileInParts&) = delete;
    FileInParts& operator=(const FileInParts&) = delete;

    // Prepares to replace `path` with bytes that begin with `leading` (their
    // first few bytes, as many as there are up to a handful).
    bool begin(const char* path, const void* leading, std::size_t leadingSize);
    // Whether the exact size must be given by reserve() before the first
    // write: the file is rewritten in place, and its room is reserved first.
    bool needs_size() const;
    // Gives the exact size of the new contents; the bytes are then held to it.
    bool reserve(std::uint64_t size);
    // Appends the next bytes. Bytes past a size given fail the save.
    bool write(const void* data, std::size_t size);
    // Flushes the file and puts it in the target's place; a file short of a
    // size given fails instead and the old one stays.
    bool commit();
    // Why begin, reserve, write or commit failed.
    const SaveFailure& failure() const { return failure_; }

  private:
    bool fail_size();
    bool failed_step();

    std::unique_ptr<qkf_internal::ReplacementFile> file_;
    std::uint64_t size_ = ~std::uint64_t{0};  // none given
    std::uint64_t written_ = 0;
    SaveFailure failure_;
};

}  // namespace qkf_saving
