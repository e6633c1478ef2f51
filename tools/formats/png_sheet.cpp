// The PNG sheet: 16 x 8 cells of the font's size in code order, each pixel its
// colour value (red in the low byte) and alpha 0 where the value is the font's
// transparent one. The transparent value travels in a text chunk, so exporting
// and importing again gives the same .qkf byte for byte.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "font_formats.h"
#include "import_common.h"
#include "png_sheet_rows.h"
#include "qkf_format_internal.h"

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

// The sheet's size from its IHDR chunk, checked before decoding so that a
// sheet of cells too large for a font is refused for that reason.
bool sheet_size_fits(const std::string& png, FormatError* error) {
    constexpr std::size_t kIhdrEnd = 24;
    if (png.size() < kIhdrEnd || png.compare(12, 4, "IHDR") != 0)
        return true;  // the decoder names what is wrong
    const std::uint32_t width = big_endian_at(png, 16);
    const std::uint32_t height = big_endian_at(png, 20);
    const bool wide = width > static_cast<std::uint32_t>(kMaxFontSide * kSheetColumns);
    if (!wide && height <= static_cast<std::uint32_t>(kMaxFontSide * kSheetRows))
        return true;
    error->where = wide ? "byte 16" : "byte 20";
    error->message = "a sheet of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels has cells of " + std::to_string(width / kSheetColumns) + " x " +
                     std::to_string(height / kSheetRows) +
                     " pixels; a font's cell is at most 250 x 250";
    return false;
}

bool options_asked(const PngImportOptions& options) {
    return options.keyGiven || options.threshold >= 0 || options.inkGiven || options.invert;
}

// A font of the sheet's cell with every value `transparent`.
bool allocate_sheet_font(int width, int height, std::uint32_t transparent, qkFont* font,
                         FormatError* error) {
    if (!allocate_font(width, height, font, error))
        return false;
    font->transparent = static_cast<int>(transparent);
    for (int code = 0; code < kGlyphSlots && transparent != 0; ++code) {
        for (int x = 0; x < width; ++x)
            std::fill(font->glyphs[code][x], font->glyphs[code][x] + height, font->transparent);
    }
    return true;
}

// A font of the sheet's cell for a caller that writes every value of the
// exported glyphs: only the slot no cell holds gets `transparent`, as filling
// the whole font first would write a 250 x 250 font's 32 MB twice.
bool allocate_written_sheet_font(int width, int height, std::uint32_t transparent, qkFont* font,
                                 FormatError* error) {
    if (!qkf_internal::allocate_glyph_storage(font, width, height))
        return allocate_font(width, height, font, error);  // fails the same way, and says why
    font->transparent = static_cast<int>(transparent);
    for (int code = kExportedGlyphs; code < kGlyphSlots; ++code) {
        for (int x = 0; x < width; ++x)
            std::fill(font->glyphs[code][x], font->glyphs[code][x] + height, font->transparent);
    }
    return true;
}

// Whether each pixel of an RGBA sheet is set, by the options: the key colour
// (and alpha 0) is clear, a level below the threshold is clear, and --invert
// swaps the two. The level is alpha, or on a sheet that is opaque throughout,
// the grey level.
std::vector<bool> set_pixels(const RgbaImage& sheet, const PngImportOptions& options) {
    const std::size_t pixels = static_cast<std::size_t>(sheet.width) * sheet.height;
    bool opaque = true;
    for (std::size_t i = 0; i < pixels && opaque; ++i)
        opaque = sheet.pixels[i * kRgbaBytes + 3] == 0xFF;
    std::vector<bool> set(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* pixel = &sheet.pixels[i * kRgbaBytes];
        const std::uint32_t colour = static_cast<std::uint32_t>(pixel[0]) |
                                     static_cast<std::uint32_t>(pixel[1]) << 8 |
                                     static_cast<std::uint32_t>(pixel[2]) << 16;
        bool isSet = pixel[3] != 0;
        if (options.keyGiven && colour == options.key)
            isSet = false;
        if (options.threshold >= 0) {
            // Rec. 601 weights, in integers.
            const int level = opaque ? (299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000
                                     : pixel[3];
            isSet = isSet && level >= options.threshold;
        }
        set[i] = isSet != options.invert;
    }
    return set;
}

// A sheet read by the options: set pixels keep their colour (with --key
// alone, the key becoming the font's transparent value, so that black strokes
// stay drawn) or get the ink, clear ones are transparent.
bool import_keyed_sheet(const RgbaImage& sheet, const PngImportOptions& options, qkFont* font,
                        FormatError* error) {
    const bool ownColours = !options.inkGiven && options.threshold < 0 && !options.invert;
    const std::uint32_t transparent = ownColours ? options.key : 0;
    const int width = sheet.width / kSheetColumns;
    const int height = sheet.height / kSheetRows;
    if (!allocate_sheet_font(width, height, transparent, font, error))
        return false;
    const std::vector<bool> set = set_pixels(sheet, options);
    const std::size_t sheetWidth = static_cast<std::size_t>(sheet.width);
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const std::size_t left = static_cast<std::size_t>(code % kSheetColumns) * width;
        const std::size_t top = static_cast<std::size_t>(code / kSheetColumns) * height;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const std::size_t at = (top + y) * sheetWidth + left + x;
                if (!set[at])
                    continue;
                const std::uint8_t* pixel = &sheet.pixels[at * kRgbaBytes];
                font->glyphs[code][x][y] =
                    ownColours ? static_cast<int>(static_cast<std::uint32_t>(pixel[0]) |
                                                  static_cast<std::uint32_t>(pixel[1]) << 8 |
                                                  static_cast<std::uint32_t>(pixel[2]) << 16)
                               : static_cast<int>(options.ink);
            }
        }
    }
    return true;
}

// Every value of the exported glyphs checked and given its palette entry, in
// the order the font stores them. False with *error set for a value a sheet
// cannot hold; *fits false, and the rest unchecked, once the values need more
// than 256 colours. A value equal to the one before it was checked with it:
// glyphs are mostly runs.
bool collect_palette(const qkFont& font, SheetPalette* palette, bool* fits, std::string* error) {
    const std::uint32_t transparent = static_cast<std::uint32_t>(font.transparent);
    std::uint32_t previous = transparent;
    for (int code = 0; code < kExportedGlyphs; ++code) {
        for (int x = 0; x < font.width; ++x) {
            const int* column = font.glyphs[code][x];
            for (int y = 0; y < font.height; ++y) {
                const std::uint32_t value = static_cast<std::uint32_t>(column[y]);
                if (value == previous)
                    continue;
                if ((value & ~kColourBits) != 0 && value != transparent) {
                    *error = "glyph " + std::to_string(code) + " pixel (" + std::to_string(x) +
                             ", " + std::to_string(y) + ") is " + hex32(value) +
                             ", which uses bits above the 24 colour bits a PNG sheet holds";
                    return false;
                }
                if (palette->index_of(value) < 0) {
                    *fits = false;
                    return true;
                }
                previous = value;
            }
        }
    }
    return true;
}

}  // namespace

bool export_png_sheet(const qkFont& font, std::string* png, std::string* error) {
    if (font.width <= 0 || font.height <= 0) {
        *error = "a font of " + std::to_string(font.width) + " x " + std::to_string(font.height) +
                 " pixels cannot be a PNG sheet";
        return false;
    }
    const std::uint32_t transparent = static_cast<std::uint32_t>(font.transparent);
    const std::vector<PngText> texts = {{kTransparentKey, hex32(transparent)}};
    const int width = font.width * kSheetColumns;
    const int height = font.height * kSheetRows;
    // Fonts rarely have more than a few colours: a palette sheet is a quarter of
    // the data to compress (less still at 1, 2 or 4 bits a pixel).
    // Most fonts take one pass over their values; the others, a pass that
    // finds their palette (or what keeps them from having one) first. Both
    // give the palette in order of appearance.
    SheetPalette palette(transparent);
    PackedImage packed;
    if (pack_sheet_in_one_pass(font, &palette, &packed))
        return encode_packed_png(packed, texts, png, error);
    palette = SheetPalette(transparent);
    bool fits = true;
    if (!collect_palette(font, &palette, &fits, error))
        return false;
    if (fits) {
        pack_sheet_rows(font, &palette, &packed);
        return encode_packed_png(packed, texts, png, error);
    }
    const std::size_t sheetWidth = static_cast<std::size_t>(width);

    RgbaImage sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.pixels.resize(static_cast<std::size_t>(width) * height * kRgbaBytes);
    const std::uint8_t clear[kRgbaBytes] = {static_cast<std::uint8_t>(transparent),
                                            static_cast<std::uint8_t>(transparent >> 8),
                                            static_cast<std::uint8_t>(transparent >> 16), 0};
    const std::size_t rowBytes = sheetWidth * kRgbaBytes;
    for (int code = 0; code < kGlyphSlots; ++code) {
        const std::size_t left = static_cast<std::size_t>(code % kSheetColumns) * font.width;
        const std::size_t top = static_cast<std::size_t>(code / kSheetColumns) * font.height;
        for (int x = 0; x < font.width; ++x) {
            std::uint8_t* out = &sheet.pixels[top * rowBytes + (left + x) * kRgbaBytes];
            for (int y = 0; y < font.height; ++y, out += rowBytes) {
                if (code >= kExportedGlyphs) {
                    std::memcpy(out, clear, kRgbaBytes);
                    continue;
                }
                const std::uint32_t value = static_cast<std::uint32_t>(font.glyphs[code][x][y]);
                out[0] = static_cast<std::uint8_t>(value);
                out[1] = static_cast<std::uint8_t>(value >> 8);
                out[2] = static_cast<std::uint8_t>(value >> 16);
                out[3] = value == transparent ? 0 : 0xFF;
            }
        }
    }
    return encode_png(sheet, texts, png, error);
}

bool import_png_sheet(const std::string& png, qkFont* font, FormatError* error,
                      const PngImportOptions& options) {
    free_font(font);
    if (!sheet_size_fits(png, error))
        return false;
    RgbaImage rgba;
    IndexedImage indexed;
    std::vector<PngText> texts;
    const bool keyed = options_asked(options);
    if (!decode_png(png, kMaxFontSide * kSheetColumns, kMaxFontSide * kSheetRows, &rgba,
                    keyed ? nullptr : &indexed, &texts, error)) {
        return false;
    }
    const bool isIndexed = indexed.width > 0;
    const int sheetWidth = isIndexed ? indexed.width : rgba.width;
    const int sheetHeight = isIndexed ? indexed.height : rgba.height;
    // The picture's size in the IHDR chunk: width at byte 16, height at byte 20.
    if (sheetWidth % kSheetColumns != 0 || sheetHeight % kSheetRows != 0) {
        const bool wide = sheetWidth % kSheetColumns != 0;
        error->where = wide ? "byte 16" : "byte 20";
        error->message = "a sheet of " + std::to_string(sheetWidth) + " x " +
                         std::to_string(sheetHeight) + " pixels is not 16 x 8 equal cells";
        return false;
    }
    if (keyed)
        return import_keyed_sheet(rgba, options, font, error);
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
    const int width = sheetWidth / kSheetColumns;
    const int height = sheetHeight / kSheetRows;
    // A palette sheet's cells give every value; an RGBA sheet's give the
    // opaque ones.
    const bool allocated =
        isIndexed ? allocate_written_sheet_font(width, height, transparent, font, error)
                  : allocate_sheet_font(width, height, transparent, font, error);
    if (!allocated)
        return false;
    // Each palette entry's value once; RGBA pixels are turned into values as read.
    std::array<int, 256> entryValue{};
    for (std::size_t i = 0; isIndexed && i < entryValue.size(); ++i) {
        const std::uint8_t* entry = &indexed.paletteRgba[i * kRgbaBytes];
        entryValue[i] = entry[3] == 0
                            ? static_cast<int>(transparent)
                            : static_cast<int>(static_cast<std::uint32_t>(entry[0]) |
                                               static_cast<std::uint32_t>(entry[1]) << 8 |
                                               static_cast<std::uint32_t>(entry[2]) << 16);
    }
    // Glyph by glyph, column by column, as the font stores its values.
    const std::size_t pixelBytes = isIndexed ? 1 : kRgbaBytes;
    const std::size_t rowBytes = static_cast<std::size_t>(sheetWidth) * pixelBytes;
    const std::uint8_t* pixels = isIndexed ? indexed.indices.data() : rgba.pixels.data();
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const std::size_t left = static_cast<std::size_t>(code % kSheetColumns) * width;
        const std::size_t top = static_cast<std::size_t>(code / kSheetColumns) * height;
        for (int x = 0; x < width; ++x) {
            int* column = font->glyphs[code][x];
            const std::uint8_t* pixel = pixels + top * rowBytes + (left + x) * pixelBytes;
            for (int y = 0; y < height; ++y, pixel += rowBytes) {
                if (isIndexed) {
                    column[y] = entryValue[*pixel];
                } else if (pixel[3] != 0) {
                    column[y] = static_cast<int>(static_cast<std::uint32_t>(pixel[0]) |
                                                 static_cast<std::uint32_t>(pixel[1]) << 8 |
                                                 static_cast<std::uint32_t>(pixel[2]) << 16);
                }
            }
        }
    }
    return true;
}

}  // namespace qkf
