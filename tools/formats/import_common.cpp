// Steps shared by the binary font readers.
#include "import_common.h"

namespace qkf {

bool refuse_at(std::size_t offset, const std::string& message, FormatError* error) {
    // The message names the byte offset; returning false lets callers write `return
    // refuse_at(...)`.
    error->where = "byte " + std::to_string(offset);
    error->message = message;
    return false;
}

bool allocate_font(int width, int height, qkFont* font, FormatError* error) {
    init_font(font, width, height, 0);
    // A null first glyph is taken as a failed allocation. The partial font is then freed, and
    // `where` stays empty because no input position is at fault.
    if (font->glyphs[0] != nullptr)
        return true;
    free_font(font);
    error->where.clear();
    error->message = "out of memory for a " + std::to_string(width) + " x " +
                     std::to_string(height) + " font";
    return false;
}

int kept_glyphs(const bool (&assigned)[kExportedGlyphs]) {
    int kept = 0;
    // The number of true entries in the array.
    for (const bool isAssigned : assigned)
        kept += isAssigned ? 1 : 0;
    return kept;
}

}  // namespace qkf
