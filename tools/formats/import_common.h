// Steps shared by the binary font readers: a refusal at a byte offset, and a
// font of the input's cell allocated with a clear reason when memory runs out.
#pragma once

#include <string>

#include "font_formats.h"

namespace qkf {

// Sets the refusal "byte N: message"; returns false for the caller to return.
bool refuse_at(std::size_t offset, const std::string& message, FormatError* error);
// An allocated blank font of width x height (at most 250 x 250, checked by the
// caller); false with the reason when memory runs out.
bool allocate_font(int width, int height, qkFont* font, FormatError* error);
// Codes 0-126 imported, for the summary of an import.
int kept_glyphs(const bool (&assigned)[kExportedGlyphs]);

}  // namespace qkf
