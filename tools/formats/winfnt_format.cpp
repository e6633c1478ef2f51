// Windows raster font resources (.fnt), versions 2 and 3: a header of the
// font's metrics, a table of each character's width and bitmap offset, and
// the bitmaps, each stored as strips of 8 columns, every strip top to bottom,
// the leftmost pixel of a byte in its most significant bit.
#include <algorithm>
#include <string>

#include "byte_io.h"
#include "font_formats.h"
#include "import_common.h"
#include "winfnt_layout.h"

namespace qkf {
namespace {

// The entry sizes differ because a version 2 entry has a 16-bit width and a 16-bit bitmap offset,
// while a version 3 entry has a 16-bit width and a 32-bit offset, as the export loop writes them.
constexpr std::size_t kVersion2HeaderBytes = 118;
constexpr std::size_t kVersion3HeaderBytes = 148;
constexpr std::size_t kVersion2EntryBytes = 4;
constexpr std::size_t kVersion3EntryBytes = 6;
constexpr std::uint32_t kVersion2 = 0x200;
constexpr std::uint32_t kVersion3 = 0x300;
constexpr std::uint32_t kVersion2Limit = 0xFFFF;  // its bitmap offsets are 16 bits
// The point size is derived from the pixel height at 96 dots per inch.
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kNormalWeight = 400;
constexpr int kFixedPitchModernFamily = 0x30;
constexpr std::uint32_t kFlagFixed = 0x0001;
constexpr std::uint32_t kFlagOneColour = 0x0010;
constexpr std::uint32_t kTypeVector = 0x0001;

// Field offsets in the header.
enum HeaderField : std::size_t {
    kVersion = 0,
    kSize = 2,
    kCopyright = 6,
    kType = 66,
    kPoints = 68,
    kVertRes = 70,
    kHorizRes = 72,
    kAscent = 74,
    kWeight = 83,
    kPixWidth = 86,
    kPixHeight = 88,
    kPitchAndFamily = 90,
    kAvgWidth = 91,
    kMaxWidth = 93,
    kFirstChar = 95,
    kLastChar = 96,
    kDefaultChar = 97,
    kBreakChar = 98,
    kWidthBytes = 99,
    kFace = 105,
    kBitsOffset = 113,
    // At 118 this field lies past the whole version 2 header, which is where that version's table
    // starts, so it is written only for version 3.
    kFlags = 118,
};

// Only the low 8 bits of `value` are stored.
void set_byte(std::string* out, std::size_t offset, unsigned value) {
    (*out)[offset] = static_cast<char>(value & 0xFFu);
}

}  // namespace

// The file is laid out as header, character table, bitmaps, and then the face name with its NUL.
// Every exported code gets the full cell width, so the font is fixed pitch and the colours of the
// pixels are lost.
bool export_winfnt(const qkFont& font, const WinFntExportOptions& options, std::string* fnt,
                   std::string* error) {
    const int width = font.width;
    const int height = font.height;
    if (width <= 0 || height <= 0) {
        *error = "a font of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels cannot be a Windows font";
        return false;
    }
    const int last = kExportedGlyphs - 1;
    // The table has one entry per exported code plus the end entry, so `entries - 1` bitmaps are
    // stored.
    const std::size_t entries = static_cast<std::size_t>(last) + 2;  // and one past the last
    // Each 8-column strip holds one byte per row. Example: a 10 x 16 cell needs (10 + 7) / 8 = 2
    // strips, which is 32 bytes per glyph.
    const std::size_t strips = static_cast<std::size_t>((width + 7) / 8);
    const std::size_t glyphBytes = strips * static_cast<std::size_t>(height);
    const std::string face = options.face.substr(0, kMaxFaceBytes);
    // Version 2 when every offset fits its 16 bits, else version 3.
    std::size_t bitsEnd =
        kVersion2HeaderBytes + entries * kVersion2EntryBytes + glyphBytes * (entries - 1);
    // The size is first measured with version 2's smaller header and entries. Only when the face
    // name's NUL would lie past 0xFFFF is it measured again with version 3's layout.
    const bool version3 = bitsEnd + face.size() + 1 > kVersion2Limit;
    const std::size_t headerBytes = version3 ? kVersion3HeaderBytes : kVersion2HeaderBytes;
    const std::size_t entryBytes = version3 ? kVersion3EntryBytes : kVersion2EntryBytes;
    const std::size_t bitsOffset = headerBytes + entries * entryBytes;
    bitsEnd = bitsOffset + glyphBytes * (entries - 1);
    const std::size_t total = bitsEnd + face.size() + 1;
    // The size field that holds the total is 32 bits wide.
    if (total > 0xFFFFFFFFu) {
        *error = "the font is too large for a Windows font";
        return false;
    }
    std::string& out = *fnt;
    // The buffer is zero-filled, so unset header fields and unset bitmap bits are 0, and the byte
    // after the face name is already its NUL.
    out.assign(total, '\0');
    // A negative ascent in the options means the full cell height.
    const int ascent = options.ascent < 0 ? height : options.ascent;
    set_le16(&out, kVersion, version3 ? kVersion3 : kVersion2);
    set_le32(&out, kSize, static_cast<std::uint32_t>(total));
    const std::string copyright = "made by qkf";
    out.replace(kCopyright, copyright.size(), copyright);
    set_le16(&out, kType, 0);
    // The height is converted to points, rounded to the nearest. Example: height 13 gives (936 +
    // 48) / 96 = 10.
    set_le16(&out, kPoints, static_cast<std::uint32_t>((height * kPointsPerInch + kScreenDpi / 2) /
                                                       kScreenDpi));
    set_le16(&out, kVertRes, kScreenDpi);
    set_le16(&out, kHorizRes, kScreenDpi);
    set_le16(&out, kAscent, static_cast<std::uint32_t>(ascent));
    set_le16(&out, kWeight, kNormalWeight);
    set_le16(&out, kPixWidth, static_cast<std::uint32_t>(width));
    set_le16(&out, kPixHeight, static_cast<std::uint32_t>(height));
    set_byte(&out, kPitchAndFamily, kFixedPitchModernFamily);
    set_le16(&out, kAvgWidth, static_cast<std::uint32_t>(width));
    set_le16(&out, kMaxWidth, static_cast<std::uint32_t>(width));
    set_byte(&out, kFirstChar, 0);
    set_byte(&out, kLastChar, static_cast<unsigned>(last));
    set_byte(&out, kDefaultChar, '?');
    set_byte(&out, kBreakChar, ' ');
    // The row width in bytes is the strips of all entries, capped at 0xFFFE and made even by
    // clearing bit 0.
    set_le16(&out, kWidthBytes,
             static_cast<std::uint32_t>(std::min<std::size_t>(strips * entries, 0xFFFE) & ~1u));
    // The face field points to the end of the bitmaps, where the name is copied last.
    set_le32(&out, kFace, static_cast<std::uint32_t>(bitsEnd));
    set_le32(&out, kBitsOffset, static_cast<std::uint32_t>(bitsOffset));
    if (version3)
        set_le32(&out, kFlags, kFlagFixed | kFlagOneColour);
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::size_t at = headerBytes + entry * entryBytes;
        // The entry past the last character is the table's end: its bitmap is
        // the blank one of the last real character's size, shared with it.
        const std::size_t glyph = std::min(entry, entries - 2);
        // Both the end entry and the last character's entry point at the same bitmap.
        const std::size_t offset = bitsOffset + glyphBytes * glyph;
        set_le16(&out, at, static_cast<std::uint32_t>(width));
        if (version3)
            set_le32(&out, at + 2, static_cast<std::uint32_t>(offset));
        else
            set_le16(&out, at + 2, static_cast<std::uint32_t>(offset));
    }
    for (int code = 0; code <= last; ++code) {
        // Bitmaps are stored in code order, each glyphBytes long, starting at bitsOffset.
        char* strip = &out[bitsOffset + glyphBytes * static_cast<std::size_t>(code)];
        for (int x = 0; x < width; ++x) {
            const int* column = font.glyphs[code][x];
            // Pixel x lies in strip x / 8, at bit 0x80 >> (x % 8), and each row is one byte of
            // that strip. Example: x = 9 sets bit 0x40 of strip 1.
            char* rows = strip + static_cast<std::size_t>(x / 8) * static_cast<std::size_t>(height);
            const char bit = static_cast<char>(0x80u >> (x % 8));
            for (int y = 0; y < height; ++y) {
                if (column[y] != font.transparent)
                    rows[y] |= bit;
            }
        }
    }
    // Only the name's characters are copied here; its terminating NUL comes from the zero fill.
    out.replace(bitsEnd, face.size(), face);
    return true;
}

bool read_winfnt_header(const std::string& bytes, std::size_t base, WinFntFacts* facts,
                        FormatError* error) {
    const std::size_t size = bytes.size() - base;
    // Both versions need at least the version 2 header, so this is checked before the version
    // field is read. Version 3's longer header is checked once the version is known.
    if (size < kVersion2HeaderBytes)
        return refuse_at(bytes.size(), "the file ends inside the Windows font header", error);
    const std::uint32_t version = le16_at(bytes, base + kVersion);
    if (version != kVersion2 && version != kVersion3) {
        // The version is printed as major.minor: 0x100 reads "1.0".
        return refuse_at(base + kVersion, "Windows font version " + std::to_string(version >> 8) +
                                              "." + std::to_string(version & 0xFF) +
                                              " is not 2 or 3", error);
    }
    facts->version3 = version == kVersion3;
    facts->headerBytes = facts->version3 ? kVersion3HeaderBytes : kVersion2HeaderBytes;
    if (size < facts->headerBytes)
        return refuse_at(bytes.size(), "the file ends inside the Windows font header", error);
    // Bit 0 of the type field marks a vector font, which has no bitmaps to read.
    if ((le16_at(bytes, base + kType) & kTypeVector) != 0)
        return refuse_at(base + kType, "a vector font, not a bitmap font", error);
    facts->height = static_cast<int>(le16_at(bytes, base + kPixHeight));
    if (facts->height == 0 || facts->height > kMaxFontSide)
        return refuse_at(base + kPixHeight, "a height of " + std::to_string(facts->height) +
                                                " pixels; a font's cell is 1 to 250 a side",
                         error);
    facts->first = static_cast<unsigned char>(bytes[base + kFirstChar]);
    facts->last = static_cast<unsigned char>(bytes[base + kLastChar]);
    if (facts->first > facts->last)
        return refuse_at(base + kFirstChar, "first character " + std::to_string(facts->first) +
                                                " after the last, " + std::to_string(facts->last),
                         error);
    // The table counts the characters from first to last plus the end entry. Example: first 32,
    // last 126 gives 97 entries.
    const std::size_t entries = static_cast<std::size_t>(facts->last - facts->first) + 2;
    const std::size_t entryBytes = facts->version3 ? kVersion3EntryBytes : kVersion2EntryBytes;
    if (facts->headerBytes + entries * entryBytes > size)
        return refuse_at(bytes.size(), "the file ends inside the character table", error);
    return true;
}

// Refusal offsets count from the start of the whole file, since `base` is added to every position
// read.
bool import_winfnt_at(const std::string& bytes, std::size_t base, std::size_t end,
                      const WinFntImportOptions& options, qkFont* font, FormatError* error,
                      ImportSummary* summary) {
    // The font is freed before any check is made.
    free_font(font);
    // The copy ends at `end`, so every size and bounds check below treats the resource's end as
    // the end of the data.
    const std::string view = bytes.substr(0, end);
    WinFntFacts facts;
    if (!read_winfnt_header(view, base, &facts, error))
        return false;
    const std::size_t entryBytes = facts.version3 ? kVersion3EntryBytes : kVersion2EntryBytes;
    // Holds a glyph's width from the table and its bitmap's position in the view, with `base`
    // already added.
    struct Glyph {
        int width;
        std::size_t offset;
    };
    Glyph glyphs[kExportedGlyphs] = {};
    bool assigned[kExportedGlyphs] = {};
    int cellWidth = 0;
    // Codes the table covers but the font cannot hold are neither read nor checked. Codes outside
    // first..last stay unassigned.
    for (int code = facts.first; code <= facts.last && code < kExportedGlyphs; ++code) {
        const std::size_t at = base + facts.headerBytes +
                               static_cast<std::size_t>(code - facts.first) * entryBytes;
        const int width = static_cast<int>(le16_at(view, at));
        const std::size_t offset =
            facts.version3 ? le32_at(view, at + 2) : static_cast<std::size_t>(le16_at(view, at + 2));
        if (width > kMaxFontSide)
            return refuse_at(at, "character " + std::to_string(code) + " is " +
                                     std::to_string(width) + " pixels wide, more than 250",
                             error);
        const std::size_t glyphBytes =
            static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(facts.height);
        // The check subtracts instead of adding, so a huge 32-bit offset cannot wrap the sum.
        // Example: with 900 bytes after `base` and an offset of 880, only 20 bytes remain, so a 10
        // x 16 glyph needing 32 is refused.
        if (offset > view.size() - base || glyphBytes > view.size() - base - offset)
            return refuse_at(at, "the bitmap of character " + std::to_string(code) +
                                     " lies outside the font", error);
        glyphs[code] = {width, base + offset};
        assigned[code] = true;
        cellWidth = std::max(cellWidth, width);
    }
    // The cell is as wide as the widest character read.
    if (!allocate_font(cellWidth, facts.height, font, error))
        return false;
    const int colour = static_cast<int>(options.colour);
    for (int code = 0; code < kExportedGlyphs; ++code) {
        if (!assigned[code])
            continue;
        const unsigned char* strips =
            reinterpret_cast<const unsigned char*>(view.data()) + glyphs[code].offset;
        for (int x = 0; x < glyphs[code].width; ++x) {
            // Columns only up to each glyph's own width are filled.
            const unsigned char* rows = strips + static_cast<std::size_t>(x / 8) * facts.height;
            int* column = font->glyphs[code][x];
            // The leftmost pixel of each byte is its most significant bit.
            const int shift = 7 - x % 8;
            // Without a branch: the bits of a glyph are as good as random.
            for (int y = 0; y < facts.height; ++y)
                column[y] = colour & -((rows[y] >> shift) & 1);
        }
    }
    if (summary != nullptr) {
        // `read` counts every character in the table, including those past the kept codes.
        summary->read = facts.last - facts.first + 1;
        summary->kept = kept_glyphs(assigned);
    }
    return true;
}

bool import_winfnt(const std::string& bytes, const WinFntImportOptions& options, qkFont* font,
                   FormatError* error, ImportSummary* summary) {
    // A plain .fnt file is one resource that spans the whole file.
    return import_winfnt_at(bytes, 0, bytes.size(), options, font, error, summary);
}

}  // namespace qkf
