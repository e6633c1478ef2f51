// What the .fnt reader and the .fon container share: the checked facts of a
// font resource's header and the reading of a resource inside a larger file.
#pragma once

#include <string>

#include "font_formats.h"

namespace qkf {

// Longest face name written; Windows keeps 31 characters of a face name.
constexpr std::size_t kMaxFaceBytes = 31;

struct WinFntFacts {
    bool version3 = false;
    std::size_t headerBytes = 0;
    int height = 0;
    int first = 0;  // first and last character codes
    int last = 0;
};

// Checks the header of the resource at `base`: version 2 or 3, a bitmap font,
// a height of 1 to 250, a character table inside the bytes.
bool read_winfnt_header(const std::string& bytes, std::size_t base, WinFntFacts* facts,
                        FormatError* error);
// Imports the resource that starts at `base` and ends at `end` (bitmap offsets
// count from `base`); refusals name offsets in the whole file.
bool import_winfnt_at(const std::string& bytes, std::size_t base, std::size_t end,
                      const WinFntImportOptions& options, qkFont* font, FormatError* error,
                      ImportSummary* summary);

}  // namespace qkf
