// PSF console fonts. Version 1: 8 pixels wide, 256 or 512 glyphs, a table of
// 16-bit code points; version 2: any size and count, a table in UTF-8. Both
// may come gzip-compressed. Every glyph row is whole bytes, the leftmost pixel
// in the most significant bit.
#include <zlib.h>

#include <cstring>
#include <string>

#include "byte_io.h"
#include "font_formats.h"
#include "import_common.h"

namespace qkf {
namespace {

// Compared byte for byte with the start of the data by starts_with; the version-2 and gzip magic
// numbers below are matched the same way, and the version-2 magic is also written out by
// export_psf.
constexpr unsigned char kPsf1Magic[] = {0x36, 0x04};
constexpr unsigned char kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr unsigned char kGzipMagic[] = {0x1F, 0x8B};
// Bits of the version-1 mode byte: glyph count 512 instead of 256, a Unicode table, and a table
// with sequences; either of the last two places a table after the glyphs.
constexpr std::uint32_t kPsf1Has512 = 0x01;
constexpr std::uint32_t kPsf1HasTable = 0x02;
constexpr std::uint32_t kPsf1HasSequences = 0x04;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::size_t kPsf2HeaderBytes = 32;
// In the version-1 table every 16-bit entry after this one, up to the end marker, belongs to
// sequences and is skipped.
constexpr std::uint32_t kPsf1Separator = 0xFFFE;  // sequences follow
constexpr std::uint32_t kPsf1End = 0xFFFF;
constexpr unsigned char kPsf2Separator = 0xFE;
constexpr unsigned char kPsf2End = 0xFF;
// Cap on the version-2 glyph count, 1 << 20 = 1048576, which keeps glyphs * glyphBytes bounded
// before the file-size check.
constexpr std::uint32_t kMaxGlyphs = 1u << 20;
// Far above any console font (a full Unicode PSF of 32 x 32 is a few MiB).
constexpr std::size_t kMaxInflatedBytes = std::size_t{64} << 20;
// The glyph count export_psf always writes, whatever kExportedGlyphs is; glyphs past the exported
// codes stay blank.
constexpr int kExportedPsfGlyphs = 256;

// False for data shorter than the magic, so a short file never reads past its end.
bool starts_with(const std::string& bytes, const unsigned char* magic, std::size_t size) {
    return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
}

// Inflates the whole gzip stream into *bytes in 32 KiB chunks, counting from offset 0 for errors;
// 16 + MAX_WBITS makes zlib expect a gzip wrapper.
bool gunzip(const std::string& packed, std::string* bytes, FormatError* error) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return refuse_at(0, "cannot start gzip decompression", error);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    char chunk[1 << 15];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        bytes->append(chunk, sizeof chunk - stream.avail_out);
        // Checked after each chunk, so at most one chunk past the limit is held before refusing.
        if (bytes->size() > kMaxInflatedBytes) {
            inflateEnd(&stream);
            return refuse_at(0, "the gzip data unpacks to more than 64 MiB", error);
        }
        // Z_BUF_ERROR only means no progress this call; while input remains the loop goes on, and
        // with none left the loop stops and the stream counts as cut short.
        if (status == Z_BUF_ERROR && stream.avail_in > 0)
            status = Z_OK;
    }
    // Offset of the first unconsumed input byte, reported as where the damage was found.
    const std::size_t at = packed.size() - stream.avail_in;
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return refuse_at(at, "the gzip data is damaged or cut short", error);
    return true;
}

// One PSF, its glyph data found and sized, mapped onto codes 0-126.
struct PsfLayout {
    int width = 0;
    int height = 0;
    std::uint32_t glyphs = 0;
    std::size_t glyphBytes = 0;
    std::size_t firstGlyph = 0;   // offset of glyph 0
    std::size_t table = 0;        // offset of the Unicode table, 0: none
    bool wideTable = false;       // version 1: 16-bit code points
    // Glyph index for each exported code, -1 while no table entry has named it.
    int glyphOfCode[kExportedGlyphs];
};

// The first glyph to name a code keeps it, so later duplicates are ignored; code points at or
// above kExportedGlyphs are dropped.
void assign(std::uint32_t codePoint, int glyph, PsfLayout* layout) {
    if (codePoint < static_cast<std::uint32_t>(kExportedGlyphs) && layout->glyphOfCode[codePoint] < 0)
        layout->glyphOfCode[codePoint] = glyph;
}

// Fills width, height, glyph count and size, and the offsets of glyph 0 and of the table, then
// refuses when the glyphs run past the data.
bool read_header(const std::string& bytes, PsfLayout* layout, FormatError* error) {
    if (starts_with(bytes, kPsf1Magic, sizeof kPsf1Magic)) {
        if (bytes.size() < kPsf1HeaderBytes)
            return refuse_at(bytes.size(), "the file ends inside the PSF header", error);
        const std::uint32_t mode = static_cast<unsigned char>(bytes[2]);
        layout->width = 8;
        layout->height = static_cast<unsigned char>(bytes[3]);
        layout->glyphs = (mode & kPsf1Has512) != 0 ? 512 : 256;
        // Version-1 glyphs are 8 pixels wide, so each row is one byte and a glyph is height bytes.
        layout->glyphBytes = static_cast<std::size_t>(layout->height);
        layout->firstGlyph = kPsf1HeaderBytes;
        layout->wideTable = true;
        if ((mode & (kPsf1HasTable | kPsf1HasSequences)) != 0)
            layout->table = layout->firstGlyph + layout->glyphs * layout->glyphBytes;
    } else if (starts_with(bytes, kPsf2Magic, sizeof kPsf2Magic)) {
        if (bytes.size() < kPsf2HeaderBytes)
            return refuse_at(bytes.size(), "the file ends inside the PSF header", error);
        const std::uint32_t version = le32_at(bytes, 4);
        const std::uint32_t headerBytes = le32_at(bytes, 8);
        const std::uint32_t flags = le32_at(bytes, 12);
        const std::uint32_t glyphs = le32_at(bytes, 16);
        const std::uint32_t glyphBytes = le32_at(bytes, 20);
        const std::uint32_t height = le32_at(bytes, 24);
        const std::uint32_t width = le32_at(bytes, 28);
        if (version != 0)
            return refuse_at(4, "PSF version " + std::to_string(version) + " is not 0", error);
        if (headerBytes < kPsf2HeaderBytes || headerBytes > bytes.size())
            return refuse_at(8, "header size " + std::to_string(headerBytes) +
                                    " is not from 32 to the file's size", error);
        // Refused before the glyph-size check so that check only sees sides within kMaxFontSide.
        if (width == 0 || height == 0 || width > kMaxFontSide || height > kMaxFontSide) {
            return refuse_at(24, "glyphs of " + std::to_string(width) + " x " +
                                     std::to_string(height) +
                                     " pixels; a font's cell is 1 to 250 a side", error);
        }
        // Rows are whole bytes: a 12 x 20 glyph needs 20 * ((12 + 7) / 8) = 40 bytes.
        if (glyphBytes != height * ((width + 7) / 8))
            return refuse_at(20, "glyph size " + std::to_string(glyphBytes) + " does not fit " +
                                     std::to_string(width) + " x " + std::to_string(height),
                             error);
        if (glyphs == 0 || glyphs > kMaxGlyphs)
            return refuse_at(16, "glyph count " + std::to_string(glyphs) +
                                     " is not from 1 to " + std::to_string(kMaxGlyphs), error);
        layout->width = static_cast<int>(width);
        layout->height = static_cast<int>(height);
        layout->glyphs = glyphs;
        layout->glyphBytes = glyphBytes;
        // A header larger than 32 bytes is skipped; glyph 0 starts at the stated header size.
        layout->firstGlyph = headerBytes;
        if ((flags & kPsf2HasTable) != 0)
            layout->table = layout->firstGlyph + layout->glyphs * layout->glyphBytes;
    } else {
        return refuse_at(0, "not a PSF font (no PSF magic number)", error);
    }
    // Only version 1 reaches this with height 0, since version 2 refused it above; offset 3 is its
    // height byte.
    if (layout->height == 0)
        return refuse_at(3, "glyphs of 8 x 0 pixels; a font's cell is 1 to 250 a side", error);
    // The table offset set above equals this end, so the table never starts inside the glyphs.
    const std::size_t end = layout->firstGlyph + layout->glyphs * layout->glyphBytes;
    if (end > bytes.size()) {
        return refuse_at(bytes.size(), "the file ends inside the glyphs (" +
                                           std::to_string(layout->glyphs) + " of " +
                                           std::to_string(layout->glyphBytes) + " bytes)",
                         error);
    }
    return true;
}

// Version 1: 16-bit code points; a glyph's list ends with FFFF, FFFE starts
// its sequences, which name no single code.
bool read_wide_table(const std::string& bytes, PsfLayout* layout, FormatError* error) {
    // Reads one entry list per glyph, in glyph order; bytes after the last glyph's end marker are
    // not read.
    std::size_t at = layout->table;
    for (std::uint32_t glyph = 0; glyph < layout->glyphs; ++glyph) {
        bool inSequences = false;
        for (;;) {
            // Refuses when a glyph's list is not closed by the end marker before the data ends.
            if (at + 2 > bytes.size())
                return refuse_at(at, "the Unicode table ends at glyph " + std::to_string(glyph) +
                                         " of " + std::to_string(layout->glyphs), error);
            const std::uint32_t value = le16_at(bytes, at);
            at += 2;
            if (value == kPsf1End)
                break;
            if (value == kPsf1Separator)
                inSequences = true;
            else if (!inSequences)
                assign(value, static_cast<int>(glyph), layout);
        }
    }
    return true;
}

// Version 2: UTF-8; a glyph's list ends with FF, FE starts its sequences.
bool read_utf8_table(const std::string& bytes, PsfLayout* layout, FormatError* error) {
    // The same walk as the version-1 table, over UTF-8 sequences and single-byte markers.
    std::size_t at = layout->table;
    for (std::uint32_t glyph = 0; glyph < layout->glyphs; ++glyph) {
        bool inSequences = false;
        for (;;) {
            if (at >= bytes.size())
                return refuse_at(at, "the Unicode table ends at glyph " + std::to_string(glyph) +
                                         " of " + std::to_string(layout->glyphs), error);
            const unsigned char lead = static_cast<unsigned char>(bytes[at]);
            // The end and separator bytes are tested before decoding, so they never reach the
            // length rule below.
            if (lead == kPsf2End) {
                ++at;
                break;
            }
            if (lead == kPsf2Separator) {
                inSequences = true;
                ++at;
                continue;
            }
            // Sequence length from the lead byte; a continuation byte (0x80 to 0xBF) in lead
            // position gives 0 and is refused.
            const int length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4
                                             : lead >= 0xE0                  ? 3
                                             : lead >= 0xC0                  ? 2
                                                                             : 0;
            if (length == 0 || at + static_cast<std::size_t>(length) > bytes.size())
                return refuse_at(at, "the Unicode table is not UTF-8", error);
            // The lead keeps 0x3F >> (length - 1) bits: 0x1F for two bytes, 0x0F for three, 0x07
            // for four. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            std::uint32_t codePoint = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
            for (int i = 1; i < length; ++i) {
                const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
                if ((next & 0xC0) != 0x80)
                    return refuse_at(at, "the Unicode table is not UTF-8", error);
                codePoint = (codePoint << 6) | (next & 0x3Fu);
            }
            at += static_cast<std::size_t>(length);
            if (!inSequences)
                assign(codePoint, static_cast<int>(glyph), layout);
        }
    }
    return true;
}

// One byte below 0x80, otherwise the two-byte form: 0xE9 becomes C3 A9.
std::string utf8_of(int codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return text;
}

// Deflates bytes into a gzip stream in one call with maximum compression.
bool gzip(const std::string& bytes, std::string* packed, std::string* error) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        *error = "cannot start gzip compression";
        return false;
    }
    // The output is sized from deflateBound plus 32 bytes, so one Z_FINISH call is expected to end
    // the stream; any other status is reported as failure.
    packed->resize(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&(*packed)[0]);
    stream.avail_out = static_cast<uInt>(packed->size());
    const int status = deflate(&stream, Z_FINISH);
    // Trims the output to the bytes deflate wrote.
    packed->resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        *error = "gzip compression failed";
        return false;
    }
    return true;
}

}  // namespace

bool import_psf(const std::string& input, const PsfImportOptions& options, qkFont* font,
                FormatError* error, ImportSummary* summary) {
    free_font(font);
    std::string inflated;
    // Gzip is detected only by its two-byte magic; any other data is read as a PSF directly.
    const bool packed = starts_with(input, kGzipMagic, sizeof kGzipMagic);
    if (packed && !gunzip(input, &inflated, error))
        return false;
    // A reference to whichever buffer holds the PSF, so uncompressed input is not copied.
    const std::string& bytes = packed ? inflated : input;
    PsfLayout layout;
    for (int& glyph : layout.glyphOfCode)
        glyph = -1;
    if (!read_header(bytes, &layout, error))
        return false;
    // With a table, codes get only the glyphs it names; without one, code i takes glyph i when the
    // file has that many glyphs.
    if (layout.table != 0) {
        const bool read = layout.wideTable ? read_wide_table(bytes, &layout, error)
                                           : read_utf8_table(bytes, &layout, error);
        if (!read)
            return false;
    } else {
        for (int code = 0; code < kExportedGlyphs; ++code)
            layout.glyphOfCode[code] = static_cast<std::uint32_t>(code) < layout.glyphs ? code : -1;
    }
    if (!allocate_font(layout.width, layout.height, font, error))
        return false;
    const int colour = static_cast<int>(options.colour);
    // Bytes per glyph row: a 12-pixel width gives 2, and pixel 9 is then in byte 1 at shift 6.
    const std::size_t rowBytes = static_cast<std::size_t>((layout.width + 7) / 8);
    int kept = 0;
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const int glyph = layout.glyphOfCode[code];
        if (glyph < 0)
            continue;
        // Counts the exported codes that received a glyph, not the glyphs in the file.
        ++kept;
        const unsigned char* rows = reinterpret_cast<const unsigned char*>(bytes.data()) +
                                    layout.firstGlyph + static_cast<std::size_t>(glyph) * layout.glyphBytes;
        // Column by column, as the font stores its values.
        for (int x = 0; x < layout.width; ++x) {
            int* column = font->glyphs[code][x];
            const unsigned char* byte = rows + x / 8;
            const int shift = 7 - x % 8;
            // Without a branch: the bits of a glyph are as good as random.
            for (int y = 0; y < layout.height; ++y, byte += rowBytes)
                column[y] = colour & -((*byte >> shift) & 1);
        }
    }
    if (summary != nullptr) {
        // read is the file's whole glyph count, including glyphs no exported code uses.
        summary->read = static_cast<int>(layout.glyphs);
        summary->kept = kept;
    }
    return true;
}

// Writes a version-2 PSF of 256 glyphs with a UTF-8 table, optionally gzip-compressed.
bool export_psf(const qkFont& font, bool compress, std::string* bytes, std::string* error) {
    if (font.width <= 0 || font.height <= 0) {
        *error = "a font of " + std::to_string(font.width) + " x " + std::to_string(font.height) +
                 " pixels cannot be a PSF font";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>((font.width + 7) / 8);
    const std::size_t glyphBytes = rowBytes * static_cast<std::size_t>(font.height);
    std::string out;
    out.append(reinterpret_cast<const char*>(kPsf2Magic), sizeof kPsf2Magic);
    // Header fields in order: version 0, header size, flags, glyph count, glyph size, height,
    // width.
    put_le32(&out, 0);
    put_le32(&out, kPsf2HeaderBytes);
    put_le32(&out, kPsf2HasTable);
    put_le32(&out, kExportedPsfGlyphs);
    put_le32(&out, static_cast<std::uint32_t>(glyphBytes));
    put_le32(&out, static_cast<std::uint32_t>(font.height));
    put_le32(&out, static_cast<std::uint32_t>(font.width));
    // Zero-fills all glyph bytes, so bits are only OR-ed in and unused glyphs stay blank.
    out.resize(kPsf2HeaderBytes + glyphBytes * kExportedPsfGlyphs, '\0');
    for (int code = 0; code < kExportedGlyphs; ++code) {
        char* rows = &out[kPsf2HeaderBytes + glyphBytes * static_cast<std::size_t>(code)];
        for (int x = 0; x < font.width; ++x) {
            const int* column = font.glyphs[code][x];
            // The leftmost pixel of each byte takes the most significant bit.
            const char bit = static_cast<char>(0x80u >> (x % 8));
            for (int y = 0; y < font.height; ++y) {
                // Any value other than the transparent one becomes a set pixel, whatever its
                // colour.
                if (column[y] != font.transparent)
                    rows[static_cast<std::size_t>(y) * rowBytes + x / 8] |= bit;
            }
        }
    }
    // Each exported glyph lists its own code as its one code point; the rest get an empty list,
    // only the end byte.
    for (int glyph = 0; glyph < kExportedPsfGlyphs; ++glyph) {
        if (glyph < kExportedGlyphs)
            out += utf8_of(glyph);
        out += static_cast<char>(kPsf2End);
    }
    if (!compress) {
        *bytes = std::move(out);
        return true;
    }
    return gzip(out, bytes, error);
}

}  // namespace qkf
