// Reads a .qkf file into a font record. The file may hold any bytes at all, so
// nothing is allocated from a size that was not read and checked. The glyph
// data goes from the file straight into the font's one block of values, in one
// read, so a font costs about what one bulk read of the file does.
#include <fcntl.h>

#include <algorithm>

#include "qkf_format_internal.h"
#include "qkfont.h"
#include "scatter_io.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

using qkf_internal::decode_le32;

#ifdef _WIN32
int open_for_reading(const char* path) {
    return _open(path, _O_RDONLY | _O_BINARY);
}
void close_file(int descriptor) {
    _close(descriptor);
}
#else
int open_for_reading(const char* path) {
    return open(path, O_RDONLY | O_CLOEXEC);
}
void close_file(int descriptor) {
    close(descriptor);
}
#endif

class InputFile {
  public:
    explicit InputFile(const char* path) : descriptor_(open_for_reading(path)) {}
    ~InputFile() {
        if (descriptor_ >= 0) {
            close_file(descriptor_);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return descriptor_ >= 0; }
    std::size_t read(const qkf_internal::InputPiece* pieces, std::size_t count) {
        return qkf_internal::read_pieces(descriptor_, pieces, count);
    }

  private:
    int descriptor_;
};

void make_blank(qkFont* font) {
    init_font(font, qkf_internal::kBlankWidth, qkf_internal::kBlankHeight, 0);
}

bool size_accepted(int side) {
    return side >= 0 && side <= kMaxFontSide;
}

// Turns the values read from the file into numbers, and gives the rest, for
// which the file held no data, the font's transparent colour.
void finish_values(const qkFont* font, std::size_t valuesRead) {
    int* values = qkf_internal::glyph_values(font);
    if (values == nullptr) {
        return;
    }
    const std::size_t count = kGlyphSlots *
                              qkf_internal::glyph_file_bytes(font->width, font->height) /
                              qkf_internal::kValueBytes;
    qkf_internal::decode_le32_in_place(values, valuesRead);
    std::fill(values + valuesRead, values + count, font->transparent);
}

}  // namespace

void read_font(qkFont* font, const char* path) {
    free_font(font);
    InputFile file(path);
    if (!file.is_open()) {
        return;
    }

    unsigned char header[kQkfHeaderBytes];
    const qkf_internal::InputPiece headerPiece{header, sizeof header};
    if (file.read(&headerPiece, 1) < sizeof header ||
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

    // The writer stores 127 glyphs; a file that carries a 128th fills slot 127,
    // and anything after that is not read.
    const qkf_internal::InputPiece values{
        qkf_internal::glyph_values(font),
        kGlyphSlots * qkf_internal::glyph_file_bytes(width, height)};
    const std::size_t got = values.size > 0 ? file.read(&values, 1) : 0;
    finish_values(font, got / qkf_internal::kValueBytes);
}
