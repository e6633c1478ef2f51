// The PNG sheet: 16 x 8 cells of the font's size in code order, each pixel its
// colour value (red in the low byte) and alpha 0 where the value is the font's
// transparent one. The transparent value travels in a text chunk, so exporting
// and importing again gives the same .qkf byte for byte.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "font_formats.h"

namespace qkf {
namespace {

constexpr const char* kTransparentKey = "qkf-transparent";
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;
constexpr int kRgbaBytes = 4;
constexpr std::size_t kPngSignatureBytes = 8;
constexpr std::size_t kChunkHeaderBytes = 8;  // length and type
constexpr std::size_t kChunkCrcBytes = 4;

std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08" PRIX32, value);
    return text;
}

// Strictly "0x" and eight hex digits, as the exporter writes it.
bool parse_hex32(const std::string& text, std::uint32_t* value) {
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    std::uint32_t result = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        result = (result << 4) | static_cast<std::uint32_t>(digit);
    }
    *value = result;
    return true;
}

std::uint32_t big_endian_at(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Offset of the tEXt chunk holding `key`, for error messages; the file has
// already been decoded, but is walked defensively all the same.
std::size_t text_chunk_offset(const std::string& png, const std::string& key) {
    std::size_t offset = kPngSignatureBytes;
    while (offset + kChunkHeaderBytes <= png.size()) {
        const std::uint32_t length = big_endian_at(png, offset);
        const std::size_t data = offset + kChunkHeaderBytes;
        if (length > png.size() - data)
            break;
        if (png.compare(offset + 4, 4, "tEXt") == 0 && length > key.size() &&
            png.compare(data, key.size(), key) == 0 && png[data + key.size()] == '\0') {
            return offset;
        }
        offset = data + length + kChunkCrcBytes;
    }
    return 0;
}

}  // namespace

bool export_png_sheet(const qkFont& font, std::string* png, std::string* error) {
    if (font.width <= 0 || font.height <= 0) {
        *error = "a font of " + std::to_string(font.width) + " x " + std::to_string(font.height) +
                 " pixels cannot be a PNG sheet";
        return false;
    }
    const std::uint32_t transparent = static_cast<std::uint32_t>(font.transparent);
    RgbaImage sheet;
    sheet.width = font.width * kSheetColumns;
    sheet.height = font.height * kSheetRows;
    sheet.pixels.resize(static_cast<std::size_t>(sheet.width) * sheet.height * kRgbaBytes);
    const std::uint8_t clear[kRgbaBytes] = {static_cast<std::uint8_t>(transparent),
                                            static_cast<std::uint8_t>(transparent >> 8),
                                            static_cast<std::uint8_t>(transparent >> 16), 0};
    for (std::size_t at = 0; at < sheet.pixels.size(); at += kRgbaBytes)
        std::memcpy(&sheet.pixels[at], clear, kRgbaBytes);
    const std::size_t rowBytes = static_cast<std::size_t>(sheet.width) * kRgbaBytes;
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const int left = (code % kSheetColumns) * font.width;
        const int top = (code / kSheetColumns) * font.height;
        for (int x = 0; x < font.width; ++x) {
            const int* column = font.glyphs[code][x];
            std::uint8_t* pixel =
                &sheet.pixels[static_cast<std::size_t>(top) * rowBytes +
                              static_cast<std::size_t>(left + x) * kRgbaBytes];
            for (int y = 0; y < font.height; ++y, pixel += rowBytes) {
                const std::uint32_t value = static_cast<std::uint32_t>(column[y]);
                if (value == transparent)
                    continue;
                if ((value & ~kColourBits) != 0) {
                    *error = "glyph " + std::to_string(code) + " pixel (" + std::to_string(x) +
                             ", " + std::to_string(y) + ") is " + hex32(value) +
                             ", which uses bits above the 24 colour bits a PNG sheet holds";
                    return false;
                }
                pixel[0] = static_cast<std::uint8_t>(value);
                pixel[1] = static_cast<std::uint8_t>(value >> 8);
                pixel[2] = static_cast<std::uint8_t>(value >> 16);
                pixel[3] = 0xFF;
            }
        }
    }
    return encode_png(sheet, {{kTransparentKey, hex32(transparent)}}, png, error);
}

bool import_png_sheet(const std::string& png, qkFont* font, FormatError* error) {
    free_font(font);
    RgbaImage sheet;
    std::vector<PngText> texts;
    if (!decode_png(png, kMaxFontSide * kSheetColumns, kMaxFontSide * kSheetRows, &sheet, &texts,
                    error)) {
        return false;
    }
    // The picture's size in the IHDR chunk: width at byte 16, height at byte 20.
    if (sheet.width % kSheetColumns != 0 || sheet.height % kSheetRows != 0) {
        const bool wide = sheet.width % kSheetColumns != 0;
        error->where = wide ? "byte 16" : "byte 20";
        error->message = "a sheet of " + std::to_string(sheet.width) + " x " +
                         std::to_string(sheet.height) + " pixels is not 16 x 8 equal cells";
        return false;
    }
    std::uint32_t transparent = 0;
    for (const PngText& text : texts) {
        if (text.key != kTransparentKey)
            continue;
        if (!parse_hex32(text.value, &transparent)) {
            error->where = "byte " + std::to_string(text_chunk_offset(png, kTransparentKey));
            error->message = std::string("text chunk '") + kTransparentKey +
                             "' is not a value 0x00000000 to 0xFFFFFFFF";
            return false;
        }
    }
    const int width = sheet.width / kSheetColumns;
    const int height = sheet.height / kSheetRows;
    init_font(font, width, height, static_cast<int>(transparent));
    font->transparent = static_cast<int>(transparent);
    const std::size_t rowBytes = static_cast<std::size_t>(sheet.width) * kRgbaBytes;
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const int left = (code % kSheetColumns) * width;
        const int top = (code / kSheetColumns) * height;
        for (int x = 0; x < width; ++x) {
            int* column = font->glyphs[code][x];
            const std::uint8_t* pixel = &sheet.pixels[static_cast<std::size_t>(top) * rowBytes +
                                                      static_cast<std::size_t>(left + x) * kRgbaBytes];
            for (int y = 0; y < height; ++y, pixel += rowBytes) {
                if (pixel[3] == 0)
                    continue;
                column[y] = static_cast<int>(static_cast<std::uint32_t>(pixel[0]) |
                                             static_cast<std::uint32_t>(pixel[1]) << 8 |
                                             static_cast<std::uint32_t>(pixel[2]) << 16);
            }
        }
    }
    return true;
}

}  // namespace qkf
