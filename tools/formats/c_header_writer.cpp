// A C header for small devices: the font's size and transparent value as
// macros, its glyphs as uint32_t arrays indexed [code][x][y] like the .qkf
// layout, and optionally set pixels as 1 bit per pixel, rows packed most
// significant bit first (bit 7 of a row's first byte is column 0).
#include <cinttypes>
#include <cstdio>
#include <string>

#include "font_formats.h"

namespace qkf {
namespace {

constexpr int kBitsPerByte = 8;
constexpr int kValuesPerLine = 8;

std::string upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string hex_value(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*" PRIX32, digits, value);
    return text;
}

}  // namespace

std::string c_identifier(const std::string& name) {
    std::string identifier;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        identifier += (letter || digit) ? c : '_';
    }
    if (identifier.empty() || (identifier[0] >= '0' && identifier[0] <= '9'))
        identifier.insert(0, "font_");
    return identifier;
}

std::string export_c_header(const qkFont& font, const CHeaderOptions& options) {
    const std::string name = c_identifier(options.name);
    const std::string macro = upper(name);
    const int width = font.width;
    const int height = font.height;
    std::string out;
    out.reserve(256 + static_cast<std::size_t>(kExportedGlyphs) * width * height * 12);
    out += "/* " + name + ": a " + std::to_string(width) + " x " + std::to_string(height) +
           " bitmap font";
    if (!options.source.empty()) {
        std::string source = options.source;
        for (std::size_t at = source.find("*/"); at != std::string::npos; at = source.find("*/"))
            source.replace(at, 2, "* /");
        out += " made by qkf from " + source;
    }
    out += ".\n   Glyphs are indexed [code][x][y], codes 0 to 126; a pixel equal to\n   " + macro +
           "_TRANSPARENT is not drawn. */\n";
    out += "#ifndef " + macro + "_H\n#define " + macro + "_H\n\n#include <stdint.h>\n\n";
    out += "#define " + macro + "_WIDTH " + std::to_string(width) + "\n";
    out += "#define " + macro + "_HEIGHT " + std::to_string(height) + "\n";
    out += "#define " + macro + "_GLYPHS " + std::to_string(kExportedGlyphs) + "\n";
    out += "#define " + macro + "_TRANSPARENT " +
           hex_value(static_cast<std::uint32_t>(font.transparent), 8) + "u\n";
    const int rowBytes = (width + kBitsPerByte - 1) / kBitsPerByte;
    if (options.bits)
        out += "#define " + macro + "_ROW_BYTES " + std::to_string(rowBytes) + "\n";
    if (width == 0 || height == 0) {
        // C has no arrays of size 0: a font without pixels is its macros alone.
        out += "\n#endif\n";
        return out;
    }
    out += "\nstatic const uint32_t " + name + "_pixels[" + macro + "_GLYPHS][" + macro +
           "_WIDTH][" + macro + "_HEIGHT] = {\n";
    for (int code = 0; code < kExportedGlyphs; ++code) {
        out += "  { /* " + std::to_string(code) + " */\n";
        for (int x = 0; x < width; ++x) {
            out += "    {";
            for (int y = 0; y < height; ++y) {
                if (y > 0)
                    out += (y % kValuesPerLine == 0) ? ",\n     " : ", ";
                out += hex_value(static_cast<std::uint32_t>(font.glyphs[code][x][y]), 8);
            }
            out += x + 1 < width ? "},\n" : "}\n";
        }
        out += code + 1 < kExportedGlyphs ? "  },\n" : "  }\n";
    }
    out += "};\n";
    if (options.bits) {
        out +=
            "\n/* 1 where a pixel is not transparent; [code][y][byte], bit 7 of byte 0 is x = 0. "
            "*/\n";
        out += "static const uint8_t " + name + "_bits[" + macro + "_GLYPHS][" + macro +
               "_HEIGHT][" + macro + "_ROW_BYTES] = {\n";
        for (int code = 0; code < kExportedGlyphs; ++code) {
            out += "  {";
            for (int y = 0; y < height; ++y) {
                out += y > 0 ? ", {" : "{";
                for (int byte = 0; byte < rowBytes; ++byte) {
                    unsigned bits = 0;
                    for (int bit = 0; bit < kBitsPerByte; ++bit) {
                        const int x = byte * kBitsPerByte + bit;
                        if (x < width && font.glyphs[code][x][y] != font.transparent)
                            bits |= 0x80u >> bit;
                    }
                    out += (byte > 0 ? ", " : "") + hex_value(bits, 2);
                }
                out += "}";
            }
            out += code + 1 < kExportedGlyphs ? "}, /* " + std::to_string(code) + " */\n"
                                              : "} /* " + std::to_string(code) + " */\n";
        }
        out += "};\n";
    }
    out += "\n#endif\n";
    return out;
}

}  // namespace qkf
