// Reads a .qkf file into a font record. The file may hold any bytes at all, so
// nothing is allocated from a size that was not read and checked, and the glyph
// data goes from the file straight into the glyphs, one glyph per read.
#include <cstdio>
#include <memory>

#include "qkf_format_internal.h"
#include "qkfont.h"

namespace {

using qkf_internal::decode_le32;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void make_blank(qkFont* font) {
    init_font(font, qkf_internal::kBlankWidth, qkf_internal::kBlankHeight, 0);
}

bool size_accepted(int side) {
    return side >= 0 && side <= kMaxFontSide;
}

// Reads the next glyph into its value block, which holds the columns in file
// order, and returns how many bytes arrived: fewer than a glyph's worth only at
// the end of the input.
std::size_t read_glyph(std::FILE* file, int** glyph, std::size_t glyph_bytes) {
    return std::fread(glyph[0], 1, glyph_bytes, file);
}

// Turns the first `values_read` values of a glyph from file byte order into
// numbers, and gives the rest, for which the file held no data, the font's
// transparent colour.
void finish_glyph(const qkFont* font, int** glyph, std::size_t values_read) {
    if (font->width == 0) {
        return;
    }
    int* values = glyph[0];
    const std::size_t count =
        qkf_internal::glyph_file_bytes(font->width, font->height) / qkf_internal::kValueBytes;
    qkf_internal::decode_le32_in_place(values, values_read);
    for (std::size_t i = values_read; i < count; ++i) {
        values[i] = font->transparent;
    }
}

}  // namespace

void read_font(qkFont* font, const char* path) {
    free_font(font);
    File file(std::fopen(path, "rb"));
    if (!file) {
        return;
    }
    // Every read below is the whole header or a whole glyph, so the stream's
    // own buffer would only add a copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);

    unsigned char header[kQkfHeaderBytes];
    if (std::fread(header, 1, sizeof header, file.get()) < sizeof header ||
        decode_le32(header + qkf_internal::kMagicOffset) != kQkfMagic) {
        make_blank(font);
        return;
    }
    const int width = decode_le32(header + qkf_internal::kWidthOffset);
    const int height = decode_le32(header + qkf_internal::kHeightOffset);
    if (!size_accepted(width) || !size_accepted(height)) {
        make_blank(font);
        return;
    }
    if (!qkf_internal::allocate_glyph_storage(font, width, height)) {
        return;
    }
    font->transparent = decode_le32(header + qkf_internal::kTransparentOffset);

    // The writer stores 127 glyphs; a file that carries a 128th fills slot 127.
    const std::size_t glyph_bytes = qkf_internal::glyph_file_bytes(width, height);
    bool data_left = glyph_bytes > 0;
    for (int c = 0; c < kGlyphSlots; ++c) {
        std::size_t got = 0;
        if (data_left) {
            got = read_glyph(file.get(), font->glyphs[c], glyph_bytes);
            data_left = got == glyph_bytes;
        }
        finish_glyph(font, font->glyphs[c], got / qkf_internal::kValueBytes);
    }
}
