// Writing qkf's outputs through the font core's one writer, so that a failure
// never leaves a partial file and the tool follows the editor's rules.
// Failures carry the reason, the system's or the writer's own.
#pragma once

#include <file_saving.h>
#include <qkfont.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/byte_sink.h"

namespace qkf {

// A .qkf through the font core's writer; false with "cannot write 'x': reason".
bool write_qkf(qkFont* font, const std::string& path, std::string* error);

// Replaces each path with its bytes; all are complete before any takes its
// target's place. False with "cannot write 'x': reason" and no new file left.
using OutputBytes = std::pair<std::string, std::string>;  // path, contents
bool write_outputs(const std::vector<OutputBytes>& outputs, std::string* error);

// One output written through the same writer as its bytes are made, for
// exports too large to be worth holding whole. Nothing takes the path's place
// unless every byte arrived and finish() succeeds.
class OutputInParts : public ByteSink {
  public:
    explicit OutputInParts(std::string path) : path_(std::move(path)) {}
    bool start(const char* leading, std::size_t size) override;
    bool needs_size() const override;
    bool expect(std::uint64_t size) override;
    bool take(const char* data, std::size_t size) override;
    // Once the export is over: false with "cannot write 'x': reason" when any
    // part failed or the file could not be put in place.
    bool finish(std::string* error);

  private:
    std::string path_;
    qkf_saving::FileInParts file_;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace qkf
