// Writing qkf's outputs through the font core's one writer, so that a failure
// never leaves a partial file and the tool follows the editor's rules.
// Failures carry the reason, the system's or the writer's own.
#pragma once

#include <qkfont.h>

#include <string>
#include <utility>
#include <vector>

namespace qkf {

// A .qkf through the font core's writer; false with "cannot write 'x': reason".
bool write_qkf(qkFont* font, const std::string& path, std::string* error);

// Replaces each path with its bytes; all are complete before any takes its
// target's place. False with "cannot write 'x': reason" and no new file left.
using OutputBytes = std::pair<std::string, std::string>;  // path, contents
bool write_outputs(const std::vector<OutputBytes>& outputs, std::string* error);

}  // namespace qkf
