// Moving fonts in and out of .qkf through well-known formats: BDF, a PNG sheet
// of 16 x 8 cells, BMFont text with one PNG page, and a C header; plus text
// rendered with the printer's rules. Everything works on bytes in memory; the
// qkf commands read and write the files. A pixel is "set" where it differs from
// the font's transparent value; codes 0-126 map to the same characters and
// glyph 127 is never exported.
#pragma once

#include <qkfont.h>
#include <qkfont_layout.h>

#include <cstdint>
#include <string>
#include <vector>

#include "byte_sink.h"

namespace qkf {

// Why a reader refused its input: where ("line 12", "byte 33"), and what.
struct FormatError {
    std::string where;
    std::string message;
};

// What an import found: glyphs in the input and how many of them became codes
// 0-126 (the others are dropped).
struct ImportSummary {
    int read = 0;
    int kept = 0;
    int fonts = 1;  // fonts in the file (a .fon may hold several)
};

// The PNG sheet's layout: 16 columns x 8 rows of cells, in code order.
constexpr int kSheetColumns = 16;
constexpr int kSheetRows = 8;
// Codes written by every exporter.
constexpr int kExportedGlyphs = kStoredGlyphs;

// ---- BDF 2.1
struct BdfExportOptions {
    int ascent = -1;  // rows above the baseline; -1: the whole height
    std::string name = "qkf";
    bool cellAdvance = false;  // every glyph advances by the cell's width (a cell font)
};
// Each glyph's box the whole cell, set pixels as ones; its advance as the
// printer's (a blank glyph: blank_glyph_advance) unless cellAdvance.
std::string export_bdf(const qkFont& font, const BdfExportOptions& options);

struct BdfImportOptions {
    std::uint32_t colour = 0xFFFFFF;  // value of set pixels; others are transparent (0)
};
// Any glyph boxes and offsets; the cell holds every glyph and the font's ascent
// and descent, with the baseline at the ascent. The font is left empty on failure.
// The cell is made from the kept glyphs (codes 0-126) only.
bool import_bdf(const std::string& text, const BdfImportOptions& options, qkFont* font,
                FormatError* error, ImportSummary* summary = nullptr);

// ---- PNG sheet
// RGBA pixels, alpha 0 where a value equals transparent; the transparent value
// goes in a text chunk so the round trip is exact. False with a one-line reason
// for a font that cannot be a sheet (no pixels, values above 24 bits).
bool export_png_sheet(const qkFont& font, std::string* png, std::string* error);
// How a sheet from another program becomes set and clear pixels; with nothing
// asked, pixels keep their values and alpha 0 is transparent.
struct PngImportOptions {
    bool keyGiven = false;
    std::uint32_t key = 0;  // this colour is clear, every other set
    int threshold = -1;     // set where alpha (on a sheet without any, the grey level) >= it
    bool inkGiven = false;
    std::uint32_t ink = 0xFFFFFF;  // value of set pixels
    bool invert = false;           // set and clear swapped
};
// A sheet from any program: without the text chunk, alpha 0 becomes transparent 0.
bool import_png_sheet(const std::string& png, qkFont* font, FormatError* error,
                      const PngImportOptions& options = PngImportOptions());

// ---- BMFont text format with one PNG page (the PNG sheet)
struct BmfontOptions {
    std::string face = "qkf";
    std::string pageFile;   // the page's file name as the .fnt names it
    int blankAdvance = -1;  // advance of glyphs that draw nothing; -1: chosen from the font
};
struct BmfontFiles {
    std::string fnt;
    std::string page;  // PNG bytes
};
bool export_bmfont(const qkFont& font, const BmfontOptions& options, BmfontFiles* files,
                   std::string* error);
// The fixed advance of a glyph that draws nothing: the median advance of the
// glyphs that draw (the lower of the two middle ones), 0 when none draws.
int blank_glyph_advance(const qkFont& font);
// The same from each exported glyph's last column with ink (-1 for a glyph
// that draws nothing), for a writer that has scanned the glyphs already.
int blank_glyph_advance(const std::vector<int>& lastInkColumns);

// ---- C header
// How the header packs 1 bit a pixel (1 where a pixel is not transparent).
enum class BitLayout {
    kNone,
    kRows,     // [glyph][y][byte]: bit 7 of byte 0 is x = 0 (most significant bit first)
    kColumns,  // [glyph][x][byte]: bit 0 of byte 0 is y = 0 (least significant bit first)
    kPages,    // [glyph][page][x]: page p holds rows 8p to 8p + 7, bit 0 the top one
};
struct CHeaderOptions {
    std::string name = "qkf_font";  // made a C identifier: prefix of every name in the header
    bool pixels = true;             // the 32-bit values, [glyph][x][y] like the .qkf
    BitLayout bits = BitLayout::kNone;
    int first = 0;  // the codes written, first to last
    int last = kExportedGlyphs - 1;
    std::string section;  // linker section of the tables unless QKF_FONT_STORAGE is defined
    std::string source;   // the font file named in the header's comment
};
// The header handed to `sink` as it is made, never whole (it runs to tens of
// MB for the largest fonts); false when the sink refused.
bool export_c_header(const qkFont& font, const CHeaderOptions& options, ByteSink* sink);
// The name turned into a C identifier that is not reserved: letters, digits
// and single '_' between them, no leading digit or '_'.
std::string c_identifier(const std::string& name);

// ---- PSF (console fonts), versions 1 and 2, gzip-compressed or not
struct PsfImportOptions {
    std::uint32_t colour = 0xFFFFFF;  // value of set pixels
};
// The font's cell is kept; its Unicode table (or else the glyph number) decides
// the glyph of each code 0-126.
bool import_psf(const std::string& bytes, const PsfImportOptions& options, qkFont* font,
                FormatError* error, ImportSummary* summary = nullptr);
// Version 2 with a Unicode table mapping glyph c to U+c, 256 glyphs (127 to
// 255 blank, as consoles want 256 or 512); gzip-compressed when asked.
bool export_psf(const qkFont& font, bool gzip, std::string* bytes, std::string* error);

// ---- Windows bitmap fonts: a .fnt resource (versions 2 and 3) and a .fon
// container (a 16-bit Windows library holding one or more .fnt resources)
struct WinFntExportOptions {
    std::string face = "qkf";
    int ascent = -1;  // rows above the baseline; -1: the whole height
};
// A fixed-pitch font of the whole cell, codes 0-126, version 2 unless the
// glyphs pass its 64 KiB limit.
bool export_winfnt(const qkFont& font, const WinFntExportOptions& options, std::string* fnt,
                   std::string* error);
bool export_fon(const qkFont& font, const WinFntExportOptions& options, std::string* fon,
                std::string* error);
struct WinFntImportOptions {
    std::uint32_t colour = 0xFFFFFF;  // value of set pixels
    int index = 1;                    // FON: the font to take, from 1
};
bool import_winfnt(const std::string& bytes, const WinFntImportOptions& options, qkFont* font,
                   FormatError* error, ImportSummary* summary = nullptr);
bool import_fon(const std::string& bytes, const WinFntImportOptions& options, qkFont* font,
                FormatError* error, ImportSummary* summary = nullptr);

// ---- Rendering
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, R, G, B, A per pixel
};
// The text drawn from (0, 0) by the printer's rules on a picture just big
// enough for every pixel drawn (at least 1 x 1): background `background` when
// opaque, else transparent black. A glyph pixel gets the low 24 bits of its
// value, opaque. False with a one-line reason for a picture too large to make.
// The glyphs are placed by the layout options when given, else by the format's rule.
bool render_text(const qkFont& font, const std::string& text, std::uint32_t background, bool opaque,
                 RgbaImage* image, std::string* error, const qkfLayout* layout = nullptr);

// PNG encoding and decoding (libpng), with tEXt chunks.
struct PngText {
    std::string key;
    std::string value;
};
bool encode_png(const RgbaImage& image, const std::vector<PngText>& texts, std::string* png,
                std::string* error);
// A picture of at most 256 colours: one palette index a pixel.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;      // rows top to bottom
    std::vector<std::uint8_t> paletteRgba;  // R, G, B, A per entry, at most 256 entries
};
// Written with the fewest bits a pixel the palette allows (1, 2, 4 or 8).
bool encode_indexed_png(const IndexedImage& image, const std::vector<PngText>& texts,
                        std::string* png, std::string* error);
// The fewest bits a pixel (1, 2, 4 or 8) that index a palette of `entries`.
int palette_bit_depth(std::size_t entries);
// A palette picture already packed the way PNG stores it, for a writer that
// builds the rows itself: `bitDepth` bits a pixel, the leftmost pixel of a
// byte in its highest bits, every row starting on a byte and padded with 0.
struct PackedImage {
    int width = 0;
    int height = 0;
    int bitDepth = 8;  // palette_bit_depth of the palette's entries
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> rows;         // rows top to bottom
    std::vector<std::uint8_t> paletteRgba;  // R, G, B, A per entry, at most 256 entries
};
bool encode_packed_png(const PackedImage& image, const std::vector<PngText>& texts,
                       std::string* png, std::string* error);
// Any PNG turned into 8-bit RGBA, or a palette PNG into indices and a
// 256-entry palette when `indexed` is given (then *image stays empty); refuses
// pictures larger than maxWidth x maxHeight before allocating them.
bool decode_png(const std::string& png, int maxWidth, int maxHeight, RgbaImage* image,
                IndexedImage* indexed, std::vector<PngText>* texts, FormatError* error);

}  // namespace qkf
