// What the editor says when a font could not be saved: the path, the reason,
// and the truth about the file that was there.
#pragma once

#include <string>

#include "file_saving.h"

// "The font could not be saved to "PATH": REASON." and whether the old file is
// unchanged or may have been damaged by a rewrite in place that failed.
std::string save_failure_text(const char* path, const qkf_saving::SaveFailure& failure);
