// Writing qkf's outputs so that a failure never leaves a partial file: each
// output goes to a temporary file beside its target and takes the target's
// place only once complete. Failures carry the system's reason.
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
