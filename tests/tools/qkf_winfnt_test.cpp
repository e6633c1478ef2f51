// `qkf export --format winfnt|fon` checked with FreeType as the independent
// reader (every glyph's bitmap equals the .qkf), import of both back, each font
// of a two-font .fon by its index, a real console font through a .fon, and
// malformed Windows fonts refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_fixtures.h"
#include "independent_readers.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::TestFont;

// Fixture for the Windows font tests. Files go into its scratch folder through path().
class QkfWinFnt : public tooltest::ScratchFolder {};

TEST_F(QkfWinFnt, FreeTypeReadsEveryExportedGlyphAndImportGivesThemBack) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::string> options;
        int ascent;
        // Worked out: 8 x 8 takes 8 bytes a glyph, about 1 KiB for 127 glyphs. 70 x 120 takes 9
        // bytes a row times 120, 1080 a glyph, about 134 KiB, so it needs version 3.
        int version;  // 2 while the glyphs fit its 64 KiB, else 3
    };
    const Case cases[] = {
        {"small", 8, 8, {}, 8, 2},
        {"odd", 13, 25, {"--ascent", "20"}, 20, 2},
        {"large", 70, 120, {}, 120, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestFont font =
            tooltest::patterned_font(c.width, c.height, 0x00010203, {0x00FFFFFF, 0x80000000});
        const std::string qkf = path(std::string(c.name) + ".qkf");
        font.write(qkf);
        for (const char* kind : {"fnt", "fon"}) {
            const std::string out = path(std::string(c.name) + "." + kind);
            std::vector<std::string> args = {"export", qkf, "-o", out};
            // A .fon name needs no --format, while the .fnt case passes "winfnt" explicitly.
            if (std::string(kind) == "fnt")
                args.insert(args.end(), {"--format", "winfnt"});
            args.insert(args.end(), c.options.begin(), c.options.end());
            const Outcome outcome = run(args);
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_EQ(tooltest::freetype_difference(out, font, c.ascent, "Windows FNT"), "") << kind;
            if (std::string(kind) == "fnt") {
                // The version is a little-endian 16-bit word at byte 0, so byte 1 holds the major
                // number, 2 or 3.
                EXPECT_EQ(tooltest::read_bytes(out)[1], c.version);
            }

            const std::string back = path(std::string(c.name) + "_" + kind + ".qkf");
            // A Windows bitmap keeps only ink or no ink, so every imported ink pixel takes
            // --colour 0A0B0C, stored as 0x0C0B0A, and every other pixel is 0.
            const Outcome imported = run({"import", out, "-o", back, "--colour", "0A0B0C"});
            ASSERT_EQ(imported.exitCode, 0) << imported.err;
            EXPECT_EQ(imported.err, "qkf: '" + out +
                                        "': 127 glyphs read, 127 kept (codes 0-126), 0 dropped\n");
            const TestFont again = TestFont::read(back);
            ASSERT_EQ(again.width, c.width);
            ASSERT_EQ(again.height, c.height);
            for (std::size_t i = 0; i < font.values.size(); ++i)
                ASSERT_EQ(again.values[i], font.values[i] != font.transparent ? 0x0C0B0Au : 0u) << i;
        }
    }
}

TEST_F(QkfWinFnt, AConsoleFontBecomesAWindowsFontFreeTypeReads) {
    const std::string psf = "/usr/share/consolefonts/Lat2-TerminusBold32x16.psf.gz";
    ASSERT_EQ(run({"import", psf, "-o", path("terminus.qkf")}).exitCode, 0);
    ASSERT_EQ(run({"export", path("terminus.qkf"), "-o", path("terminus.fon")}).exitCode, 0);
    const TestFont font = TestFont::read(path("terminus.qkf"));
    EXPECT_EQ(tooltest::psf_difference(tooltest::read_psf(psf), font), "");
    EXPECT_EQ(tooltest::freetype_difference(path("terminus.fon"), font, 32, "Windows FNT"), "");
}

// Writes value as 2 little-endian bytes at offset at, overwriting what is there. The string must
// already reach at + 1.
void patch16(std::string* bytes, std::size_t at, unsigned value) {
    (*bytes)[at] = static_cast<char>(value & 0xFF);
    (*bytes)[at + 1] = static_cast<char>(value >> 8);
}

// A 16-bit library whose FONT resources are the given .fnt files, made here
// byte by byte (qkf writes one font a .fon): a DOS header pointing at an NE
// header, its resource table with one FONT type and its resident names, the
// fonts on 16-byte steps.
std::string fon_holding(const std::vector<std::string>& fonts) {
    // The NE header sits at 0x40 and the resource table at 0x80. With shift 4, resource offsets
    // and lengths are counted in 16-byte units.
    constexpr std::size_t newHeader = 0x40, resourceTable = 0x80, shift = 4;
    std::string out(resourceTable, '\0');
    out[0] = 'M';
    out[1] = 'Z';
    out[0x3C] = static_cast<char>(newHeader);
    out[newHeader] = 'N';
    out[newHeader + 1] = 'E';
    // NE header offsets are relative to the NE header itself, so the resource table at 0x80 is
    // stored as 0x40.
    patch16(&out, newHeader + 0x24, resourceTable - newHeader);
    const auto put16 = [&out](std::size_t value) {
        out.push_back(static_cast<char>(value & 0xFF));
        out.push_back(static_cast<char>(value >> 8));
    };
    put16(shift);
    put16(0x8008);  // FONT, then its count and 4 reserved bytes
    put16(fonts.size());
    put16(0);
    put16(0);
    // Remembers where the 12-byte entries start; each is filled in below once its font's position
    // is known.
    const std::size_t entries = out.size();
    out.append(12 * fonts.size(), '\0');
    put16(0);  // no other type
    // The resident names follow: where readers see the resource table end.
    patch16(&out, newHeader + 0x26, static_cast<unsigned>(out.size() - newHeader));
    out += std::string("\3TWO", 4);
    put16(0);
    out.push_back('\0');
    const auto align = [&out] { out.resize((out.size() + 15) / 16 * 16, '\0'); };
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        align();
        // Each entry holds the offset and length in 16-byte units, the flags, then the ID with its
        // high bit set (0x8001, 0x8002, ...). A 100-byte font gets length (100 + 15) >> 4 = 7.
        const std::size_t entry = entries + 12 * i;
        patch16(&out, entry, static_cast<unsigned>(out.size() >> shift));
        patch16(&out, entry + 2, static_cast<unsigned>((fonts[i].size() + 15) >> shift));
        patch16(&out, entry + 4, 0x1C30);  // moveable, discardable
        patch16(&out, entry + 6, static_cast<unsigned>(0x8001 + i));
        out += fonts[i];
    }
    // Pads the last font so its rounded-up length stays inside the file.
    align();
    return out;
}

TEST_F(QkfWinFnt, EachFontOfATwoFontLibraryIsImportedByItsIndex) {
    // Two fonts of different sizes, both with transparent value 0, so an import of the wrong font
    // is caught.
    const std::vector<TestFont> fonts = {tooltest::patterned_font(6, 9, 0, {1, 2}),
                                         tooltest::patterned_font(11, 14, 0, {3})};
    std::vector<std::string> fnts;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const std::string name = path("font" + std::to_string(i + 1));
        fonts[i].write(name + ".qkf");
        const Outcome exported =
            run({"export", name + ".qkf", "-o", name + ".fnt", "-f", "winfnt"});
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        fnts.push_back(tooltest::read_text(name + ".fnt"));
    }
    const std::string fon = path("two.fon");
    tooltest::write_bytes(fon, tooltest::bytes_of(fon_holding(fnts)));
    const std::string counts =
        "qkf: '" + fon + "': 127 glyphs read, 127 kept (codes 0-126), 0 dropped\n";

    struct Case {
        std::vector<std::string> options;
        int font;  // 1 or 2
    };
    // With no --index, font 1 is taken. --index counts from 1.
    const Case cases[] = {{{}, 1}, {{"--index", "1"}, 1}, {{"--index", "2"}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("font " + std::to_string(c.font) + ", " + std::to_string(c.options.size()) +
                     " options");
        const TestFont& font = fonts[static_cast<std::size_t>(c.font - 1)];
        // FreeType reads the same library, so it is a well-formed one.
        EXPECT_EQ(tooltest::freetype_difference(fon, font, font.height, "Windows FNT", c.font - 1),
                  "");
        const std::string out = path("imported.qkf");
        std::vector<std::string> args = {"import", fon, "-o", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(args);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        // Every import from the two-font file adds a second line naming the font taken and how to
        // pick the other.
        EXPECT_EQ(outcome.err, counts + "qkf: '" + fon + "' holds 2 fonts; font " +
                                   std::to_string(c.font) +
                                   " was imported (--index N takes another)\n");
        const TestFont imported = TestFont::read(out);
        ASSERT_EQ(imported.width, font.width);
        ASSERT_EQ(imported.height, font.height);
        // Only ink against no ink is compared, since the import colours ink its own way.
        for (std::size_t i = 0; i < font.values.size(); ++i)
            ASSERT_EQ(imported.values[i] != imported.transparent,
                      font.values[i] != font.transparent)
                << i;
    }

    const Outcome third = run({"import", fon, "-o", path("third.qkf"), "--index", "3"});
    EXPECT_EQ(third.exitCode, 1);
    EXPECT_EQ(third.err, "qkf: '" + fon + "': the file holds 2 fonts, not 3\n");
    EXPECT_FALSE(tooltest::file_exists(path("third.qkf")));
}

TEST_F(QkfWinFnt, MalformedFontsAreRefusedWithTheirByte) {
    // One tiny exported font, as .fnt and as .fon, is the base that each case below corrupts.
    tooltest::patterned_font(4, 3, 0, {1}).write(path("f.qkf"));
    ASSERT_EQ(run({"export", path("f.qkf"), "-o", path("f.fnt"), "-f", "winfnt"}).exitCode, 0);
    ASSERT_EQ(run({"export", path("f.qkf"), "-o", path("f.fon")}).exitCode, 0);
    const std::string fnt = tooltest::read_text(path("f.fnt"));
    const std::string fon = tooltest::read_text(path("f.fon"));
    struct Case {
        const char* name;  // .fnt or .fon
        std::string bytes;
        std::string error;
        std::vector<std::string> options = {};
    };
    // The patches below find their cases by position, so inserting or reordering a case shifts
    // which bytes get corrupted.
    std::vector<Case> cases = {
        {"cut_header.fnt", fnt.substr(0, 50), "byte 50: the file ends inside the Windows font header"},
        {"version1.fnt", fnt, "byte 0: Windows font version 1.0 is not 2 or 3"},
        {"vector.fnt", fnt, "byte 66: a vector font, not a bitmap font"},
        {"no_height.fnt", fnt, "byte 88: a height of 0 pixels; a font's cell is 1 to 250 a side"},
        {"first_after_last.fnt", fnt, "byte 95: first character 127 after the last, 126"},
        {"cut_table.fnt", fnt.substr(0, 200), "byte 200: the file ends inside the character table"},
        {"wide.fnt", fnt, "byte 118: character 0 is 251 pixels wide, more than 250"},
        {"outside.fnt", fnt, "byte 118: the bitmap of character 0 lies outside the font"},
        {"not_fon.fon", "hello", "byte 0: not a .fon file (no DOS header)"},
        {"pe.fon", fon, "byte 128: a 32-bit (PE) font library; only 16-bit (NE) .fon files are read"},
        {"not_ne.fon", fon, "byte 128: not a 16-bit Windows library (no NE header)"},
        {"no_font.fon", fon, "byte 128: the library holds no font resource"},
        {"index.fon", fon, "the file holds 1 font, not 2", {"--index", "2"}},
    };
    // Version word 0x0100 instead of the exported 2 or 3.
    patch16(&cases[1].bytes, 0, 0x100);
    patch16(&cases[2].bytes, 66, 1);
    patch16(&cases[3].bytes, 88, 0);
    // The first character (byte 95) is set past the last, 126.
    cases[4].bytes[95] = 127;
    // Byte 118 starts the character table. Its first entry's width is set to 251, and the entry's
    // bitmap offset at 120 is set to 0xFFFF, beyond the file.
    patch16(&cases[6].bytes, 118, 251);
    patch16(&cases[7].bytes, 120, 0xFFFF);
    // The exported .fon has its NE header at byte 128. 'P' before the existing 'E' makes it look
    // like a PE header, and 'X' makes it neither.
    cases[9].bytes[128] = 'P';
    cases[10].bytes[128] = 'X';
    // The font type follows the shift (2 bytes), the directory's type (8) and entry (12).
    patch16(&cases[11].bytes, 0xC0 + 2 + 8 + 12, 0x8009);
    for (const Case& c : cases) {
        const std::string in = path(c.name);
        const std::string out = path(std::string(c.name) + ".qkf");
        tooltest::write_bytes(in, tooltest::bytes_of(c.bytes));
        std::vector<std::string> args = {"import", in, "-o", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        // Messages that give a byte offset follow the quoted path with a space; all others follow
        // it with a colon.
        const std::string where = c.error.rfind("byte ", 0) == 0 ? " " : ": ";
        EXPECT_EQ(outcome.err, "qkf: '" + in + "'" + where + c.error + "\n") << c.name;
        EXPECT_FALSE(tooltest::file_exists(out)) << c.name;
    }
}

}  // namespace
