// Whole files in memory written through the font core's replacement, and the
// reasons of failed saves in words, for the tool's messages and the editor's.
#include "file_saving.h"

#include <cerrno>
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

FileInParts::FileInParts() = default;
FileInParts::~FileInParts() = default;

bool FileInParts::begin(const char* path, const void* leading, std::size_t leadingSize) {
    file_ = std::make_unique<qkf_internal::ReplacementFile>();
    size_ = qkf_internal::ReplacementFile::kSizeLater;
    written_ = 0;
    failure_ = SaveFailure();
    const qkf_internal::OutputPiece piece{leading, leadingSize};
    return file_->begin(path, qkf_internal::ReplacementFile::kSizeLater, piece) || failed_step();
}

bool FileInParts::needs_size() const {
    return file_ && file_->needs_size();
}

// The step's reason, and the file given up.
bool FileInParts::failed_step() {
    failure_ = file_->failure();
    file_.reset();
    return false;
}

// A size given wrongly is the maker's fault, but the file must not take the
// target's place, nor outgrow the room reserved for an in-place rewrite.
bool FileInParts::fail_size() {
    failure_ = file_->failure();
    failure_.error = EIO;
    file_.reset();
    return false;
}

bool FileInParts::reserve(std::uint64_t size) {
    if (!file_)
        return false;
    if (size < written_)
        return fail_size();
    size_ = size;
    return file_->reserve(size) || failed_step();
}

bool FileInParts::write(const void* data, std::size_t size) {
    if (!file_)
        return false;
    if (size_ != qkf_internal::ReplacementFile::kSizeLater && size > size_ - written_)
        return fail_size();
    const qkf_internal::OutputPiece piece{data, size};
    if (!file_->write(&piece, 1))
        return failed_step();
    written_ += size;
    return true;
}

bool FileInParts::commit() {
    if (!file_)
        return false;
    if (size_ != qkf_internal::ReplacementFile::kSizeLater && written_ != size_)
        return fail_size();
    if (!file_->commit())
        return failed_step();
    file_.reset();
    return true;
}

}  // namespace qkf_saving
