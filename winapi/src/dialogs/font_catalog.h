// What the font dialog offers: the installed font families with their styles, as
// fontconfig lists them, and the point sizes. Free of windows, so it is tested alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace winapi {

// One installed face as fontconfig describes it.
struct InstalledFace {
    std::string family;
    std::string style;    // fontconfig's style name; may be empty
    int weight = 400;     // OpenType scale, 1..1000
    bool italic = false;  // italic or oblique
    int width = 100;      // fontconfig's width; 100 is the normal width
    bool fixedPitch = false;
};

// A style the dialog offers: a LOGFONT weight (a multiple of 100) and slant.
struct FontStyleChoice {
    std::string name;
    int weight = 400;
    bool italic = false;
};

struct FontFamilyChoice {
    std::string name;
    bool fixedPitch = false;              // every face of the family has fixed-width characters
    std::vector<FontStyleChoice> styles;  // by weight, then upright before italic
};

using FontCatalog = std::vector<FontFamilyChoice>;

// The scalable faces fontconfig knows; empty when it cannot be asked.
std::vector<InstalledFace> list_installed_faces();

// Families deduplicated (ignoring case) and sorted ignoring case. Each family offers
// Regular, Italic, Bold and Bold Italic (the font engine makes up the missing ones)
// and every other weight it has; a style takes the name of the normal-width face
// behind it where there is one.
FontCatalog build_font_catalog(const std::vector<InstalledFace>& faces);

// The OpenType weight of a fontconfig weight, rounded to the LOGFONT steps 100..900.
int logfont_weight(int openTypeWeight);

// The family named `name` ignoring case; -1 when there is none.
int find_family(const FontCatalog& catalog, const std::string& name);
// What a typed text picks in a list: the entry it names ignoring case, else the first
// entry it starts ignoring case; -1 when there is none (or the text is empty).
int match_typed_name(const std::vector<std::string>& names, const std::string& typed);
// The style nearest to the weight and slant, the slant counting first; -1 for none.
int closest_style(const FontFamilyChoice& family, int weight, bool italic);

// --- Sizes -----------------------------------------------------------------------------
constexpr int kOfferedPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kMinPointSize = 1;
constexpr int kMaxPointSize = 999;
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

// The platform's MulDiv rounding: a * b / c rounded half away from zero.
long long mul_div(long long a, long long b, long long c);
// The negative LOGFONT height of a point size at 96 dots per inch.
int height_of_points(int points);
// Back from a LOGFONT height (negative: em height; positive: cell height taken as em).
int points_of_height(long long height);
// A typed size: digits with optional blanks round them. Sizes above kMaxPointSize
// come out as kMaxPointSize + 1; the caller checks the range.
bool parse_point_size(const std::string& text, int* points);

// The longest start of `text` that fits `capacity` - 1 bytes without splitting a
// UTF-8 sequence, as a face name must fit LOGFONT's buffer.
std::size_t utf8_prefix_length(const std::string& text, std::size_t capacity);

}  // namespace winapi
