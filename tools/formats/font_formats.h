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

namespace qkf {

// Why a reader refused its input: where ("line 12", "byte 33"), and what.
struct FormatError {
    std::string where;
    std::string message;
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
};
// Each glyph a fixed-width glyph of the whole cell, set pixels as ones.
std::string export_bdf(const qkFont& font, const BdfExportOptions& options);

struct BdfImportOptions {
    std::uint32_t colour = 0xFFFFFF;  // value of set pixels; others are transparent (0)
};
// Any glyph boxes and offsets; the cell holds every glyph and the font's ascent
// and descent, with the baseline at the ascent. The font is left empty on failure.
bool import_bdf(const std::string& text, const BdfImportOptions& options, qkFont* font,
                FormatError* error);

// ---- PNG sheet
// RGBA pixels, alpha 0 where a value equals transparent; the transparent value
// goes in a text chunk so the round trip is exact. False with a one-line reason
// for a font that cannot be a sheet (no pixels, values above 24 bits).
bool export_png_sheet(const qkFont& font, std::string* png, std::string* error);
// A sheet from any program: without the text chunk, alpha 0 becomes transparent 0.
bool import_png_sheet(const std::string& png, qkFont* font, FormatError* error);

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

// ---- C header
struct CHeaderOptions {
    std::string name = "qkf_font";  // a C identifier: prefix of every name in the header
    bool bits = false;              // also 1 bit per pixel, rows packed most significant bit first
    std::string source;             // the font file named in the header's comment
};
std::string export_c_header(const qkFont& font, const CHeaderOptions& options);
// The name turned into a C identifier (letters, digits, '_', no leading digit).
std::string c_identifier(const std::string& name);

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
// Any PNG turned into 8-bit RGBA, or a palette PNG into indices and a
// 256-entry palette when `indexed` is given (then *image stays empty); refuses
// pictures larger than maxWidth x maxHeight before allocating them.
bool decode_png(const std::string& png, int maxWidth, int maxHeight, RgbaImage* image,
                IndexedImage* indexed, std::vector<PngText>* texts, FormatError* error);

}  // namespace qkf
