// Whole files in memory written through the font core's replacement, and the
// reasons of failed saves in words, for the tool's messages and the editor's.
#include "file_saving.h"

#include <cstring>
#include <memory>
#include <vector>

#include "replacement_file.h"

namespace qkf_saving {

std::string describe(const SaveFailure& failure) {
    switch (failure.refusal) {
        case SaveRefusal::kForeignLink:
            return "it is a symbolic link another user made in a shared folder, which is not "
                   "followed";
        case SaveRefusal::kDanglingLink:
            return "it is a symbolic link to a file that does not exist, which is not followed";
        case SaveRefusal::kNotRegularFile:
            return "it is not a regular file";
        case SaveRefusal::kNone:
            break;
    }
    return std::strerror(failure.error);
}

bool write_files_reporting(const FileContents* files, std::size_t count, std::size_t* failed,
                           SaveFailure* failure) {
    *failure = SaveFailure();
    std::vector<std::unique_ptr<qkf_internal::ReplacementFile>> pending;
    pending.reserve(count);
    // Every file is written and flushed before the first one is put in place,
    // so a failure on a later file leaves all the old ones.
    for (std::size_t i = 0; i < count; ++i) {
        pending.push_back(std::make_unique<qkf_internal::ReplacementFile>());
        qkf_internal::ReplacementFile& file = *pending.back();
        const qkf_internal::OutputPiece whole{files[i].data, files[i].size};
        const bool ok =
            file.begin(files[i].path, whole.size, whole) && file.write(&whole, 1) && file.finish();
        if (!ok) {
            *failed = i;
            *failure = file.failure();
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!pending[i]->commit()) {
            *failed = i;
            *failure = pending[i]->failure();
            return false;
        }
    }
    return true;
}

}  // namespace qkf_saving
