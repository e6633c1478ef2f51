// Text in a rectangle (DrawTextA): prefix marks, line feeds, word wrapping,
// alignment, an end ellipsis and measuring without drawing, for controls and
// message boxes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gdi/font_records.h"

namespace {

using winapi::gdi::DeviceContext;

// The character that marks the next one for underlining, unless DT_NOPREFIX is given.
constexpr char kPrefixMark = '&';
constexpr char kEllipsis[] = "...";
// sizeof counts the terminating NUL, so this is 3.
constexpr std::size_t kEllipsisLength = sizeof kEllipsis - 1;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// One shown character: its bytes in the shown string and its advance in the DC's font.
struct Character {
    std::size_t start = 0;  // byte offset in the shown text
    std::size_t length = 0;
    std::uint32_t codepoint = 0;
    int advance = 0;
    bool prefixed = false;  // drawn underlined: it followed a prefix mark
};

// Lines index the characters vector, not bytes. Width is the sum of advances, plus the ellipsis
// when one is added.
struct Line {
    std::size_t first = 0;  // characters [first, end)
    std::size_t end = 0;
    long long width = 0;
    bool ellipsis = false;
    // A wrapped line that broke at a space that still fits in the width: measuring
    // counts that space.
    long long breakSpace = 0;
};

// The text as shown: "&&" becomes "&", and "&x" becomes x with its first byte
// flagged in *prefixed. A lone mark at the end shows nothing.
std::string strip_prefix_marks(const char* text, std::size_t length, std::vector<bool>* prefixed) {
    // Example: "a&&b&c" shows as "a&bc", and only byte 3 ('c') is flagged.
    std::string shown;
    shown.reserve(length);
    // Flags are indexed by shown byte offset. The shown text is never longer than the source, so
    // sizing by the source length is enough.
    prefixed->assign(length, false);
    for (std::size_t at = 0; at < length; ++at) {
        if (text[at] != kPrefixMark) {
            shown.push_back(text[at]);
            continue;
        }
        // Skip the mark and take the byte after it literally.
        ++at;
        if (at == length) {
            break;
        }
        if (text[at] != kPrefixMark) {
            (*prefixed)[shown.size()] = true;
        }
        shown.push_back(text[at]);
    }
    return shown;
}

// Bytes of the character decoded at `at`: well-formed sequences are shortest
// forms, so the code point gives their length; a U+FFFD that is not spelt out
// stands for one invalid byte.
std::size_t encoded_length(const std::string& text, std::size_t at, std::uint32_t codepoint) {
    // Code points from U+0800 to U+FFFF take 3 bytes and those above take 4, unless the value is
    // U+FFFD.
    if (codepoint < 0x80) {
        return 1;
    }
    if (codepoint < 0x800) {
        return 2;
    }
    if (codepoint == kReplacementCharacter) {
        const bool spelt = text.compare(at, 3, "\xEF\xBF\xBD") == 0;
        return spelt ? 3 : 1;
    }
    return codepoint < 0x10000 ? 3 : 4;
}

std::vector<Character> characters_of(const std::string& shown, const std::vector<bool>& prefixed,
                                     fontengine::Font& font) {
    std::vector<Character> characters;
    std::size_t at = 0;
    // Offsets are kept in step with the bytes only because each decoded code point is credited
    // with its encoded length.
    for (std::uint32_t codepoint : fontengine::decode_utf8(shown)) {
        Character character;
        character.start = at;
        character.length = encoded_length(shown, at, codepoint);
        character.codepoint = codepoint;
        character.advance = font.glyph(codepoint).advance;
        // Prefixed is empty under DT_NOPREFIX or DT_HIDEPREFIX, so the bound check leaves every
        // character plain.
        character.prefixed = at < prefixed.size() && prefixed[at];
        characters.push_back(character);
        at += character.length;
    }
    return characters;
}

bool is_line_break(const Character& character) {
    return character.codepoint == '\n' || character.codepoint == '\r';
}

// The width of characters [first, end); an empty range gives 0.
long long width_of(const std::vector<Character>& characters, std::size_t first, std::size_t end) {
    long long width = 0;
    for (std::size_t i = first; i < end; ++i) {
        width += characters[i].advance;
    }
    return width;
}

// Greedy wrapping of characters [first, end) at spaces; a word longer than the
// line is broken between characters, and every line takes at least one.
void wrap_paragraph(const std::vector<Character>& characters, std::size_t first, std::size_t end,
                    long long limit, std::vector<Line>* lines) {
    // An empty paragraph, such as two breaks in a row, still takes one line of height.
    if (first == end) {
        lines->push_back(Line{first, end, 0, false});
        return;
    }
    std::size_t start = first;
    while (start < end) {
        long long width = 0;
        // Spaces before the first word never offer a break.
        std::size_t lastSpace = end;  // a space after some word: the line may end there
        bool seenWord = false;
        std::size_t at = start;
        for (; at < end; ++at) {
            const Character& character = characters[at];
            if (character.codepoint == ' ') {
                if (seenWord) {
                    lastSpace = at;
                }
            } else {
                // Spaces never cause a break. The at > start test puts at least one character on
                // each line, so a glyph wider than the limit cannot stall the loop.
                if (width + character.advance > limit && at > start) {
                    break;
                }
                seenWord = true;
            }
            width += character.advance;
        }
        std::size_t lineEnd = at;
        std::size_t next = at;
        // Break at the last space when the text overflowed and a space was seen; otherwise break
        // inside the word at `at`.
        if (at < end && lastSpace != end) {
            lineEnd = lastSpace;
            next = lastSpace;
        }
        // Spaces are only trimmed where more text follows; the paragraph's last line keeps its
        // trailing spaces.
        while (lineEnd > start && characters[lineEnd - 1].codepoint == ' ' && next < end) {
            --lineEnd;  // spaces where the line breaks are not shown
        }
        // The next line starts at its first non-space character.
        while (next < end && characters[next].codepoint == ' ') {
            ++next;
        }
        Line line{start, lineEnd, width_of(characters, start, lineEnd), false};
        // Example with limit 30 and advances of 10: "ab cd" gives the line "ab" with width 20. The
        // space fits (20 + 10 ≤ 30), so breakSpace is 10 and "cd" goes on the next line.
        if (lineEnd < next && next < end && line.width + characters[lineEnd].advance <= limit) {
            line.breakSpace = characters[lineEnd].advance;
        }
        lines->push_back(line);
        start = next;
    }
}

std::vector<Line> lay_out(const std::vector<Character>& characters, UINT format, long long limit) {
    std::vector<Line> lines;
    // Empty text has no lines; DrawTextA then reports one cell of height when measuring.
    if (characters.empty()) {
        return lines;
    }
    // Line feeds were already removed by DrawTextA, so the whole text is one line that is never
    // wrapped.
    if ((format & DT_SINGLELINE) != 0) {
        lines.push_back(
            Line{0, characters.size(), width_of(characters, 0, characters.size()), false});
        return lines;
    }
    std::size_t paragraph = 0;
    // at == size acts as a final break, so the last paragraph is emitted. Text ending in a break
    // therefore gets an empty last line.
    for (std::size_t at = 0; at <= characters.size(); ++at) {
        if (at < characters.size() && !is_line_break(characters[at])) {
            continue;
        }
        if ((format & DT_WORDBREAK) != 0) {
            wrap_paragraph(characters, paragraph, at, limit, &lines);
        } else {
            lines.push_back(Line{paragraph, at, width_of(characters, paragraph, at), false});
        }
        // CR LF is one break.
        if (at + 1 < characters.size() && characters[at].codepoint == '\r' &&
            characters[at + 1].codepoint == '\n') {
            // Skip the LF so that CR LF yields one line, not two.
            ++at;
        }
        paragraph = at + 1;
    }
    return lines;
}

void add_ellipses(const std::vector<Character>& characters, long long limit,
                  long long ellipsisWidth, std::vector<Line>* lines) {
    for (Line& line : *lines) {
        if (line.width <= limit) {
            continue;
        }
        // Example: limit 50, advances of 10 and an ellipsis of 15. An 80-wide line drops
        // characters down to 30, then reports 45. If even the ellipsis does not fit, every
        // character is dropped.
        while (line.end > line.first && line.width + ellipsisWidth > limit) {
            --line.end;
            line.width -= characters[line.end].advance;
        }
        line.ellipsis = true;
        line.width += ellipsisWidth;
    }
}

long long line_left(const RECT& rect, UINT format, long long width) {
    // DT_CENTER is tested first, so it wins over DT_RIGHT. Example: left 0, right 100, width 40
    // gives 30.
    if ((format & DT_CENTER) != 0) {
        return rect.left + (static_cast<long long>(rect.right) - rect.left - width) / 2;
    }
    if ((format & DT_RIGHT) != 0) {
        return rect.right - width;
    }
    return rect.left;
}

long long text_top_offset(const RECT& rect, UINT format, long long height) {
    // Vertical alignment applies only to single lines. The space is negative when the text is
    // taller than the rectangle, which moves it upwards.
    if ((format & DT_SINGLELINE) == 0) {
        return 0;
    }
    const long long space = static_cast<long long>(rect.bottom) - rect.top - height;
    // DT_BOTTOM wins over DT_VCENTER.
    if ((format & DT_BOTTOM) != 0) {
        return space;
    }
    if ((format & DT_VCENTER) != 0) {
        return space / 2;
    }
    return 0;
}

// Holds references to the shown text and its characters, so both must outlive the painter. A
// missing underlined font falls back to the plain one.
class LinePainter {
  public:
    LinePainter(DeviceContext& dc, const RECT& clip, const std::string& shown,
                const std::vector<Character>& characters, fontengine::Font& font,
                fontengine::Font* underlined)
        : dc_(dc),
          clip_(clip),
          shown_(shown),
          characters_(characters),
          font_(font),
          underlined_(underlined != nullptr ? *underlined : font) {}

    // Cells first, as TextOutA does, so a glyph reaching into its neighbour keeps its pixels.
    void draw(const Line& line, long long x, long long y) {
        // The background covers the whole line, ellipsis included, in one fill before any glyph.
        if (dc_.backgroundMode == OPAQUE) {
            winapi::gdi::fill_background(dc_, clip_, x, y, x + line.width, y + font_.cellHeight());
        }
        std::size_t runStart = line.first;
        long long pen = x;
        // Each prefixed character is drawn alone in the underlined font. The runs between prefixed
        // characters go out in one call each.
        for (std::size_t i = line.first; i < line.end; ++i) {
            if (!characters_[i].prefixed) {
                continue;
            }
            pen = drawRun(runStart, i, pen, y, font_);
            pen = drawRun(i, i + 1, pen, y, underlined_);
            runStart = i + 1;
        }
        pen = drawRun(runStart, line.end, pen, y, font_);
        if (line.ellipsis) {
            // The ellipsis starts where the last kept character ends.
            winapi::gdi::draw_run(dc_, clip_, pen, y, kEllipsis, kEllipsisLength, font_, false);
        }
    }

  private:
    // Draws whole characters as one byte range, from the first character's start to the end of the
    // last. The pen moves by the advances measured with the plain font.
    long long drawRun(std::size_t first, std::size_t end, long long pen, long long y,
                      fontengine::Font& font) {
        if (first >= end) {
            return pen;
        }
        const Character& last = characters_[end - 1];
        const std::size_t start = characters_[first].start;
        winapi::gdi::draw_run(dc_, clip_, pen, y, shown_.data() + start,
                              last.start + last.length - start, font, false);
        return pen + width_of(characters_, first, end);
    }

    DeviceContext& dc_;
    RECT clip_;
    const std::string& shown_;
    const std::vector<Character>& characters_;
    fontengine::Font& font_;
    fontengine::Font& underlined_;
};

// The DC's font with an underline, for prefixed characters; nullptr to draw them plain.
std::shared_ptr<fontengine::Font> underlined_variant(const DeviceContext& dc) {
    // With no font selected into the DC, the stock GUI font record is used.
    const winapi::gdi::FontRecord& record = dc.fontObject != nullptr
                                                ? winapi::gdi::font_record(*dc.fontObject)
                                                : winapi::gdi::default_font_record();
    fontengine::FontSpec spec = record.spec;
    spec.underline = true;
    return winapi::gdi::engine_font(spec);
}

LONG to_long(long long value) {
    // Saturates instead of wrapping when a rectangle edge plus an offset leaves the 32-bit range.
    return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    DeviceContext* dc = winapi::gdi::find_dc(hdc);
    // cchText of -1 means a NUL-terminated string; any other negative count fails.
    if (dc == nullptr || lprc == nullptr || lpchText == nullptr || cchText < -1) {
        return 0;
    }
    fontengine::Font* font = winapi::gdi::dc_font(*dc);
    if (font == nullptr) {
        return 0;
    }
    const std::size_t length =
        cchText == -1 ? std::strlen(lpchText) : static_cast<std::size_t>(cchText);
    std::string source(lpchText, length);
    // The line feeds are removed before prefix stripping, so the prefix flags line up with the
    // final shown bytes.
    if ((format & DT_SINGLELINE) != 0) {
        // One line shows line feeds as nothing rather than as boxes.
        source.erase(std::remove_if(source.begin(), source.end(),
                                    [](char c) { return c == '\n' || c == '\r'; }),
                     source.end());
    }
    std::vector<bool> prefixed;
    const std::string shown = (format & DT_NOPREFIX) != 0
                                  ? source
                                  : strip_prefix_marks(source.data(), source.size(), &prefixed);
    if ((format & DT_HIDEPREFIX) != 0) {
        // The marks are still removed, but with no flags no character is underlined.
        prefixed.clear();  // marks still vanish, nothing is underlined
    }
    const std::vector<Character> characters = characters_of(shown, prefixed, *font);
    // A limit of zero or less still wraps one character per line, because each line takes at least
    // one.
    const long long limit = static_cast<long long>(lprc->right) - lprc->left;
    std::vector<Line> lines = lay_out(characters, format, limit);
    const bool measuring = (format & DT_CALCRECT) != 0;
    // Ellipses are skipped when measuring, so DT_CALCRECT reports the full widths.
    if ((format & DT_END_ELLIPSIS) != 0 && !measuring) {
        // The ellipsis is measured as three '.' advances.
        const long long dotWidth = font->glyph('.').advance;
        add_ellipses(characters, limit, dotWidth * static_cast<long long>(kEllipsisLength), &lines);
    }
    const long long cell = font->cellHeight();
    const long long height = cell * static_cast<long long>(lines.size());

    if (measuring) {
        long long widest = 0;
        for (const Line& line : lines) {
            // A kept break space widens the measured line, so drawing into the returned rectangle
            // wraps the same way.
            widest = std::max(widest, line.width + line.breakSpace);
        }
        // Only right and bottom change; left and top stay as given.
        lprc->right = to_long(lprc->left + widest);
        lprc->bottom = to_long(lprc->top + height);
        // Empty text leaves the rectangle empty, yet the answer is a line's height.
        return static_cast<int>(std::min<long long>(lines.empty() ? cell : height, INT32_MAX));
    }

    const long long top = lprc->top + text_top_offset(*lprc, format, height);
    // Without clipping, the clip spans the whole 32-bit range. Otherwise it is the rectangle moved
    // by the DC origin.
    RECT clip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    if ((format & DT_NOCLIP) == 0) {
        clip = RECT{to_long(static_cast<long long>(lprc->left) + dc->origin.x),
                    to_long(static_cast<long long>(lprc->top) + dc->origin.y),
                    to_long(static_cast<long long>(lprc->right) + dc->origin.x),
                    to_long(static_cast<long long>(lprc->bottom) + dc->origin.y)};
    }
    const bool anyPrefixed = std::any_of(characters.begin(), characters.end(),
                                         [](const Character& c) { return c.prefixed; });
    // The underlined font is only obtained when some character needs it.
    const std::shared_ptr<fontengine::Font> underlined =
        anyPrefixed ? underlined_variant(*dc) : nullptr;
    LinePainter painter(*dc, clip, shown, characters, *font, underlined.get());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        painter.draw(lines[i], line_left(*lprc, format, lines[i].width),
                     top + cell * static_cast<long long>(i));
    }
    // This is the offset from the rectangle's top to the bottom of the last line, clamped to be at
    // least 0.
    const long long drawnBottom = top - lprc->top + height;
    return static_cast<int>(std::clamp<long long>(drawnBottom, 0, INT32_MAX));
}
