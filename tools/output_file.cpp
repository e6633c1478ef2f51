// qkf's outputs go through the font core's one writer, so that the tool keeps
// the same rules as the editor (whole-file replacement, links, owners, hard
// links, read-only files); this file only puts its reasons into qkf's words.
#include "output_file.h"

#include <file_saving.h>

#include "input_file.h"

namespace qkf {
namespace {

std::string cannot_write(const std::string& path, const qkf_saving::SaveFailure& failure) {
    std::string message = "cannot write " + quoted(path) + ": " + qkf_saving::describe(failure);
    if (!failure.previousKept)
        message += "; it was being rewritten in place and may now be incomplete";
    return message;
}

}  // namespace

bool write_qkf(qkFont* font, const std::string& path, std::string* error) {
    qkf_saving::SaveFailure failure;
    if (qkf_saving::write_font_reporting(font, path.c_str(), &failure))
        return true;
    *error = cannot_write(path, failure);
    return false;
}

bool write_outputs(const std::vector<OutputBytes>& outputs, std::string* error) {
    std::vector<qkf_saving::FileContents> files;
    files.reserve(outputs.size());
    for (const OutputBytes& output : outputs)
        files.push_back({output.first.c_str(), output.second.data(), output.second.size()});
    std::size_t failed = 0;
    qkf_saving::SaveFailure failure;
    if (qkf_saving::write_files_reporting(files.data(), files.size(), &failed, &failure))
        return true;
    *error = cannot_write(outputs[failed].first, failure);
    return false;
}

bool OutputInParts::start(const char* leading, std::size_t size) {
    started_ = true;
    failed_ = !file_.begin(path_.c_str(), leading, size);
    return !failed_;
}

bool OutputInParts::needs_size() const {
    return file_.needs_size();
}

bool OutputInParts::expect(std::uint64_t size) {
    failed_ = failed_ || !file_.reserve(size);
    return !failed_;
}

bool OutputInParts::take(const char* data, std::size_t size) {
    failed_ = failed_ || !file_.write(data, size);
    return !failed_;
}

bool OutputInParts::finish(std::string* error) {
    if (!started_)
        start("", 0);
    if (!failed_ && file_.commit())
        return true;
    *error = cannot_write(path_, file_.failure());
    return false;
}

}  // namespace qkf
