// Replaces a file as a whole: the new contents go to a temporary file next to
// the target, which takes the target's place only once it is complete on disk.
// Private to the font core.
#pragma once

#include <cstddef>
#include <string>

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
    bool write(const unsigned char* data, std::size_t size);
    // Flushes the new contents to disk and puts them in the target's place.
    // False, leaving the old file as it was, when any step fails.
    bool commit();

  private:
    void discard();

    std::string target_;
    std::string temporary_;  // empty when writing straight into the target
    int descriptor_ = -1;
    bool failed_ = false;
};

}  // namespace qkf_internal
