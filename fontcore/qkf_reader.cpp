// Reads a .qkf file into a font record. The file may hold any bytes at all, so
// nothing is allocated from a size that was not read and checked. The glyph
// data goes from the file straight into the font's one block of values, in one
// read, so a font costs about what one bulk read of the file does.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

// Writes one line into the caller's buffer, cut to fit; the caller may pass none.
class Reason {
  public:
    Reason(char* buffer, std::size_t bytes) : buffer_(buffer), bytes_(bytes) { say("%s", ""); }

    template <typename... Values>
    void say(const char* format, Values... values) {
        if (buffer_ != nullptr && bytes_ > 0) {
            std::snprintf(buffer_, bytes_, format, values...);
        }
    }

  private:
    char* buffer_;
    std::size_t bytes_;
};

qkfReadStatus refuse_as_blank(qkFont* font, qkfReadStatus status) {
    make_blank(font);
    return font->width == qkf_internal::kBlankWidth ? status : QKF_READ_NO_MEMORY;
}

qkfReadStatus read_into(qkFont* font, const char* path, Reason& reason) {
    free_font(font);
    InputFile file(path);
    if (!file.is_open()) {
        reason.say("cannot open '%s': %s", path, std::strerror(errno));
        return QKF_READ_CANNOT_OPEN;
    }

    unsigned char header[kQkfHeaderBytes];
    const qkf_internal::InputPiece headerPiece{header, sizeof header};
    const std::size_t headerRead = file.read(&headerPiece, 1);
    if (headerRead < qkf_internal::kValueBytes ||
        decode_le32(header + qkf_internal::kMagicOffset) != kQkfMagic) {
        reason.say("'%s' is not a .qkf font (wrong magic number)", path);
        return refuse_as_blank(font, QKF_READ_NOT_QKF);
    }
    if (headerRead < sizeof header) {
        reason.say("'%s' ends inside the %d-byte header (%zu bytes)", path, kQkfHeaderBytes,
                   headerRead);
        return refuse_as_blank(font, QKF_READ_CUT_HEADER);
    }
    const int width = decode_le32(header + qkf_internal::kWidthOffset);
    const int height = decode_le32(header + qkf_internal::kHeightOffset);
    if (!size_accepted(width) || !size_accepted(height)) {
        reason.say("'%s' has size %d x %d, outside 0..%d", path, width, height, kMaxFontSide);
        return refuse_as_blank(font, QKF_READ_BAD_SIZE);
    }
    if (!qkf_internal::allocate_glyph_storage(font, width, height)) {
        reason.say("not enough memory for the %d x %d font '%s'", width, height, path);
        return QKF_READ_NO_MEMORY;
    }
    font->transparent = decode_le32(header + qkf_internal::kTransparentOffset);

    // The writer stores 127 glyphs; a file that carries a 128th fills slot 127,
    // and anything after that is not read.
    const qkf_internal::InputPiece values{
        qkf_internal::glyph_values(font),
        kGlyphSlots * qkf_internal::glyph_file_bytes(width, height)};
    const std::size_t got = values.size > 0 ? file.read(&values, 1) : 0;
    finish_values(font, got / qkf_internal::kValueBytes);
    const std::size_t stored = kStoredGlyphs * qkf_internal::glyph_file_bytes(width, height);
    if (got < stored) {
        reason.say("'%s' is short: %zu of its %zu bytes of glyph data", path, got, stored);
        return QKF_READ_SHORT;
    }
    return QKF_READ_OK;
}

}  // namespace

void read_font(qkFont* font, const char* path) {
    Reason none(nullptr, 0);
    read_into(font, path, none);
}

qkfReadStatus read_font_status(qkFont* font, const char* path, char* reason,
                               std::size_t reasonBytes) {
    Reason told(reason, reasonBytes);
    return read_into(font, path, told);
}
