// The font dialog's record handling: what it starts from and what it writes back.
#include "dialogs/font_dialog_choice.h"

#include <algorithm>
#include <cstring>

namespace winapi {
namespace {

// Keeps the red, green and blue bytes of a COLORREF and clears its top byte.
constexpr COLORREF kColourBits = 0x00FFFFFF;
// iPointSize is in tenths of a point, so 12 points is stored as 120.
constexpr int kTenthsPerPoint = 10;
constexpr int kBoldFrom = 600;  // the weights nFontType calls bold

// lfFaceName need not be terminated when it is full, so the scan stops at LF_FACESIZE.
std::string face_in(const LOGFONTA& font) {
    std::size_t length = 0;
    while (length < LF_FACESIZE && font.lfFaceName[length] != '\0') {
        ++length;
    }
    return std::string(font.lfFaceName, length);
}

// Prefers kPreferredFamily and falls back to the first family; the catalog must not be empty.
int default_family(const FontCatalog& catalog) {
    const int preferred = find_family(catalog, kPreferredFamily);
    return preferred >= 0 ? preferred : 0;
}

// utf8_prefix_length leaves room for the terminator, so buffer[length] stays inside a buffer of
// capacity bytes.
void copy_cut(const std::string& text, char* buffer, std::size_t capacity) {
    const std::size_t length = utf8_prefix_length(text, capacity);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

DWORD check_font_record(const CHOOSEFONTA* record) {
    if (record == nullptr) {
        return CDERR_INITIALIZATION;
    }
    if (record->lStructSize != sizeof(CHOOSEFONTA)) {
        return CDERR_STRUCTSIZE;
    }
    if (record->lpLogFont == nullptr) {
        return CDERR_INITIALIZATION;
    }
    if ((record->Flags & CF_LIMITSIZE) != 0 && record->nSizeMax < record->nSizeMin) {
        return CFERR_MAXLESSTHANMIN;
    }
    return 0;
}

// Without CF_LIMITSIZE the default SizeRange is used. With it, min is clamped to 1..999 and max to
// min..999. For example, nSizeMin 0 and nSizeMax 5000 give 1..999, and 2000..3000 gives 999..999.
SizeRange size_range(const CHOOSEFONTA& record) {
    SizeRange range;
    if ((record.Flags & CF_LIMITSIZE) != 0) {
        range.min = std::clamp(record.nSizeMin, kMinPointSize, kMaxPointSize);
        range.max = std::clamp(record.nSizeMax, range.min, kMaxPointSize);
    }
    return range;
}

// For example, a range of 10..20 offers 10, 11, 12, 14, 16, 18 and 20. A range between two offered
// sizes offers none, though a typed size can still be chosen.
std::vector<int> offered_sizes(const SizeRange& range) {
    std::vector<int> sizes;
    for (const int points : kOfferedPointSizes) {
        if (range.contains(points)) {
            sizes.push_back(points);
        }
    }
    return sizes;
}

// The catalog is taken by value and filtered in place, so the caller's catalog stays as it was.
FontCatalog families_for(const CHOOSEFONTA& record, FontCatalog catalog) {
    const bool fixedOnly = (record.Flags & CF_FIXEDPITCHONLY) != 0;
    // A family without styles could not be chosen; the catalog never makes one.
    catalog.erase(std::remove_if(catalog.begin(), catalog.end(),
                                 [&](const FontFamilyChoice& family) {
                                     return family.styles.empty() ||
                                            (fixedOnly && !family.fixedPitch);
                                 }),
                  catalog.end());
    return catalog;
}

// The starting family is the preferred one unless CF_INITTOLOGFONTSTRUCT names a family found in
// the catalog. A weight of FW_DONTCARE or less counts as normal, and a zero height keeps the
// default size. The size is then clamped into range, so 100 points with CF_LIMITSIZE 8..72 becomes
// 72.
FontChoice initial_choice(const CHOOSEFONTA& record, const FontCatalog& catalog) {
    FontChoice choice;
    const SizeRange range = size_range(record);
    const bool effects = (record.Flags & CF_EFFECTS) != 0;
    // Without CF_EFFECTS the colour is black and the record's rgbColors is ignored.
    choice.colour = effects ? record.rgbColors & kColourBits : RGB(0, 0, 0);
    int weight = FW_NORMAL;
    bool italic = false;
    choice.family = default_family(catalog);
    if ((record.Flags & CF_INITTOLOGFONTSTRUCT) != 0) {
        const LOGFONTA& font = *record.lpLogFont;
        const int named = find_family(catalog, face_in(font));
        if (named >= 0) {
            choice.family = named;
        }
        weight = font.lfWeight <= FW_DONTCARE ? FW_NORMAL : static_cast<int>(font.lfWeight);
        italic = font.lfItalic != 0;
        if (font.lfHeight != 0) {
            choice.points = points_of_height(font.lfHeight);
        }
        choice.underline = effects && font.lfUnderline != 0;
        choice.strikeOut = effects && font.lfStrikeOut != 0;
    }
    choice.points = std::clamp(choice.points, range.min, range.max);
    choice.style = closest_style(catalog[static_cast<std::size_t>(choice.family)], weight, italic);
    return choice;
}

int named_colour_index(COLORREF colour) {
    for (int i = 0; i < kEffectColourCount; ++i) {
        if (kEffectColours[i].colour == (colour & kColourBits)) {
            return i;
        }
    }
    return -1;
}

// choice.family and choice.style must be valid indices. Weight and slant come from the chosen
// style, and pitch from the family.
LOGFONTA logfont_of(const FontChoice& choice, const FontCatalog& catalog, bool effects) {
    const FontFamilyChoice& family = catalog[static_cast<std::size_t>(choice.family)];
    const FontStyleChoice& style = family.styles[static_cast<std::size_t>(choice.style)];
    LOGFONTA font{};
    font.lfHeight = height_of_points(choice.points);
    font.lfWidth = 0;
    font.lfWeight = style.weight;
    font.lfItalic = style.italic ? 1 : 0;
    font.lfUnderline = effects && choice.underline ? 1 : 0;
    font.lfStrikeOut = effects && choice.strikeOut ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = static_cast<BYTE>(family.fixedPitch ? FIXED_PITCH | FF_MODERN
                                                                : VARIABLE_PITCH | FF_DONTCARE);
    copy_cut(family.name, font.lfFaceName, LF_FACESIZE);
    return font;
}

// The record receives the LOGFONT, the size in tenths and nFontType. The style name is copied only
// with CF_USESTYLE and a buffer, assumed to hold LF_FACESIZE bytes. The colour is written only
// with CF_EFFECTS.
void store_font_choice(CHOOSEFONTA& record, const FontChoice& choice, const FontCatalog& catalog) {
    const bool effects = (record.Flags & CF_EFFECTS) != 0;
    *record.lpLogFont = logfont_of(choice, catalog, effects);
    record.iPointSize = choice.points * kTenthsPerPoint;
    const FontStyleChoice& style = catalog[static_cast<std::size_t>(choice.family)]
                                       .styles[static_cast<std::size_t>(choice.style)];
    WORD type = SCREEN_FONTTYPE;
    // With kBoldFrom at 600, a 600 weight is reported as bold and a 500 weight as regular.
    type = static_cast<WORD>(type | (style.weight >= kBoldFrom ? BOLD_FONTTYPE : REGULAR_FONTTYPE));
    if (style.italic) {
        type = static_cast<WORD>(type | ITALIC_FONTTYPE);
    }
    record.nFontType = type;
    if ((record.Flags & CF_USESTYLE) != 0 && record.lpszStyle != nullptr) {
        copy_cut(style.name, record.lpszStyle, LF_FACESIZE);
    }
    if (effects) {
        record.rgbColors = choice.colour & kColourBits;
    }
}

}  // namespace winapi
