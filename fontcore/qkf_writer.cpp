// Writes a font record as a .qkf file: the header, then glyphs 0 to 126 column
// by column, through a whole-file replacement. The glyphs go out straight from
// the font's memory, all in one gathering write where the platform has one.
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>

#include "file_saving.h"
#include "qkf_format_internal.h"
#include "qkfont.h"
#include "replacement_file.h"

namespace {

using qkf_internal::encode_le32;

bool has_pixels(const qkFont* font) {
    return font->width > 0 && font->height > 0;
}

// A record whose sizes promise pixels it does not hold cannot be written without
// inventing data, so it is refused before the old file is touched.
bool storage_complete(const qkFont* font) {
    if (!has_pixels(font)) {
        return true;
    }
    for (int c = 0; c < kStoredGlyphs; ++c) {
        if (font->glyphs[c] == nullptr) {
            return false;
        }
        for (int x = 0; x < font->width; ++x) {
            if (font->glyphs[c][x] == nullptr) {
                return false;
            }
        }
    }
    return true;
}

void encode_glyph(const qkFont* font, int c, unsigned char* bytes) {
    const std::size_t height = static_cast<std::size_t>(font->height);
    for (int x = 0; x < font->width; ++x) {
        qkf_internal::encode_le32_run(font->glyphs[c][x], height, bytes);
        bytes += height * qkf_internal::kValueBytes;
    }
}

// The glyph's values as they go into the file, when memory already holds them
// that way: a little-endian machine and columns back to back, as the font core
// allocates them. Null when they have to be encoded first.
const unsigned char* stored_glyph_bytes(const qkFont* font, int c) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    int** glyph = font->glyphs[c];
    // Compared as addresses: a rearranged column may lie in another block, and
    // pointer arithmetic must stay inside one.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(glyph[0]);
    const std::uintptr_t columnBytes = static_cast<std::uintptr_t>(font->height) * sizeof(int);
    for (int x = 1; x < font->width; ++x) {
        if (reinterpret_cast<std::uintptr_t>(glyph[x]) !=
            start + static_cast<std::uintptr_t>(x) * columnBytes) {
            return nullptr;
        }
    }
    return reinterpret_cast<const unsigned char*>(glyph[0]);
#else
    (void)font;
    (void)c;
    return nullptr;
#endif
}

}  // namespace

bool write_font(qkFont* font, const char* path) {
    qkf_saving::SaveFailure failure;
    return qkf_saving::write_font_reporting(font, path, &failure);
}

bool qkf_saving::write_font_reporting(qkFont* font, const char* path, SaveFailure* failure) {
    *failure = SaveFailure();
    if (!storage_complete(font)) {
        failure->error = EINVAL;
        return false;
    }
    const std::size_t glyphBytes = has_pixels(font) ? static_cast<std::size_t>(font->width) *
                                                          static_cast<std::size_t>(font->height) *
                                                          qkf_internal::kValueBytes
                                                    : 0;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[glyphBytes + 1]);
    if (!buffer) {
        failure->error = ENOMEM;
        return false;
    }

    qkf_internal::OutputPiece pieces[1 + kStoredGlyphs];
    std::size_t count = 0;
    unsigned char header[kQkfHeaderBytes];
    encode_le32(kQkfMagic, header + qkf_internal::kMagicOffset);
    encode_le32(font->width, header + qkf_internal::kWidthOffset);
    encode_le32(font->height, header + qkf_internal::kHeightOffset);
    encode_le32(font->transparent, header + qkf_internal::kTransparentOffset);
    pieces[count++] = qkf_internal::OutputPiece{header, sizeof header};

    qkf_internal::ReplacementFile file;
    const std::uint64_t size = sizeof header + std::uint64_t{glyphBytes} * kStoredGlyphs;
    bool ok = file.begin(path, size, pieces[0]);
    for (int c = 0; ok && glyphBytes > 0 && c < kStoredGlyphs; ++c) {
        const unsigned char* bytes = stored_glyph_bytes(font, c);
        if (bytes != nullptr) {
            pieces[count++] = qkf_internal::OutputPiece{bytes, glyphBytes};
            continue;
        }
        // The one encoding buffer is reused, so what is gathered so far goes
        // out before the next glyph is encoded into it.
        encode_glyph(font, c, buffer.get());
        pieces[count++] = qkf_internal::OutputPiece{buffer.get(), glyphBytes};
        ok = file.write(pieces, count);
        count = 0;
    }
    ok = ok && file.write(pieces, count) && file.commit();
    if (!ok) {
        *failure = file.failure();
    }
    return ok;
}
