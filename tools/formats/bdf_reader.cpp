// BDF input from any tool: glyph boxes of any size and offset are placed into
// one cell that holds every imported glyph (codes 0-126) and the font's ascent
// and descent, with the baseline at the ascent. A real font has thousands of
// glyphs beyond those codes, so neither they nor the font's bounding box,
// which covers them, size the cell. Every line is checked; the first fault stops
// the reading with its line number.
#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "font_formats.h"
#include "quoted_text.h"

namespace qkf {
namespace {

// Limits on numbers in the file, well beyond any glyph of a real font, so
// that no sum of them can overflow.
constexpr int kMaxOffset = 10000;
// Box sides share the offset limit, so an offset plus a side stays within 20000 and no cell edge
// computed from them can overflow an int.
constexpr int kMaxBoxSide = kMaxOffset;

// The value of every hex digit, -1 for any other byte.
struct HexDigits {
    // Indexed by the byte's unsigned value, so all 256 byte values have an entry.
    signed char values[256];
};

// Built at compile time, so hex_value needs no runtime setup. For example, 'b' gives 11, 'F' gives
// 15 and 'G' gives -1.
constexpr HexDigits make_hex_digits() {
    HexDigits table{};
    for (int c = 0; c < 256; ++c) {
        table.values[c] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                          : -1);
    }
    return table;
}

constexpr HexDigits kHexDigits = make_hex_digits();

// The cast to unsigned char keeps bytes above 127 from becoming negative indexes.
int hex_value(char c) {
    return kHexDigits.values[static_cast<unsigned char>(c)];
}

// An empty view counts as all hex, so callers check the length separately, as read_glyph does.
bool all_hex(std::string_view text) {
    bool valid = true;
    for (const char c : text)
        valid = valid && hex_value(c) >= 0;
    return valid;
}

// The rows are views into the text given to BdfReader, so that text must outlive every BdfGlyph;
// import_bdf uses them only while its text argument is alive.
struct BdfGlyph {
    int code = 0;
    int width = 0, height = 0, xOffset = 0, yOffset = 0;
    std::vector<std::string_view> rows;  // hex, top row first, inside the file's text
};

// Walks the text once, a line at a time. next_line fills words_, and every parsing step reads from
// words_. error_ is written on failure, so it must not be null.
class BdfReader {
  public:
    BdfReader(const std::string& text, FormatError* error) : text_(text), error_(error) {}

    // box receives FONTBOUNDINGBOX in its order: width, height, x offset, y offset.
    bool read(std::vector<BdfGlyph>* glyphs, int* ascent, int* descent, int box[4]);
    // Counts every glyph parsed, including those whose codes are not kept.
    int glyphs_read() const { return glyphsRead_; }

  private:
    bool next_line();
    // Always returns false, so callers can return its result directly. The line number is the
    // current line, or one past the last line at the end of the text.
    bool fail(const std::string& message) {
        error_->where = "line " + std::to_string(lineNumber_);
        error_->message = message;
        return false;
    }
    // index must name an existing word; callers call expect_numbers first.
    bool number(std::size_t index, int minimum, int maximum, int* value);
    // words_[0] always exists here, because next_line returns true only for a line with words.
    bool expect_numbers(std::size_t count) {
        if (words_.size() < count + 1)
            return fail(std::string(words_[0]) + " needs " + std::to_string(count) + " numbers");
        return true;
    }
    bool read_properties(int* ascent, int* descent);
    bool read_glyph(const int box[4], bool* keep, BdfGlyph* glyph);

    const std::string& text_;
    FormatError* error_;
    // Byte position where the next line starts.
    std::size_t offset_ = 0;
    int lineNumber_ = 0;
    // The current line and its words, as views into the text: a font has tens
    // of thousands of bitmap lines, and copying each would cost more than
    // reading it. Empty lines are skipped.
    std::vector<std::string_view> words_;
    std::string_view line_;
    // Makes sure the line count goes past the end only once, however often next_line is called
    // after the end.
    bool atEnd_ = false;
    int glyphsRead_ = 0;
};

bool BdfReader::next_line() {
    const std::string_view text(text_);
    while (offset_ < text.size()) {
        // A last line without a newline runs to the end of the text; offset_ then passes the size
        // and the loop stops.
        std::size_t end = text.find('\n', offset_);
        if (end == std::string_view::npos)
            end = text.size();
        line_ = text.substr(offset_, end - offset_);
        offset_ = end + 1;
        ++lineNumber_;
        // Drops the carriage return of CRLF files, so it never becomes part of the last word.
        if (!line_.empty() && line_.back() == '\r')
            line_.remove_suffix(1);
        words_.clear();
        std::size_t at = 0;
        while (at < line_.size()) {
            while (at < line_.size() && (line_[at] == ' ' || line_[at] == '\t'))
                ++at;
            std::size_t stop = at;
            while (stop < line_.size() && line_[stop] != ' ' && line_[stop] != '\t')
                ++stop;
            if (stop > at)
                words_.push_back(line_.substr(at, stop - at));
            at = stop;
        }
        // COMMENT lines, like blank lines, are skipped and still counted, so line numbers in
        // messages match the file.
        if (!words_.empty() && words_[0] != "COMMENT")
            return true;
    }
    // At the end, faults are reported on the line after the last one.
    if (!atEnd_) {
        atEnd_ = true;
        ++lineNumber_;
    }
    words_.clear();
    return false;
}

// An optional sign and decimal digits only. "+7" gives 7, "-12" gives -12, and a bare "-" has no
// digits and fails.
bool BdfReader::number(std::size_t index, int minimum, int maximum, int* value) {
    const std::string_view word = words_[index];
    std::size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
    long long parsed = 0;
    bool digits = at < word.size();
    for (; at < word.size() && digits; ++at) {
        digits = word[at] >= '0' && word[at] <= '9';
        // The clamp keeps parsed * 10 + 9 below LLONG_MAX, so a huge number fails the range check
        // instead of overflowing. The loop ends at the first non-digit, and that case is rejected
        // below.
        parsed = std::min<long long>(parsed * 10 + (word[at] - '0'), LLONG_MAX / 20);
    }
    if (word[0] == '-')
        parsed = -parsed;
    if (!digits || parsed < minimum || parsed > maximum) {
        return fail(std::string(words_[0]) + " value " + quoted(std::string(word)) +
                    " is not a whole number from " + std::to_string(minimum) + " to " +
                    std::to_string(maximum));
    }
    *value = static_cast<int>(parsed);
    return true;
}

// Only FONT_ASCENT and FONT_DESCENT are read; a repeated one keeps its last value, and every other
// property is ignored.
bool BdfReader::read_properties(int* ascent, int* descent) {
    while (next_line()) {
        if (words_[0] == "ENDPROPERTIES")
            return true;
        if (words_[0] == "FONT_ASCENT" &&
            !(expect_numbers(1) && number(1, -kMaxOffset, kMaxOffset, ascent)))
            return false;
        if (words_[0] == "FONT_DESCENT" &&
            !(expect_numbers(1) && number(1, -kMaxOffset, kMaxOffset, descent))) {
            return false;
        }
    }
    return fail("the file ends inside the properties");
}

// The glyph starts with the font's box, so a glyph without BBX uses it. *keep is set only on
// success. SWIDTH, DWIDTH and other keywords are skipped.
bool BdfReader::read_glyph(const int box[4], bool* keep, BdfGlyph* glyph) {
    int encoding = -1;
    bool haveEncoding = false;
    glyph->width = box[0];
    glyph->height = box[1];
    glyph->xOffset = box[2];
    glyph->yOffset = box[3];
    while (next_line()) {
        const std::string_view keyword = words_[0];
        if (keyword == "ENCODING") {
            if (!expect_numbers(1) || !number(1, -1, INT_MAX, &encoding))
                return false;
            haveEncoding = true;
        } else if (keyword == "BBX") {
            if (!expect_numbers(4) || !number(1, 0, kMaxBoxSide, &glyph->width) ||
                !number(2, 0, kMaxBoxSide, &glyph->height) ||
                !number(3, -kMaxOffset, kMaxOffset, &glyph->xOffset) ||
                !number(4, -kMaxOffset, kMaxOffset, &glyph->yOffset)) {
                return false;
            }
        } else if (keyword == "BITMAP") {
            if (!haveEncoding)
                return fail("BITMAP before ENCODING");
            // Two hex digits for each byte of the row width rounded up: a width of 9 needs 2
            // bytes, so 4 digits. A width of 0 needs none. Longer rows are accepted.
            const std::size_t digits = static_cast<std::size_t>((glyph->width + 7) / 8) * 2;
            glyph->rows.clear();
            for (int row = 0; row < glyph->height; ++row) {
                if (!next_line())
                    return fail("the file ends inside a bitmap");
                // Checked below to be the line's only word.
                const std::string_view hex = words_[0];
                if (hex == "ENDCHAR") {
                    return fail("ENDCHAR after " + std::to_string(row) + " bitmap rows; BBX says " +
                                std::to_string(glyph->height));
                }
                if (words_.size() != 1 || hex.size() < digits || !all_hex(hex)) {
                    return fail("bitmap row " + quoted(std::string(line_)) + " is not " +
                                std::to_string(digits) + " hex digits");
                }
                glyph->rows.push_back(hex);
            }
            // The line after the last row must be ENDCHAR; extra rows fail here.
            if (!next_line() || words_[0] != "ENDCHAR")
                return fail("ENDCHAR expected after " + std::to_string(glyph->height) +
                            " bitmap rows");
            glyph->code = encoding;
            *keep = encoding >= 0 && encoding < kExportedGlyphs;
            return true;
        } else if (keyword == "ENDCHAR") {
            return fail("ENDCHAR before BITMAP");
        } else if (keyword == "STARTCHAR" || keyword == "ENDFONT") {
            return fail(std::string(keyword) + " inside a glyph");
        }
    }
    return fail("the file ends inside a glyph");
}

bool BdfReader::read(std::vector<BdfGlyph>* glyphs, int* ascent, int* descent, int box[4]) {
    // The first line that is neither blank nor a COMMENT must be STARTFONT.
    if (!next_line() || words_[0] != "STARTFONT")
        return fail("not a BDF font (no STARTFONT)");
    bool haveBox = false;
    bool haveAscent = false, haveDescent = false;
    // Holds kept codes only, so duplicates among dropped codes are not errors.
    std::map<int, int> seenAt;  // code -> line of its glyph
    while (next_line()) {
        const std::string_view keyword = words_[0];
        if (keyword == "FONTBOUNDINGBOX") {
            if (!expect_numbers(4) || !number(1, 0, kMaxBoxSide, &box[0]) ||
                !number(2, 0, kMaxBoxSide, &box[1]) ||
                !number(3, -kMaxOffset, kMaxOffset, &box[2]) ||
                !number(4, -kMaxOffset, kMaxOffset, &box[3])) {
                return false;
            }
            haveBox = true;
        } else if (keyword == "STARTPROPERTIES") {
            // INT_MIN is outside the range number accepts, so it marks a property that was absent.
            int before = INT_MIN, after = INT_MIN;
            if (!read_properties(&before, &after))
                return false;
            // Set again by each properties block, so a later block without a property clears the
            // flag, and ENDFONT then replaces the value with one from the box.
            haveAscent = before != INT_MIN;
            haveDescent = after != INT_MIN;
            if (haveAscent)
                *ascent = before;
            if (haveDescent)
                *descent = after;
        } else if (keyword == "STARTCHAR") {
            if (!haveBox)
                return fail("STARTCHAR before FONTBOUNDINGBOX");
            // Kept so a duplicate is reported on its STARTCHAR line, not where its glyph ended.
            const int line = lineNumber_;
            BdfGlyph glyph;
            bool keep = false;
            if (!read_glyph(box, &keep, &glyph))
                return false;
            ++glyphsRead_;
            if (keep) {
                const auto seen = seenAt.find(glyph.code);
                if (seen != seenAt.end()) {
                    lineNumber_ = line;
                    return fail("code " + std::to_string(glyph.code) + " again (first on line " +
                                std::to_string(seen->second) + ")");
                }
                seenAt[glyph.code] = line;
                glyphs->push_back(std::move(glyph));
            }
        } else if (keyword == "ENDFONT") {
            if (!haveBox)
                return fail("ENDFONT before FONTBOUNDINGBOX");
            // Without properties the box decides: a box of 8 16 0 -4 gives ascent 12 and descent
            // 4.
            if (!haveAscent)
                *ascent = box[1] + box[3];
            if (!haveDescent)
                *descent = -box[3];
            return true;
        }
    }
    return fail("the file ends before ENDFONT");
}

}  // namespace

// free_font is called before anything else, so it runs on every path, including each failure.
bool import_bdf(const std::string& text, const BdfImportOptions& options, qkFont* font,
                FormatError* error, ImportSummary* summary) {
    free_font(font);
    std::vector<BdfGlyph> glyphs;
    int ascent = 0, descent = 0;
    int box[4] = {0, 0, 0, 0};
    BdfReader reader(text, error);
    if (!reader.read(&glyphs, &ascent, &descent, box))
        return false;
    // The cell: from the origin or the leftmost kept ink column to the
    // rightmost, and from the highest to the lowest of the kept ink, the
    // font's ascent and its descent.
    int left = 0;
    // Starting at the origin and at the ascent and descent means the cell always holds the
    // baseline and both font metrics. Example: ascent 12, descent 4 and one glyph with BBX 6 9 1
    // -2 give left 0, right 7, top 12, bottom -4, so the cell is 7 x 16.
    int right = 0;
    int top = std::max(ascent, 0);
    int bottom = std::min(-descent, 0);
    for (const BdfGlyph& glyph : glyphs) {
        // Glyphs with no pixels, such as a space, do not widen the cell; their offsets are
        // ignored.
        if (glyph.width == 0 || glyph.height == 0)
            continue;
        left = std::min(left, glyph.xOffset);
        right = std::max(right, glyph.xOffset + glyph.width);
        top = std::max(top, glyph.yOffset + glyph.height);
        bottom = std::min(bottom, glyph.yOffset);
    }
    // The summary is optional, and it is filled before the size check, so a failure still reports
    // the counts.
    if (summary != nullptr) {
        summary->read = reader.glyphs_read();
        summary->kept = static_cast<int>(glyphs.size());
    }
    const int width = right - left;
    const int height = top - bottom;
    // Rejected before anything is allocated; where is cleared because the fault belongs to no
    // single line.
    if (width > kMaxFontSide || height > kMaxFontSide) {
        error->where.clear();
        error->message = "the glyphs need a cell of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels, more than 250 x 250";
        return false;
    }
    init_font(font, std::max(width, 0), std::max(height, 0), 0);
    // A null first glyph is taken to mean init_font could not allocate.
    if (font->glyphs[0] == nullptr) {
        error->where.clear();
        error->message = "out of memory for a " + std::to_string(width) + " x " +
                         std::to_string(height) + " font";
        return false;
    }
    const int colour = static_cast<int>(options.colour);
    for (const BdfGlyph& glyph : glyphs) {
        // Cells are indexed by column, then row, as the write below shows.
        int** cell = font->glyphs[glyph.code];
        // Shifts glyphs so the cell's leftmost ink is column 0. A row counts down from the glyph's
        // top edge: with top 12, yOffset -2 and height 9, the edge is at 7, so firstRow is 5.
        const int firstColumn = glyph.xOffset - left;
        const int firstRow = top - (glyph.yOffset + glyph.height);
        for (int row = 0; row < glyph.height; ++row) {
            const std::string_view hex = glyph.rows[static_cast<std::size_t>(row)];
            // Four columns a digit; a digit without ink (most of a cell) costs one test.
            for (int column = 0; column < glyph.width; column += 4) {
                // column / 4 stays within the digits checked by read_glyph.
                const int nibble = hex_value(hex[static_cast<std::size_t>(column / 4)]);
                if (nibble == 0)
                    continue;
                // The last digit may cover fewer columns: for a width of 6, the second digit
                // covers 2 columns and its padding bits are ignored.
                const int digitColumns = std::min(4, glyph.width - column);
                for (int bit = 0; bit < digitColumns; ++bit) {
                    // The most significant bit of each digit is its leftmost pixel.
                    if ((nibble & (8 >> bit)) != 0)
                        cell[firstColumn + column + bit][firstRow + row] = colour;
                }
            }
        }
    }
    return true;
}

}  // namespace qkf
