// Parsing of qkf's arguments into plain option records; every bad argument ends
// in one line of explanation, so the tool can stop with a usage error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/font_formats.h"

namespace qkf {

enum ExitCode { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// Glyph size of a converted font unless asked otherwise: the editor's blank font.
constexpr int kDefaultGlyphWidth = 20;
constexpr int kDefaultGlyphHeight = 25;
// Largest em height accepted for conversion, in pixels.
constexpr int kMaxEmPixels = 1000;
constexpr std::uint32_t kDefaultColour = 0xFFFFFF;

struct ConvertOptions {
    std::string font;    // family name or font file
    std::string output;  // .qkf to write
    int width = kDefaultGlyphWidth;
    int height = kDefaultGlyphHeight;
    int emPixels = 0;  // 0: derived from the glyph height
    std::uint32_t colour = kDefaultColour;
    bool bold = false;
    bool italic = false;
    bool antialias = false;
    bool allowSubstitute = false;  // a family that is not installed may use the nearest face
    bool fit = false;              // the largest em size at which no glyph is clipped
    bool emGiven = false;          // --size was given
    bool help = false;
};

struct InfoOptions {
    std::string file;
    bool allowShort = false;  // a file cut inside the glyph data is not a failure
    bool help = false;
};

// kWinFnt is the Windows bitmap font resource (.fnt); kBmfont the text
// description of a texture font that shares the extension.
enum class FontFormat { kUnknown, kBdf, kPng, kBmfont, kCHeader, kPsf, kWinFnt, kFon };

struct ExportOptions {
    std::string font;    // the .qkf to export
    std::string output;  // the file to write (BMFont: the .fnt; its page goes beside it)
    FontFormat format = FontFormat::kUnknown;  // from the output's extension when not given
    int ascent = -1;                           // BDF: rows above the baseline; -1: the whole height
    bool cellAdvance = false;                  // BDF: every glyph advances by the cell's width
    bool bits = false;                         // C header: also 1 bit per pixel
    bool bitsOnly = false;                     // C header: 1 bit per pixel, no 32-bit values
    BitLayout layout = BitLayout::kNone;       // C header: packing of the bits (rows if none)
    int first = 0;                             // C header: the codes written
    int last = kExportedGlyphs - 1;
    std::string section;                       // C header: linker section of the tables
    std::string name;       // font name in the output; empty: the output's file name
    int blankAdvance = -1;  // BMFont: advance of glyphs that draw nothing; -1: chosen
    bool help = false;
};

struct ImportOptions {
    std::string input;
    std::string output;                        // the .qkf to write
    FontFormat format = FontFormat::kUnknown;  // from the input's extension when not given
    std::uint32_t colour = kDefaultColour;     // value of set pixels (not PNG)
    bool colourGiven = false;
    bool allowEmpty = false;  // a font with no glyph for codes 0-126 is not a failure
    int fontIndex = 1;        // FON: which of its fonts, from 1
    // PNG: how sheet pixels become set or clear (all unset: the values as they are).
    std::uint32_t key = 0;
    bool keyGiven = false;
    int threshold = -1;  // alpha (or grey) at or above which a pixel is set; -1: none
    std::uint32_t ink = kDefaultColour;
    bool inkGiven = false;
    bool invert = false;
    bool help = false;
};

struct RenderOptions {
    std::string font;
    std::string text;
    bool haveText = false;
    std::string textFile;  // read the text from this file, "-" for standard input
    int letterGap = 0;
    int spaceWidth = -1;  // below 0: the blank is a glyph like any other
    std::string output;  // the PNG to write
    std::uint32_t background = 0;
    bool opaque = false;  // a background was given
    bool help = false;
};

// Em height used when none is given: four fifths of the glyph height, so a
// 20 x 25 font gets the 20-pixel em that fits its capitals and descenders.
int default_em_pixels(int glyphHeight);

// Each returns false with the one-line reason in *error.
bool parse_convert_args(const std::vector<std::string>& args, ConvertOptions* options,
                        std::string* error);
bool parse_info_args(const std::vector<std::string>& args, InfoOptions* options,
                     std::string* error);
bool parse_export_args(const std::vector<std::string>& args, ExportOptions* options,
                       std::string* error);
bool parse_import_args(const std::vector<std::string>& args, ImportOptions* options,
                       std::string* error);
bool parse_render_args(const std::vector<std::string>& args, RenderOptions* options,
                       std::string* error);
// "RRGGBB" hex or "R,G,B" decimal into a colour value (red in bits 0-7).
bool parse_colour(const std::string& text, std::uint32_t* colour);
// The format a file name's extension stands for (".bdf", ".png", ".fnt", ".h",
// ".psf", ".psfu", ".psf.gz", ".fon").
FontFormat format_of_extension(const std::string& path);
const char* format_name(FontFormat format);

}  // namespace qkf
