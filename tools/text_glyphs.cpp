// Reads only the glyphs a text uses: glyph c of a .qkf lies at byte
// 16 + 4 * width * height * c, so each is one read at a known place.
#include "text_glyphs.h"

#include <array>
#include <cstring>

#include "input_file.h"
#include "qkf_file.h"

namespace qkf {

bool TextGlyphs::load(const std::string& path, const std::string& text, std::string* error) {
    InputFile file;
    QkfFacts facts;
    if (!file.open(path, error) || !inspect_open_qkf(file, path, &facts, error) ||
        !check_complete(facts, path, error)) {
        return false;
    }
    std::array<bool, kGlyphSlots> used{};
    int usedCount = 0;
    for (const char character : text) {
        // A newline moves the pen and draws nothing, so its glyph is never read.
        const unsigned char code = static_cast<unsigned char>(character);
        if (code < kGlyphSlots && code != '\n' && !used[code]) {
            used[code] = true;
            ++usedCount;
        }
    }
    const std::size_t width = static_cast<std::size_t>(facts.width);
    const std::size_t height = static_cast<std::size_t>(facts.height);
    const std::size_t glyphValues = width * height;
    // Glyph storage: one blank glyph first, then the text's glyphs in code order.
    values_.assign(glyphValues * static_cast<std::size_t>(usedCount + 1),
                   static_cast<int>(facts.transparent));
    columns_.assign(width * kGlyphSlots, nullptr);
    zero(&font_);
    font_.width = facts.width;
    font_.height = facts.height;
    font_.transparent = static_cast<int>(facts.transparent);
    std::size_t next = 1;
    for (int code = 0; code < kGlyphSlots; ++code) {
        int* glyph = values_.data();
        const long long offset = kQkfHeaderBytes + facts.glyphBytes * code;
        if (used[code] && glyphValues > 0) {
            glyph = values_.data() + glyphValues * next++;
            // The file holds glyphs 0-126 (checked above); a 128th one is read when present.
            if (offset + facts.glyphBytes <= facts.size) {
                unsigned char* bytes = reinterpret_cast<unsigned char*>(glyph);
                const std::size_t count = glyphValues * sizeof(int);
                if (read_at(file, bytes, count, offset) != count) {
                    *error = "cannot read " + quoted(path) + ": it changed while being read";
                    return false;
                }
                for (std::size_t i = 0; i < glyphValues; ++i) {
                    const unsigned char* value = bytes + 4 * i;
                    glyph[i] = static_cast<int>(static_cast<unsigned>(value[0]) |
                                                static_cast<unsigned>(value[1]) << 8 |
                                                static_cast<unsigned>(value[2]) << 16 |
                                                static_cast<unsigned>(value[3]) << 24);
                }
            }
        }
        int** slot = columns_.data() + width * static_cast<std::size_t>(code);
        for (std::size_t x = 0; x < width; ++x)
            slot[x] = glyph + x * height;
        font_.glyphs[code] = slot;
    }
    return true;
}

}  // namespace qkf
