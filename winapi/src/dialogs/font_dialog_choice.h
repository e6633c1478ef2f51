// The CHOOSEFONTA side of the font dialog: checking the caller's record, the choice
// the dialog opens with, and the LOGFONTA, size, style and colour written back.
#pragma once

#include <string>
#include <vector>

#include "dialogs/font_catalog.h"
#include "windows.h"

namespace winapi {

// The effects' colours, in the order the "Color:" list shows them.
struct NamedColour {
    const char* name;
    COLORREF colour;
};
constexpr NamedColour kEffectColours[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};
constexpr int kEffectColourCount =
    static_cast<int>(sizeof(kEffectColours) / sizeof(kEffectColours[0]));
// The entry after the named colours that holds a caller's colour none of them is.
constexpr const char* kCustomColourName = "Custom";
// The family the dialog opens with when it is installed.
constexpr const char* kPreferredFamily = "DejaVu Sans";
constexpr int kDefaultPointSize = 10;

// What the user has chosen so far; indices into the catalog the dialog shows.
struct FontChoice {
    int family = -1;
    int style = -1;
    int points = kDefaultPointSize;
    bool underline = false;
    bool strikeOut = false;
    COLORREF colour = RGB(0, 0, 0);
};

// The sizes the caller allows (CF_LIMITSIZE), else kMinPointSize..kMaxPointSize.
struct SizeRange {
    int min = kMinPointSize;
    int max = kMaxPointSize;
    bool contains(int points) const { return points >= min && points <= max; }
};

// 0 when the record can be used, else the CommDlgExtendedError code.
DWORD check_font_record(const CHOOSEFONTA* record);
SizeRange size_range(const CHOOSEFONTA& record);
// The offered sizes within the range.
std::vector<int> offered_sizes(const SizeRange& range);
// The families the record asks for (CF_FIXEDPITCHONLY keeps fixed-pitch ones).
FontCatalog families_for(const CHOOSEFONTA& record, FontCatalog catalog);

// The dialog's start: its own default, or *lpLogFont with CF_INITTOLOGFONTSTRUCT.
// The colour is rgbColors with CF_EFFECTS, else black. `catalog` must not be empty.
FontChoice initial_choice(const CHOOSEFONTA& record, const FontCatalog& catalog);
// The index of the named colour equal to `colour`, or -1.
int named_colour_index(COLORREF colour);

// The LOGFONTA of a complete choice; the effects only when `effects` is set.
LOGFONTA logfont_of(const FontChoice& choice, const FontCatalog& catalog, bool effects);
// Fills lpLogFont, iPointSize, nFontType, the style name (CF_USESTYLE) and rgbColors
// (CF_EFFECTS) from a complete choice.
void store_font_choice(CHOOSEFONTA& record, const FontChoice& choice, const FontCatalog& catalog);

}  // namespace winapi
