// BDF 2.1 output: every glyph's box the whole cell, its set pixels as ones,
// the baseline `ascent` rows below the top. Each glyph advances as the text
// printer moves on after it (or by the whole cell, when asked), and the
// properties name the spacing and average width that BDF readers size
// fonts by. Unicode encoding properties let FreeType and X11 map codes 0-126
// to the same characters.
#include <algorithm>
#include <string>
#include <vector>

#include "font_formats.h"
#include "text_layout.h"

namespace qkf {
namespace {

constexpr int kBitsPerByte = 8;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// XLFD fields are separated by '-': keep the name to printable characters without one.
std::string xlfd_field(const std::string& name) {
    std::string field;
    for (const char c : name)
        field += (c == '-' || c == '"' || c < ' ' || c > '~') ? '_' : c;
    return field.empty() ? std::string("qkf") : field;
}

void append_line(std::string* out, const std::string& keyword, std::initializer_list<int> numbers) {
    *out += keyword;
    for (const int number : numbers) {
        *out += ' ';
        *out += std::to_string(number);
    }
    *out += '\n';
}

}  // namespace

std::string export_bdf(const qkFont& font, const BdfExportOptions& options) {
    const int width = font.width;
    const int height = font.height;
    const int ascent = options.ascent < 0 ? height : options.ascent;
    const int descent = height - ascent;
    const std::string name = xlfd_field(options.name);
    std::vector<int> advances(kExportedGlyphs, width);
    if (!options.cellAdvance) {
        const int blankAdvance = blank_glyph_advance(font);
        for (int code = 0; code < kExportedGlyphs; ++code) {
            const GlyphExtent extent = glyph_extent(font, code);
            advances[static_cast<std::size_t>(code)] = extent.draws ? extent.advance : blankAdvance;
        }
    }
    long long sum = 0;
    bool same = true;
    for (const int advance : advances) {
        sum += advance;
        same = same && advance == advances[0];
    }
    // Tenths of a pixel, rounded.
    const int averageWidth = static_cast<int>((sum * 20 + kExportedGlyphs) / (2 * kExportedGlyphs));
    // A cell font's glyphs all fit their advance; a monospaced one only
    // shares it.
    const char* spacing = options.cellAdvance ? "C" : same ? "M" : "P";
    std::string out;
    const std::size_t rowDigits =
        static_cast<std::size_t>((width + kBitsPerByte - 1) / kBitsPerByte) * 2;
    out.reserve(1024 + static_cast<std::size_t>(kExportedGlyphs) *
                           (160 + static_cast<std::size_t>(height) * (rowDigits + 1)));
    out += "STARTFONT 2.1\n";
    out += "FONT -qkf-" + name + "-Medium-R-Normal--" + std::to_string(height) + "-" +
           std::to_string(height * 10) + "-72-72-" + spacing + "-" + std::to_string(averageWidth) +
           "-ISO10646-1\n";
    append_line(&out, "SIZE", {height, 72, 72});
    append_line(&out, "FONTBOUNDINGBOX", {width, height, 0, -descent});
    out += "STARTPROPERTIES 17\n";
    out += "FOUNDRY \"qkf\"\n";
    out += "FAMILY_NAME \"" + name + "\"\n";
    out += "WEIGHT_NAME \"Medium\"\n";
    out += "SLANT \"R\"\n";
    out += "SETWIDTH_NAME \"Normal\"\n";
    out += "ADD_STYLE_NAME \"\"\n";
    append_line(&out, "PIXEL_SIZE", {height});
    append_line(&out, "POINT_SIZE", {height * 10});
    append_line(&out, "RESOLUTION_X", {72});
    append_line(&out, "RESOLUTION_Y", {72});
    out += "SPACING \"" + std::string(spacing) + "\"\n";
    append_line(&out, "AVERAGE_WIDTH", {averageWidth});
    append_line(&out, "FONT_ASCENT", {ascent});
    append_line(&out, "FONT_DESCENT", {descent});
    append_line(&out, "DEFAULT_CHAR", {'?'});
    out += "CHARSET_REGISTRY \"ISO10646\"\n";
    out += "CHARSET_ENCODING \"1\"\n";
    out += "ENDPROPERTIES\n";
    append_line(&out, "CHARS", {kExportedGlyphs});
    std::string row(rowDigits, '0');
    // A glyph's hex digits, digit-major (all rows of digit 0, then of digit 1...):
    // filled column by column in the order the glyph is stored, so the values
    // are read straight through instead of one column apart per pixel.
    std::vector<unsigned char> digits(rowDigits * static_cast<std::size_t>(height));
    const std::size_t rows = static_cast<std::size_t>(height);
    for (int code = 0; code < kExportedGlyphs; ++code) {
        out += "STARTCHAR char" + std::to_string(code) + "\n";
        append_line(&out, "ENCODING", {code});
        // SWIDTH is the advance in thousandths of the point size (here the pixel height).
        const int advance = advances[static_cast<std::size_t>(code)];
        append_line(&out, "SWIDTH", {height > 0 ? (advance * 2000 + height) / (2 * height) : 0, 0});
        append_line(&out, "DWIDTH", {advance, 0});
        append_line(&out, "BBX", {width, height, 0, -descent});
        out += "BITMAP\n";
        int* const* glyph = font.glyphs[code];
        std::fill(digits.begin(), digits.end(), static_cast<unsigned char>(0));
        for (int x = 0; x < width; ++x) {
            const int* column = glyph[x];
            unsigned char* digit = digits.data() + static_cast<std::size_t>(x / 4) * rows;
            const unsigned bit = 8u >> (x % 4);
            for (std::size_t y = 0; y < rows; ++y)
                digit[y] = static_cast<unsigned char>(digit[y] |
                                                      (column[y] != font.transparent ? bit : 0u));
        }
        for (std::size_t y = 0; y < rows; ++y) {
            for (std::size_t d = 0; d < rowDigits; ++d)
                row[d] = kHexDigits[digits[d * rows + y]];
            out += row;
            out += '\n';
        }
        out += "ENDCHAR\n";
    }
    out += "ENDFONT\n";
    return out;
}

}  // namespace qkf
