// .fon files: a 16-bit Windows library (the "NE" executable layout behind a
// DOS header) whose resources are a font directory and one or more .fnt fonts.
// The writer makes a library with the directory and one font; the reader takes
// any NE library's font resources.
#include <algorithm>
#include <string>
#include <vector>

#include "byte_io.h"
#include "font_formats.h"
#include "import_common.h"
#include "winfnt_layout.h"

namespace qkf {
namespace {

constexpr std::size_t kDosHeaderBytes = 64;
constexpr std::size_t kNewHeaderOffsetField = 0x3C;
// The writer places the NE header at this fixed offset, and the DOS header's unused bytes stay
// zero.
constexpr std::size_t kNewHeaderAt = 0x80;
constexpr std::size_t kNewHeaderBytes = 64;
constexpr std::uint32_t kResourceShift = 4;  // resources start on 16-byte boundaries
// Limit on the resource table's alignment shift. A 16-bit unit count shifted by 16 still fits in
// 32 bits.
constexpr std::uint32_t kMaxResourceShift = 16;
constexpr std::uint32_t kTypeFontDirectory = 0x8007;
constexpr std::uint32_t kTypeFont = 0x8008;
// ORed into a resource's name field, this marks the field as a number rather than a name offset.
// The font resource gets the number 1, while the directory's field points at "FONTDIR".
constexpr std::uint32_t kIntegerId = 0x8000;
constexpr std::uint32_t kFlagsMoveablePreload = 0x0C50;
constexpr std::uint32_t kFlagsMoveableDiscardable = 0x1C30;
constexpr std::size_t kDirectoryEntryHeaderBytes = 113;  // the .fnt header up to its face offset
// A type header is a type word, a count and 4 zero bytes; a resource entry is offset, length,
// flags and name words, then 4 zero bytes.
constexpr std::size_t kTypeEntryBytes = 8;
constexpr std::size_t kResourceEntryBytes = 12;
constexpr std::uint32_t kLibraryFlags = 0x8000;
constexpr std::uint32_t kWindowsTarget = 2;
constexpr std::uint32_t kWindows3 = 0x0300;

// Fields of the NE header, from its start.
enum NewHeaderField : std::size_t {
    kEntryTable = 0x04,
    kEntryTableBytes = 0x06,
    kFlags = 0x0C,
    kNonResidentBytes = 0x20,
    kSegmentTable = 0x22,
    kResourceTable = 0x24,
    kResidentNames = 0x26,
    kModuleReferences = 0x28,
    kImportedNames = 0x2A,
    // Unlike the 16-bit fields before it, this one is 32 bits and holds an absolute file offset.
    kNonResidentNames = 0x2C,
    kSegmentShift = 0x32,
    kTargetSystem = 0x36,
    kExpectedWindows = 0x3E,
};

// One byte holding the size, then the characters, with no terminator.
void put_pascal(std::string* out, const std::string& text) {
    out->push_back(static_cast<char>(text.size()));
    *out += text;
}

void align(std::string* out) {
    const std::size_t unit = std::size_t{1} << kResourceShift;
    // Pads with zeros to the next multiple of 16: a size of 130 becomes 144, and 144 stays.
    out->resize((out->size() + unit - 1) / unit * unit, '\0');
}

std::uint32_t in_units(std::size_t bytes) {
    const std::size_t unit = std::size_t{1} << kResourceShift;
    // Rounds up to 16-byte units: 17 bytes give 2 and 0 gives 0.
    return static_cast<std::uint32_t>((bytes + unit - 1) / unit);
}

// A module name: upper-case letters and digits of the face, "QKF" if none.
std::string module_name(const std::string& face) {
    std::string name;
    for (const char c : face) {
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += c;
        else if (c >= 'a' && c <= 'z')
            name += static_cast<char>(c - 'a' + 'A');
    }
    // The empty test comes before the cut to 8 characters. For example, "my font 8x16" gives
    // "MYFONT8X16", which is cut to "MYFONT8X", and "--" gives "QKF".
    return name.empty() ? "QKF" : name.substr(0, 8);
}

}  // namespace

// Builds the whole library in memory: DOS and NE headers, resource and name tables, then the
// directory and the font, each at a 16-byte boundary. The two resource entries are filled last,
// once those positions are known.
bool export_fon(const qkFont& font, const WinFntExportOptions& options, std::string* fon,
                std::string* error) {
    std::string fnt;
    if (!export_winfnt(font, options, &fnt, error))
        return false;
    // A resource's length is a 16-bit count of 16-byte units, so a .fnt over 1,048,560 bytes
    // cannot be described.
    if (in_units(fnt.size()) > 0xFFFF) {
        *error = "the font is too large for a .fon file";
        return false;
    }
    const std::string face = options.face.substr(0, kMaxFaceBytes);
    std::string out(kNewHeaderAt + kNewHeaderBytes, '\0');
    out[0] = 'M';
    out[1] = 'Z';
    set_le16(&out, 0x18, kDosHeaderBytes);  // the relocation table's place marks a new executable
    set_le32(&out, kNewHeaderOffsetField, kNewHeaderAt);
    out[kNewHeaderAt] = 'N';
    out[kNewHeaderAt + 1] = 'E';
    const auto field = [&out](std::size_t at, std::uint32_t value) {
        set_le16(&out, kNewHeaderAt + at, value);
    };
    // NE tables are located by offsets from the NE header, so every table is placed at the current
    // end.
    const auto here = [&out] { return static_cast<std::uint32_t>(out.size() - kNewHeaderAt); };

    // Resource table: the directory, then the font, then the directory's name.
    field(kSegmentTable, here());
    field(kResourceTable, here());
    const std::size_t table = out.size();
    // The table starts with the shift that the reader applies to every offset and length.
    put_le16(&out, kResourceShift);
    put_le16(&out, kTypeFontDirectory);
    put_le16(&out, 1);
    put_le32(&out, 0);
    // Left zero here; filled once the directory's place and size are known.
    const std::size_t directoryEntry = out.size();
    out.append(kResourceEntryBytes, '\0');
    put_le16(&out, kTypeFont);
    put_le16(&out, 1);
    put_le32(&out, 0);
    const std::size_t fontEntry = out.size();
    out.append(kResourceEntryBytes, '\0');
    // A type of 0 ends the type list; the reader stops at it.
    put_le16(&out, 0);
    // Resource name offsets count from the resource table's start.
    const std::size_t directoryName = out.size() - table;
    put_pascal(&out, "FONTDIR");
    // A zero length byte ends the resource names.
    out.push_back('\0');

    // The module name with ordinal 0, then a zero byte ending the list.
    field(kResidentNames, here());
    put_pascal(&out, module_name(face));
    put_le16(&out, 0);
    out.push_back('\0');
    // There are no module references, and the imported names table is a single zero byte.
    field(kModuleReferences, here());
    field(kImportedNames, here());
    out.push_back('\0');
    field(kEntryTable, here());
    field(kEntryTableBytes, 2);
    put_le16(&out, 0);

    // The description string, ordinal 0 and a terminator; the size stored below counts all three.
    const std::size_t nonResident = out.size();
    set_le32(&out, kNewHeaderAt + kNonResidentNames, static_cast<std::uint32_t>(nonResident));
    put_pascal(&out, "FONTRES 100,96,96 : " + face);
    put_le16(&out, 0);
    out.push_back('\0');
    field(kNonResidentBytes, static_cast<std::uint32_t>(out.size() - nonResident));
    field(kFlags, kLibraryFlags);
    field(kSegmentShift, kResourceShift);
    out[kNewHeaderAt + kTargetSystem] = static_cast<char>(kWindowsTarget);
    field(kExpectedWindows, kWindows3);

    // The directory: one entry, the font's header, no device, its face.
    align(&out);
    const std::size_t directory = out.size();
    // A count of one font, then 1, the same number the font resource's id carries.
    put_le16(&out, 1);
    put_le16(&out, 1);
    // Copies the first kDirectoryEntryHeaderBytes bytes of the .fnt, followed by an empty string
    // and the NUL-terminated face.
    out.append(fnt, 0, kDirectoryEntryHeaderBytes);
    out.push_back('\0');
    out += face;
    out.push_back('\0');
    // Measured before the padding; the length in units rounds up anyway.
    const std::size_t directoryBytes = out.size() - directory;
    align(&out);
    const std::size_t fontAt = out.size();
    out += fnt;
    // Pads the file's end so the font fills whole units.
    align(&out);

    // Stores absolute offsets in units: for example, a directory at byte 0x1A0 is stored as 0x1A.
    set_le16(&out, directoryEntry, in_units(directory));
    set_le16(&out, directoryEntry + 2, in_units(directoryBytes));
    set_le16(&out, directoryEntry + 4, kFlagsMoveablePreload);
    set_le16(&out, directoryEntry + 6, static_cast<std::uint32_t>(directoryName));
    set_le16(&out, fontEntry, in_units(fontAt));
    set_le16(&out, fontEntry + 2, in_units(fnt.size()));
    set_le16(&out, fontEntry + 4, kFlagsMoveableDiscardable);
    set_le16(&out, fontEntry + 6, kIntegerId | 1);
    *fon = std::move(out);
    return true;
}

bool import_fon(const std::string& bytes, const WinFntImportOptions& options, qkFont* font,
                FormatError* error, ImportSummary* summary) {
    // Freed first, so every refusal leaves *font empty.
    free_font(font);
    if (bytes.size() < kDosHeaderBytes || bytes[0] != 'M' || bytes[1] != 'Z')
        return refuse_at(0, "not a .fon file (no DOS header)", error);
    const std::size_t header = le32_at(bytes, kNewHeaderOffsetField);
    // Tests the offset before subtracting so the check cannot wrap. The 64 bytes it guarantees
    // cover every header field read below.
    if (header > bytes.size() || bytes.size() - header < kNewHeaderBytes)
        return refuse_at(kNewHeaderOffsetField, "the library header lies outside the file", error);
    // A PE library is recognised only to give a clearer refusal.
    if (bytes[header] == 'P' && bytes[header + 1] == 'E')
        return refuse_at(header, "a 32-bit (PE) font library; only 16-bit (NE) .fon files are read",
                         error);
    if (bytes[header] != 'N' || bytes[header + 1] != 'E')
        return refuse_at(header, "not a 16-bit Windows library (no NE header)", error);
    // The resource table's offset counts from the NE header.
    std::size_t at = header + le16_at(bytes, header + kResourceTable);
    if (at + 2 > bytes.size())
        return refuse_at(header + kResourceTable, "the resource table lies outside the file",
                         error);
    const std::uint32_t shift = le16_at(bytes, at);
    if (shift > kMaxResourceShift)
        return refuse_at(at, "resource alignment shift " + std::to_string(shift) +
                                 " is more than 16", error);
    at += 2;
    // Byte ranges of the font resources in table order; options.index counts them from 1.
    std::vector<std::pair<std::size_t, std::size_t>> fonts;  // start, end
    for (;;) {
        if (at + 2 > bytes.size())
            return refuse_at(at, "the resource table ends without its end mark", error);
        const std::uint32_t type = le16_at(bytes, at);
        if (type == 0)
            break;
        if (at + kTypeEntryBytes > bytes.size())
            return refuse_at(at, "the resource table ends inside a type", error);
        const std::size_t count = le16_at(bytes, at + 2);
        at += kTypeEntryBytes;
        // Compared against the bytes left instead of adding to `at`, so that no sum can wrap.
        if (count * kResourceEntryBytes > bytes.size() - at)
            return refuse_at(at, "the resource table ends inside a type", error);
        // Runs only for font resources; entries of any other type are skipped as a block below.
        for (std::size_t entry = 0; entry < count && type == kTypeFont; ++entry) {
            // For example, a stored offset of 0x1A with a shift of 4 is byte 0x1A0.
            const std::size_t start = static_cast<std::size_t>(le16_at(bytes, at)) << shift;
            const std::size_t length = static_cast<std::size_t>(le16_at(bytes, at + 2)) << shift;
            if (start >= bytes.size())
                return refuse_at(at, "font resource " + std::to_string(fonts.size() + 1) +
                                         " lies outside the file", error);
            // The end is clipped to the file, so a resource whose length runs past it keeps only
            // the bytes present for import_winfnt_at to judge.
            fonts.emplace_back(start, std::min(bytes.size(), start + length));
            at += kResourceEntryBytes;
        }
        if (type != kTypeFont)
            at += count * kResourceEntryBytes;
    }
    if (fonts.empty())
        return refuse_at(header, "the library holds no font resource", error);
    // The message carries no byte position: with 2 fonts and index 3 it reads "the file holds 2
    // fonts, not 3".
    if (static_cast<std::size_t>(options.index) > fonts.size()) {
        error->where.clear();
        error->message = "the file holds " + std::to_string(fonts.size()) + " font" +
                         (fonts.size() == 1 ? "" : "s") + ", not " + std::to_string(options.index);
        return false;
    }
    const auto& chosen = fonts[static_cast<std::size_t>(options.index) - 1];
    if (!import_winfnt_at(bytes, chosen.first, chosen.second, options, font, error, summary))
        return false;
    // The number of fonts is recorded only after the chosen font was read.
    if (summary != nullptr)
        summary->fonts = static_cast<int>(fonts.size());
    return true;
}

}  // namespace qkf
