// A C header for small devices: the font's size and transparent value as
// macros, its glyphs as uint32_t arrays indexed [glyph][x][y] like the .qkf
// layout and/or 1 bit a pixel packed by rows, columns or display pages, and
// per-glyph advance and ink width tables. Every table carries
// QKF_FONT_STORAGE, so a build for a microcontroller can keep it in flash.
// Millions of numbers are written for the largest fonts: the text is sized
// first, then made a buffer at a time without the C library's formatter and
// handed to its sink, so it is never held whole.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "chunked_text.h"
#include "font_formats.h"
#include "hex_column_scan.h"
#include "text_buffer.h"
#include "text_layout.h"

namespace qkf {
namespace {

constexpr int kBitsPerByte = 8;
constexpr int kBytesPerLine = 16;

std::string upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string number(int value) {
    std::string text;
    append_decimal(&text, value);
    return text;
}

std::string hex_word(std::uint32_t value) {
    char text[12];
    return std::string(text, put_hex(text, value));
}

// How many packed bytes one glyph has in each direction of its table.
struct PackedShape {
    int outer = 0;  // rows (rows), columns (columns) or pages (pages)
    int inner = 0;  // bytes of one of them
};

PackedShape packed_shape(BitLayout layout, int width, int height) {
    switch (layout) {
        case BitLayout::kRows:
            return {height, (width + kBitsPerByte - 1) / kBitsPerByte};
        case BitLayout::kColumns:
            return {width, (height + kBitsPerByte - 1) / kBitsPerByte};
        case BitLayout::kPages:
            return {(height + kBitsPerByte - 1) / kBitsPerByte, width};
        case BitLayout::kNone:
            break;
    }
    return {};
}

// Byte `inner` of line `outer` of one glyph in the given layout.
unsigned packed_byte(const qkFont& font, int code, BitLayout layout, int outer, int inner) {
    int* const* glyph = font.glyphs[code];
    unsigned bits = 0;
    for (int bit = 0; bit < kBitsPerByte; ++bit) {
        int x = 0, y = 0;
        unsigned mask = 0;
        if (layout == BitLayout::kRows) {
            x = inner * kBitsPerByte + bit;
            y = outer;
            mask = 0x80u >> bit;
        } else if (layout == BitLayout::kColumns) {
            x = outer;
            y = inner * kBitsPerByte + bit;
            mask = 1u << bit;
        } else {
            x = inner;
            y = outer * kBitsPerByte + bit;
            mask = 1u << bit;
        }
        if (x < font.width && y < font.height && glyph[x][y] != font.transparent)
            bits |= mask;
    }
    return bits;
}

// The text put_hex makes for a value with ", " before it, for the few values
// a glyph mostly holds, kept in a small direct-mapped cache: a hit costs one
// fixed-size copy instead of formatting digit by digit.
class HexCache {
  public:
    // Bytes past the text written that a put may overwrite.
    static constexpr std::size_t kSlack = 16;

    HexCache() {
        // Every entry starts as zero's: true for it wherever it lands.
        Entry zeroEntry;
        zeroEntry.value = 0;
        set_text(&zeroEntry);
        entries_.fill(zeroEntry);
    }

    char* put(char* at, std::uint32_t value) {
        Entry& entry = entries_[(value * 2654435761u) >> (32 - kBits)];
        if (entry.value != value) {
            entry.value = value;
            set_text(&entry);
        }
        std::memcpy(at, entry.text, sizeof entry.text);
        return at + entry.length;
    }

  private:
    static constexpr int kBits = 6;
    struct Entry {
        std::uint32_t value = 0;
        std::uint32_t length = 0;
        char text[kSlack] = {};  // ", " and at most 10 characters
    };

    static void set_text(Entry* entry) {
        entry->text[0] = ',';
        entry->text[1] = ' ';
        entry->length = static_cast<std::uint32_t>(put_hex(entry->text + 2, entry->value) - entry->text);
    }

    std::array<Entry, std::size_t{1} << kBits> entries_;
};

const char* layout_comment(BitLayout layout) {
    switch (layout) {
        case BitLayout::kRows:
            return "[glyph][y][byte], rows packed most significant bit first:\n"
                   "   bit 7 (0x80) of byte 0 is x = 0, bit 0 of byte 0 is x = 7, bit 7 of\n"
                   "   byte 1 is x = 8.";
        case BitLayout::kColumns:
            return "[glyph][x][byte], columns packed least significant bit first:\n"
                   "   bit 0 (0x01) of byte 0 is y = 0 (the top row), bit 7 of byte 0 is\n"
                   "   y = 7, bit 0 of byte 1 is y = 8.";
        case BitLayout::kPages:
            return "[glyph][page][x], as page-addressed displays take them: page p\n"
                   "   holds rows 8p to 8p + 7 of every column, bit 0 (0x01) the top one\n"
                   "   and bit 7 the lowest.";
        case BitLayout::kNone:
            break;
    }
    return "";
}

class HeaderWriter {
  public:
    HeaderWriter(const qkFont& font, const CHeaderOptions& options)
        : font_(font),
          options_(options),
          name_(c_identifier(options.name)),
          macro_(upper(name_)),
          glyphs_(options.last - options.first + 1) {}

    bool write(ByteSink* sink);

  private:
    void compose(ChunkedText* out, bool counting);
    // The text's first bytes, which tell the file's kind to the sink.
    std::string opening() const { return "/* " + name_; }
    void comment();
    void macros();
    void open_table(const char* type, const std::string& suffix, const std::string& dimensions);
    void open_glyph(int code);
    void close_glyph(int code);
    void skip_lines(int count, std::uint64_t length);
    void scan_glyphs(bool sized);
    void pixel_table();
    void bit_table();
    void width_tables();

    const qkFont& font_;
    const CHeaderOptions& options_;
    const std::string name_;
    const std::string macro_;
    const int glyphs_;
    ChunkedText* out_ = nullptr;
    bool counting_ = false;
    std::uint64_t pixelCharacters_ = 0;  // of every written value, as put_hex writes them
    std::vector<int> lastInkColumn_;     // of each glyph, -1 for one that draws nothing
    bool scanned_ = false;               // whether the scan found every glyph's ink
};

void HeaderWriter::comment() {
    ChunkedText& out = *out_;
    out += opening() + ": a " + number(font_.width) + " x " + number(font_.height) +
           " bitmap font";
    if (!options_.source.empty()) {
        std::string source = options_.source;
        for (std::size_t at = source.find("*/"); at != std::string::npos; at = source.find("*/"))
            source.replace(at, 2, "* /");
        for (char& c : source) {
            if (static_cast<unsigned char>(c) < ' ')
                c = '?';
        }
        out += " made by qkf from " + source;
    }
    if (font_.width == 0 || font_.height == 0) {
        out += ".\n   It has no pixels: C has no arrays of size 0, so it is its macros alone. */\n";
        return;
    }
    out += ".\n   Codes " + number(options_.first) + " to " + number(options_.last) +
           "; every table is indexed by glyph = code - " + macro_ + "_FIRST.\n";
    if (options_.pixels) {
        out += "   " + name_ + "_pixels: [glyph][x][y], the values of the .qkf; a pixel\n   equal to " +
               macro_ + "_TRANSPARENT is not drawn.\n";
    }
    if (options_.bits != BitLayout::kNone) {
        out += "   " + name_ + "_bits: 1 where a pixel is drawn, " + layout_comment(options_.bits) +
               "\n";
    }
    out += "   " + name_ + "_advance: how far the text printer moves after the glyph (its\n"
           "   rightmost drawn column; a glyph that draws nothing repeats the previous\n"
           "   advance in the printer and gets the usual advance of the font here).\n"
           "   " + name_ + "_ink_width: columns from x = 0 to the rightmost drawn one, 0\n"
           "   for a glyph that draws nothing.\n"
           "   Every table is declared with QKF_FONT_STORAGE, empty unless defined before\n"
           "   this header is included: on AVR define it as PROGMEM (<avr/pgmspace.h>)\n"
           "   to keep the tables in flash, and read them with pgm_read_byte and\n"
           "   pgm_read_dword. */\n";
}

void HeaderWriter::macros() {
    ChunkedText& out = *out_;
    out += "#ifndef " + macro_ + "_H\n#define " + macro_ + "_H\n\n#include <stdint.h>\n\n";
    out += "#ifndef QKF_FONT_STORAGE\n#define QKF_FONT_STORAGE";
    if (!options_.section.empty())
        out += " __attribute__((section(\"" + options_.section + "\")))";
    out += "\n#endif\n";
    // A program may use some tables only; unused static tables must not warn.
    out += "#ifndef QKF_FONT_UNUSED\n#if defined(__GNUC__)\n"
           "#define QKF_FONT_UNUSED __attribute__((unused))\n#else\n#define QKF_FONT_UNUSED\n"
           "#endif\n#endif\n\n";
    const auto define = [this, &out](const char* suffix, const std::string& value) {
        out += "#define " + macro_ + suffix + " " + value + "\n";
    };
    define("_WIDTH", number(font_.width));
    define("_HEIGHT", number(font_.height));
    define("_FIRST", number(options_.first));
    define("_LAST", number(options_.last));
    define("_GLYPHS", number(glyphs_));
    define("_TRANSPARENT", hex_word(static_cast<std::uint32_t>(font_.transparent)) + "u");
    const PackedShape shape = packed_shape(options_.bits, font_.width, font_.height);
    if (options_.bits == BitLayout::kRows)
        define("_ROW_BYTES", number(shape.inner));
    if (options_.bits == BitLayout::kColumns)
        define("_COLUMN_BYTES", number(shape.inner));
    if (options_.bits == BitLayout::kPages)
        define("_PAGES", number(shape.outer));
}

void HeaderWriter::open_table(const char* type, const std::string& suffix,
                              const std::string& dimensions) {
    *out_ += "\nstatic const " + std::string(type) + " " + name_ + suffix + "[" + macro_ +
             "_GLYPHS]" + dimensions + " QKF_FONT_UNUSED QKF_FONT_STORAGE = {\n";
}

void HeaderWriter::open_glyph(int code) {
    char* at = out_->room(32);
    at = std::copy_n("  { /* ", 7, at);
    at = put_decimal(at, static_cast<unsigned>(code));
    out_->advance(std::copy_n(" */\n", 4, at));
}

void HeaderWriter::close_glyph(int code) {
    *out_ += code < options_.last ? "  },\n" : "  }\n";
}

// Counts one glyph's lines of a table without making them: `count` lines of
// `length` characters each, and the ',' after every line but the last.
void HeaderWriter::skip_lines(int count, std::uint64_t length) {
    const auto lines = static_cast<std::uint64_t>(count);
    out_->skip(length * lines + lines - 1);
}

// One pass over the glyphs gives each one's last column with ink (the
// printer's advance) for the width tables and the usual advance, and, when the
// file must be sized first, the characters of the pixel table's values.
// Without sizing, the pixel table finds its glyphs' ink itself, while their
// values are in the cache, and they are not scanned here.
void HeaderWriter::scan_glyphs(bool sized) {
    std::uint64_t characters = 0;
    lastInkColumn_.assign(kExportedGlyphs, -1);
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const bool written = options_.pixels && code >= options_.first && code <= options_.last;
        if (written && !sized)
            continue;
        int lastInk = -1;
        for (int x = 0; x < font_.width; ++x) {
            const int* column = font_.glyphs[code][x];
            if (written) {
                const ColumnScan scan = scan_column(column, font_.height, font_.transparent);
                characters += scan.characters;
                lastInk = scan.ink ? x : lastInk;
            } else if (column_has_ink(column, font_.height, font_.transparent)) {
                lastInk = x;
            }
        }
        lastInkColumn_[static_cast<std::size_t>(code)] = lastInk;
    }
    pixelCharacters_ = characters;
    scanned_ = sized;
}

void HeaderWriter::pixel_table() {
    open_table("uint32_t", "_pixels", "[" + macro_ + "_WIDTH][" + macro_ + "_HEIGHT]");
    // One column a line, made in place with room for its greatest length and
    // the whole-entry copies of the value cache.
    const std::size_t lineRoom = static_cast<std::size_t>(font_.height) * 12 + 16 + HexCache::kSlack;
    // Each line: "    {", the values with ", " between them, "}", "," but
    // after the last column, and its end.
    const std::uint64_t columnText = 5 + 2 * (static_cast<std::uint64_t>(font_.height) - 1) + 2;
    HexCache cache;
    for (int code = options_.first; code <= options_.last && !out_->failed(); ++code) {
        open_glyph(code);
        if (counting_)
            skip_lines(font_.width, columnText);
        for (int x = 0; x < font_.width && !counting_; ++x) {
            const int* column = font_.glyphs[code][x];
            char* at = std::copy_n("    {", 5, out_->room(lineRoom));
            at = put_hex(at, static_cast<std::uint32_t>(column[0]));
            for (int y = 1; y < font_.height; ++y)
                at = cache.put(at, static_cast<std::uint32_t>(column[y]));
            *at++ = '}';
            if (x + 1 < font_.width)
                *at++ = ',';
            *at++ = '\n';
            out_->advance(at);
            if (!scanned_ && column_has_ink(column, font_.height, font_.transparent))
                lastInkColumn_[static_cast<std::size_t>(code)] = x;
        }
        close_glyph(code);
    }
    if (counting_)
        out_->skip(pixelCharacters_);
    *out_ += "};\n";
}

void HeaderWriter::bit_table() {
    const PackedShape shape = packed_shape(options_.bits, font_.width, font_.height);
    const char* inner = options_.bits == BitLayout::kRows      ? "_ROW_BYTES"
                        : options_.bits == BitLayout::kColumns ? "_COLUMN_BYTES"
                                                               : "_WIDTH";
    const char* outer = options_.bits == BitLayout::kRows      ? "_HEIGHT"
                        : options_.bits == BitLayout::kColumns ? "_WIDTH"
                                                               : "_PAGES";
    open_table("uint8_t", "_bits", "[" + macro_ + outer + "][" + macro_ + inner + "]");
    const std::size_t lineRoom = static_cast<std::size_t>(shape.inner) * 8 + 16;
    // Each line: "    {", the bytes with a separator of 2 between them, and
    // "},\n" or, after the last, "}\n".
    const std::uint64_t lineText = 5 + 4 * static_cast<std::uint64_t>(shape.inner) +
                                   2 * (static_cast<std::uint64_t>(shape.inner) - 1) + 2;
    for (int code = options_.first; code <= options_.last && !out_->failed(); ++code) {
        open_glyph(code);
        if (counting_)
            skip_lines(shape.outer, lineText);
        for (int o = 0; o < shape.outer && !counting_; ++o) {
            char* at = std::copy_n("    {", 5, out_->room(lineRoom));
            for (int i = 0; i < shape.inner; ++i) {
                if (i > 0) {
                    *at++ = ',';
                    *at++ = i % kBytesPerLine == 0 ? '\n' : ' ';
                }
                at = put_hex_byte(at, packed_byte(font_, code, options_.bits, o, i));
            }
            at = std::copy_n(o + 1 < shape.outer ? "},\n" : "}\n", o + 1 < shape.outer ? 3 : 2, at);
            out_->advance(at);
        }
        close_glyph(code);
    }
    *out_ += "};\n";
}

void HeaderWriter::width_tables() {
    const int blankAdvance = blank_glyph_advance(lastInkColumn_);
    std::string advances;
    std::string inks;
    for (int code = options_.first; code <= options_.last; ++code) {
        const int lastInk = lastInkColumn_[static_cast<std::size_t>(code)];
        const bool lineStart = (code - options_.first) % kBytesPerLine == 0;
        const char* separator = code == options_.first ? "  " : lineStart ? ",\n  " : ", ";
        advances += separator;
        inks += separator;
        append_decimal(&advances, lastInk >= 0 ? lastInk : blankAdvance);
        append_decimal(&inks, lastInk + 1);
    }
    open_table("uint8_t", "_advance", "");
    *out_ += advances + "\n};\n";
    open_table("uint8_t", "_ink_width", "");
    *out_ += inks + "\n};\n";
}

void HeaderWriter::compose(ChunkedText* out, bool counting) {
    out_ = out;
    counting_ = counting;
    comment();
    macros();
    if (font_.width > 0 && font_.height > 0) {
        if (options_.pixels)
            pixel_table();
        if (options_.bits != BitLayout::kNone)
            bit_table();
        width_tables();
    }
    *out_ += "\n#endif\n";
}

// The text is made a buffer at a time. A sink that must know its size first
// has the text counted before (the tables of values by their lengths alone).
bool HeaderWriter::write(ByteSink* sink) {
    const std::string leading = opening();
    if (!sink->start(leading.data(), leading.size()))
        return false;
    const bool sized = sink->needs_size();
    if (font_.width > 0 && font_.height > 0)
        scan_glyphs(sized);
    if (sized) {
        ChunkedText counted(nullptr);
        compose(&counted, true);
        if (!sink->expect(counted.size()))
            return false;
    }
    ChunkedText text(sink);
    compose(&text, false);
    return text.flush();
}

}  // namespace

std::string c_identifier(const std::string& name) {
    std::string identifier;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || digit) {
            identifier += c;
        } else if (!identifier.empty() && identifier.back() != '_') {
            // Runs of other characters become one '_', never leading or doubled:
            // names with "__" or "_" and a capital are reserved in C and C++.
            identifier += '_';
        }
    }
    while (!identifier.empty() && identifier.back() == '_')
        identifier.pop_back();
    if (identifier.empty())
        return "font";
    if (identifier[0] >= '0' && identifier[0] <= '9')
        identifier.insert(0, "font_");
    return identifier;
}

bool export_c_header(const qkFont& font, const CHeaderOptions& options, ByteSink* sink) {
    return HeaderWriter(font, options).write(sink);
}


}  // namespace qkf
