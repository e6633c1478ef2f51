// `qkf import` and `qkf export` of PSF console fonts: real fonts from the
// system's console fonts through qkf and back, checked by readers that are
// not qkf's (the test's own PSF reader, FreeType, and the console-font maker
// bdf2psf from the exported BDF), and hand-made malformed fonts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "font_fixtures.h"
#include "independent_readers.h"
#include "run_qkf.h"

namespace {

using tooltest::Outcome;
using tooltest::TestFont;

// Console fonts are read from this system folder. The first test stops with a hint to install them
// when the test's own reader gets no font from a file here.
constexpr const char* kConsoleFonts = "/usr/share/consolefonts/";

// Fixture for the PSF tests. Every file the tests write goes into its scratch folder through
// path().
class QkfPsf : public tooltest::ScratchFolder {};

TEST_F(QkfPsf, RealConsoleFontsGoThroughQkfGlyphForGlyph) {
    // Version 1 with and without 512 glyphs, version 2, narrow and wide cells.
    const char* fonts[] = {"Lat15-Fixed13.psf.gz", "Uni2-VGA16.psf.gz",
                           "Lat2-TerminusBold32x16.psf.gz", "Uni3-Terminus20x10.psf.gz",
                           "Lat15-VGA8.psf.gz"};
    // Each font is imported, compared with the test's own PSF reader, exported as plain PSF, gzip
    // PSF and BDF, and each export is compared again.
    for (const char* name : fonts) {
        SCOPED_TRACE(name);
        const std::string original = std::string(kConsoleFonts) + name;
        const tooltest::PsfFont psf = tooltest::read_psf(original);
        // A width of 0 means the test's reader found no usable font, which here is taken as the
        // console font not being installed.
        ASSERT_GT(psf.width, 0) << "missing console font (scripts/install-deps.sh installs them)";
        const std::string qkf = path("font.qkf");
        const Outcome imported = run({"import", original, "-o", qkf});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        // Import keeps only codes 0 to 126. The expected 'kept' count is how many of those codes
        // the PSF itself maps to a glyph, and every other glyph counts as dropped.
        int kept = 0;
        for (int code = 0; code < 127; ++code)
            kept += psf.glyph_of(code) >= 0 ? 1 : 0;
        // The summary goes to standard error as one exact line, so any change to its wording or
        // counts fails here.
        EXPECT_EQ(imported.err, "qkf: '" + original + "': " + std::to_string(psf.glyphs.size()) +
                                    " glyphs read, " + std::to_string(kept) +
                                    " kept (codes 0-126), " +
                                    std::to_string(psf.glyphs.size() - kept) + " dropped\n");
        const TestFont font = TestFont::read(qkf);
        // psf_difference returns an empty string when the two readers agree on every glyph;
        // otherwise it returns a description of the first difference.
        EXPECT_EQ(tooltest::psf_difference(psf, font), "");

        // Out as PSF (plain and compressed) and read by the test's reader.
        for (const char* out : {"out.psf", "out.psf.gz"}) {
            ASSERT_EQ(run({"export", qkf, "-o", path(out)}).exitCode, 0);
            EXPECT_EQ(tooltest::psf_difference(tooltest::read_psf(path(out)), font), "") << out;
        }
        // Out as a cell BDF, read by FreeType and made a console font again by bdf2psf.
        ASSERT_EQ(run({"export", qkf, "-o", path("out.bdf"), "--cell-advance"}).exitCode, 0);
        // FreeType is given the cell height for the font's height, and its bitmaps must match the
        // .qkf glyph for glyph.
        EXPECT_EQ(tooltest::freetype_difference(path("out.bdf"), font, font.height, "BDF"), "");
        // codes.set names each code 0 to 126 as one U+XXXX line (126 becomes "U+007E"), so bdf2psf
        // builds its console font from exactly the codes qkf keeps.
        std::string codes;
        for (int code = 0; code < 127; ++code) {
            char line[16];
            std::snprintf(line, sizeof line, "U+%04X\n", code);
            codes += line;
        }
        tooltest::write_bytes(path("codes.set"), tooltest::bytes_of(codes));
        // bdf2psf arguments, in order: --fb and the exported BDF, the standard equivalents file,
        // the character set, 256 glyph slots, and the output font.
        const testsupport::ProcessResult made = testsupport::run_process(
            {"/usr/bin/bdf2psf", "--fb", path("out.bdf"), "/usr/share/bdf2psf/standard.equivalents",
             path("codes.set"), "256", path("bdf2psf.psf")});
        ASSERT_EQ(made.exitCode, 0) << testsupport::describe(made);
        EXPECT_EQ(tooltest::psf_difference(tooltest::read_psf(path("bdf2psf.psf")), font), "");
    }
}

// Writes value as 4 little-endian bytes, low byte first: 32 gives 0x20, 0, 0, 0.
std::string le32(std::uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// Builds a 32-byte PSF2 header: the magic number, version 0, header size 32, flags (1 means a
// Unicode table follows the glyphs), glyph count, bytes per glyph, height and width, each as le32.
std::string psf2_header(std::uint32_t flags, std::uint32_t glyphs, std::uint32_t glyphBytes,
                        std::uint32_t height, std::uint32_t width) {
    return "\x72\xB5\x4A\x86" + le32(0) + le32(32) + le32(flags) + le32(glyphs) +
           le32(glyphBytes) + le32(height) + le32(width);
}

std::string gzipped(const std::string& bytes) {
    // compressBound is sized for zlib's own wrapper. The 64 extra bytes leave room for the larger
    // gzip header and trailer, so a single Z_FINISH call can end the stream.
    std::string out(compressBound(static_cast<uLong>(bytes.size())) + 64, '\0');
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes deflate write a gzip wrapper instead of a zlib one, as in a
    // .psf.gz file.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Trims the buffer to the bytes deflate actually produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST_F(QkfPsf, AHandMadeFontMapsByItsTableAndMalformedOnesAreRefused) {
    // Two 3 x 2 glyphs: glyph 0 is 'B' and the sequence "A + accent", glyph 1 'A'.
    const std::string glyphs = std::string("\xA0\x40", 2) + std::string("\xE0\x20", 2);
    // In a PSF2 Unicode table, 0xFF ends one glyph's entry and 0xFE starts its sequences. Glyph 0
    // maps 'B' and the sequence A plus U+0301 (UTF-8 0xCC 0x81); glyph 1 maps 'A'.
    const std::string table = std::string("B\xFE") + "A\xCC\x81\xFF" + "A\xFF";
    // A 3-pixel row fits in one byte, so each 2-row glyph takes 2 bytes, and the table starts at
    // byte 32 + 4 = 36.
    const std::string good = psf2_header(1, 2, 2, 2, 3) + glyphs + table;
    tooltest::write_bytes(path("good.psf"), tooltest::bytes_of(good));
    // -c gives the ink colour as RRGGBB. Stored values keep red in the low byte, so blue "0000FF"
    // reads back as 0xFF0000 below.
    Outcome outcome = run({"import", path("good.psf"), "-o", path("good.qkf"), "-c", "0000FF"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const TestFont font = TestFont::read(path("good.qkf"));
    ASSERT_EQ(font.width, 3);
    ASSERT_EQ(font.height, 2);
    // Each string holds both 3-pixel rows of one glyph, read as want[glyph][y * 3 + x].
    const char* want[] = {"#.#.#.", "###..#"};  // 'B' then 'A', rows top to bottom
    for (int glyph = 0; glyph < 2; ++glyph) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const bool on = want[glyph][y * 3 + x] == '#';
                EXPECT_EQ(font.at(glyph == 0 ? 'B' : 'A', x, y), on ? 0xFF0000u : 0u);
            }
        }
    }
    // 'C' has no Unicode table entry, so import leaves its pixels at 0.
    EXPECT_EQ(font.at('C', 0, 0), 0u);

    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // Offsets count from the file start. cut_glyphs: 32 header bytes plus 1 of 2 glyph bytes ends
    // at 33. bad_glyph_size: 3 x 2 needs 2 bytes, not 3. cut_table: glyph 0's entry "A\xFF" runs
    // from 36 to 38, where the file ends. psf1_zero_height: a PSF1 header with a height byte of 0.
    // cut_gzip: the first 20 bytes of a gzip stream.
    const Case cases[] = {
        {"not_psf", "hello", "byte 0: not a PSF font (no PSF magic number)"},
        {"cut_header", good.substr(0, 20), "byte 20: the file ends inside the PSF header"},
        {"cut_glyphs", psf2_header(0, 2, 2, 2, 3) + "\xA0", "byte 33: the file ends inside the "
                                                            "glyphs (2 of 2 bytes)"},
        {"too_wide", psf2_header(0, 1, 64, 2, 251) + std::string(64, '\0'),
         "byte 24: glyphs of 251 x 2 pixels; a font's cell is 1 to 250 a side"},
        {"bad_glyph_size", psf2_header(0, 1, 3, 2, 3) + "abc",
         "byte 20: glyph size 3 does not fit 3 x 2"},
        {"cut_table", psf2_header(1, 2, 2, 2, 3) + glyphs + "A\xFF",
         "byte 38: the Unicode table ends at glyph 1 of 2"},
        {"not_utf8", psf2_header(1, 2, 2, 2, 3) + glyphs + "\xC3(\xFF" + "A\xFF",
         "byte 36: the Unicode table is not UTF-8"},
        {"psf1_zero_height", std::string("\x36\x04\x00\x00", 4) + std::string(256, '\0'),
         "byte 3: glyphs of 8 x 0 pixels; a font's cell is 1 to 250 a side"},
        {"cut_gzip", gzipped(good).substr(0, 20), "the gzip data is damaged or cut short"},
    };
    for (const Case& c : cases) {
        const std::string in = path(std::string(c.name) + ".psf");
        const std::string out = path(std::string(c.name) + ".qkf");
        tooltest::write_bytes(in, tooltest::bytes_of(c.bytes));
        outcome = run({"import", in, "-o", out});
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        const std::string shown = "qkf: '" + in + "' ";
        // rfind(shown, 0) == 0 checks that the message starts with the quoted input path; the
        // reason itself may sit anywhere after it.
        EXPECT_EQ(outcome.err.rfind(shown, 0), 0u) << c.name << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(c.error + "\n"), std::string::npos) << c.name << ": " << outcome.err;
        EXPECT_EQ(outcome.out, "") << c.name;
        // A refused import must not leave a partial .qkf behind.
        EXPECT_FALSE(tooltest::file_exists(out)) << c.name;
    }
}

}  // namespace
