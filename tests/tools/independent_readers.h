// Readers that are not qkf's, to check what it writes and reads: FreeType for
// BDF and Windows .fnt/.fon, and a small PSF reader of the test's own (with
// zlib for .psf.gz), written from the format's description.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "font_fixtures.h"

namespace tooltest {

// What FreeType makes of every code 0-126 of a font file (its font number
// `faceIndex`, from 0), compared with the .qkf font's set pixels (baseline `ascent`
// rows below the cell's top); "" when every glyph is the same, else the first
// difference.
inline std::string freetype_difference(const std::string& file, const TestFont& font, int ascent,
                                       const std::string& format, long faceIndex = 0) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return "FreeType does not start";
    FT_Face face = nullptr;
    std::string difference;
    if (FT_New_Face(library, file.c_str(), faceIndex, &face) != 0) {
        FT_Done_FreeType(library);
        return "FreeType cannot read " + file;
    }
    if (format != FT_Get_Font_Format(face))
        difference = std::string("FreeType reads it as ") + FT_Get_Font_Format(face);
    if (face->charmap == nullptr && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
    for (int code = 0; code < 127 && difference.empty(); ++code) {
        const std::string glyph = "code " + std::to_string(code) + ": ";
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0) {
            difference = glyph + "not loaded";
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || static_cast<int>(bitmap.width) != font.width ||
            static_cast<int>(bitmap.rows) != font.height || slot->bitmap_left != 0 ||
            slot->bitmap_top != ascent) {
            difference = glyph + "a bitmap of " + std::to_string(bitmap.width) + " x " +
                         std::to_string(bitmap.rows) + " at " + std::to_string(slot->bitmap_left) +
                         ", " + std::to_string(slot->bitmap_top);
            break;
        }
        for (int y = 0; y < font.height && difference.empty(); ++y) {
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < font.width; ++x) {
                const bool on = (row[x / 8] & (0x80 >> (x % 8))) != 0;
                if (on != font.set(code, x, y)) {
                    difference = glyph + "pixel " + std::to_string(x) + "," + std::to_string(y);
                    break;
                }
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return difference;
}

// A PSF font as the test reads it: glyph bitmaps (rows of whole bytes, the
// leftmost pixel the high bit) and the first glyph of each Unicode code point.
struct PsfFont {
    int width = 0;
    int height = 0;
    std::vector<std::vector<unsigned char>> glyphs;
    std::map<std::uint32_t, int> glyphOf;
    bool hasTable = false;

    bool set(int glyph, int x, int y) const {
        const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
        return (glyphs[glyph][y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
    }
    // The glyph a code gets: by the table, or the glyph of that number.
    int glyph_of(int code) const {
        if (!hasTable)
            return code < static_cast<int>(glyphs.size()) ? code : -1;
        const auto found = glyphOf.find(static_cast<std::uint32_t>(code));
        return found == glyphOf.end() ? -1 : found->second;
    }
};

inline std::string gunzipped(const std::string& bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1F ||
        static_cast<unsigned char>(bytes[1]) != 0x8B) {
        return bytes;
    }
    std::string out;
    z_stream stream{};
    inflateInit2(&stream, 16 + MAX_WBITS);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

// Reads a well-formed PSF 1 or 2 (the test's inputs are), empty when not one.
inline PsfFont read_psf(const std::string& path) {
    const std::string bytes = gunzipped(read_text(path));
    const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const auto word = [&byte](std::size_t at) {
        return static_cast<std::uint32_t>(byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 |
                                          byte(at + 3) << 24);
    };
    PsfFont font;
    std::size_t count = 0, size = 0, at = 0;
    bool utf8 = false;
    if (bytes.size() >= 4 && byte(0) == 0x36 && byte(1) == 0x04) {
        font.width = 8;
        font.height = byte(3);
        count = (byte(2) & 1) != 0 ? 512 : 256;
        size = static_cast<std::size_t>(font.height);
        at = 4;
        font.hasTable = (byte(2) & 6) != 0;
    } else if (bytes.size() >= 32 && word(0) == 0x864AB572u) {
        at = word(8);
        font.hasTable = (word(12) & 1) != 0;
        count = word(16);
        size = word(20);
        font.height = static_cast<int>(word(24));
        font.width = static_cast<int>(word(28));
        utf8 = true;
    } else {
        return PsfFont();
    }
    for (std::size_t glyph = 0; glyph < count; ++glyph, at += size)
        font.glyphs.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    for (std::size_t glyph = 0; font.hasTable && glyph < count; ++glyph) {
        bool sequences = false;
        for (;;) {
            std::uint32_t value = 0;
            if (!utf8) {
                value = byte(at) | byte(at + 1) << 8;
                at += 2;
                if (value == 0xFFFF)
                    break;
                sequences = sequences || value == 0xFFFE;
            } else {
                const unsigned char lead = byte(at++);
                if (lead == 0xFF)
                    break;
                if (lead == 0xFE) {
                    sequences = true;
                    continue;
                }
                int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                value = more == 0 ? lead : lead & (0x3F >> more);
                for (; more > 0; --more)
                    value = value << 6 | (byte(at++) & 0x3F);
            }
            if (!sequences && value != 0xFFFE)
                font.glyphOf.emplace(value, static_cast<int>(glyph));
        }
    }
    return font;
}

// "" when the .qkf holds, for every code 0-126, the PSF's glyph for it (blank
// where the PSF has none), else the first difference.
inline std::string psf_difference(const PsfFont& psf, const TestFont& font) {
    if (psf.width != font.width || psf.height != font.height) {
        return "the PSF is " + std::to_string(psf.width) + " x " + std::to_string(psf.height) +
               ", the .qkf " + std::to_string(font.width) + " x " + std::to_string(font.height);
    }
    for (int code = 0; code < 127; ++code) {
        const int glyph = psf.glyph_of(code);
        for (int x = 0; x < font.width; ++x) {
            for (int y = 0; y < font.height; ++y) {
                const bool want = glyph >= 0 && psf.set(glyph, x, y);
                if (want != font.set(code, x, y)) {
                    return "code " + std::to_string(code) + " pixel " + std::to_string(x) + "," +
                           std::to_string(y);
                }
            }
        }
    }
    return "";
}

}  // namespace tooltest
