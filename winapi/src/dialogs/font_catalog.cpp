// The font dialog's catalog: fontconfig's list of scalable faces grouped into
// families and LOGFONT styles, and the size arithmetic of point sizes at 96 dpi.
#include "dialogs/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace winapi {
namespace {

constexpr int kMinWeight = 100;
constexpr int kMaxWeight = 900;
constexpr int kWeightStep = 100;
constexpr int kRegularWeight = 400;
constexpr int kBoldWeight = 700;
constexpr int kNormalWidth = 100;  // fontconfig's FC_WIDTH_NORMAL
// A slant mismatch counts more than any weight difference.
constexpr int kSlantPenalty = 10 * kMaxWeight;

// The deleters let unique_ptr release the fontconfig objects on every early return.
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

char fold(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Case-insensitive for ASCII letters; other bytes compare as they are.
int compare_folded(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = static_cast<unsigned char>(fold(a[i]));
        const unsigned char y = static_cast<unsigned char>(fold(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

// Example: "Deja" is a prefix of "DejaVu Sans"; a prefix longer than the text never matches.
bool starts_with_folded(const std::string& text, const std::string& prefix) {
    return prefix.size() <= text.size() &&
           compare_folded(text.substr(0, prefix.size()), prefix) == 0;
}

// A missing or null string gives "", which list_installed_faces treats as a nameless face and
// skips. The std::string copies the bytes, so nothing points into the pattern afterwards.
std::string string_of(const FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return std::string();
    }
    return reinterpret_cast<const char*>(value);
}

int int_of(const FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    if (FcPatternGetInteger(pattern, object, 0, &value) != FcResultMatch) {
        return fallback;
    }
    return value;
}

// The name of a style no face of the family has: made up as the usual four are named.
std::string made_up_style_name(int weight, bool italic) {
    // Examples: (700, false) gives "Bold", (400, true) gives "Italic", (600, true) gives "Weight
    // 600 Italic", and (400, false) gives "Regular".
    std::string name;
    if (weight == kBoldWeight) {
        name = "Bold";
    } else if (weight != kRegularWeight) {
        name = "Weight " + std::to_string(weight);
    }
    if (italic) {
        name += name.empty() ? "Italic" : " Italic";
    }
    return name.empty() ? "Regular" : name;
}

// Faces of one family, grouped by their LOGFONT weight and slant.
std::vector<FontStyleChoice> styles_of(const std::vector<const InstalledFace*>& faces) {
    // Faces that share a weight and slant become one style. The face closest to normal width names
    // it, with ties going to the lexically smaller name. For example, "Condensed Bold" at width 75
    // loses to "Bold" at width 100.
    struct Candidate {
        FontStyleChoice style;
        int widthDistance = 0;
    };
    std::vector<Candidate> candidates;
    for (const InstalledFace* face : faces) {
        const int weight = logfont_weight(face->weight);
        const int widthDistance = std::abs(face->width - kNormalWidth);
        auto same = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
            return c.style.weight == weight && c.style.italic == face->italic;
        });
        const std::string name =
            face->style.empty() ? made_up_style_name(weight, face->italic) : face->style;
        if (same == candidates.end()) {
            candidates.push_back(
                Candidate{FontStyleChoice{name, weight, face->italic}, widthDistance});
        } else if (widthDistance < same->widthDistance ||
                   (widthDistance == same->widthDistance && name < same->style.name)) {
            same->style.name = name;
            same->widthDistance = widthDistance;
        }
    }
    // Regular, bold, italic and bold italic are always added if missing, so every family offers at
    // least these four styles.
    for (const int weight : {kRegularWeight, kBoldWeight}) {
        for (const bool italic : {false, true}) {
            const bool present =
                std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                    return c.style.weight == weight && c.style.italic == italic;
                });
            if (!present) {
                candidates.push_back(Candidate{
                    FontStyleChoice{made_up_style_name(weight, italic), weight, italic}, 0});
            }
        }
    }
    // Each weight and slant pair occurs once, so the unstable sort still gives a fixed order: by
    // weight, with upright before italic.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.style.weight, a.style.italic) < std::tie(b.style.weight, b.style.italic);
    });
    std::vector<FontStyleChoice> styles;
    styles.reserve(candidates.size());
    for (Candidate& candidate : candidates) {
        styles.push_back(std::move(candidate.style));
    }
    return styles;
}

}  // namespace

std::vector<InstalledFace> list_installed_faces() {
    std::vector<InstalledFace> faces;
    // A failed FcInit, or any failed fontconfig allocation below, gives an empty list rather than
    // an error.
    if (!FcInit()) {
        return faces;
    }
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, FC_SCALABLE, nullptr));
    if (!pattern || !objects) {
        return faces;
    }
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcFontSet, FontSetDeleter> set(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set) {
        return faces;
    }
    for (int i = 0; i < set->nfont; ++i) {
        const FcPattern* font = set->fonts[i];
        InstalledFace face;
        face.family = string_of(font, FC_FAMILY);
        if (face.family.empty()) {
            continue;
        }
        face.style = string_of(font, FC_STYLE);
        face.weight =
            static_cast<int>(FcWeightToOpenType(int_of(font, FC_WEIGHT, FC_WEIGHT_REGULAR)));
        // Every slant other than roman, including oblique, counts as italic.
        face.italic = int_of(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        face.width = int_of(font, FC_WIDTH, kNormalWidth);
        // Spacing at or above FC_MONO, which includes charcell, counts as fixed pitch.
        face.fixedPitch = int_of(font, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
        faces.push_back(std::move(face));
    }
    return faces;
}

FontCatalog build_font_catalog(const std::vector<InstalledFace>& faces) {
    std::vector<const InstalledFace*> sorted;
    sorted.reserve(faces.size());
    for (const InstalledFace& face : faces) {
        if (!face.family.empty()) {
            sorted.push_back(&face);
        }
    }
    // Ties broken by the bytes, so the first spelling of a family wins on every run.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const InstalledFace* a, const InstalledFace* b) {
                         const int order = compare_folded(a->family, b->family);
                         // Families equal after folding are ordered by bytes, so the group's first
                         // face is always the same spelling: "DejaVu Sans" comes before "Dejavu
                         // Sans" because 'V' is below 'v'.
                         return order != 0 ? order < 0 : a->family < b->family;
                     });
    FontCatalog catalog;
    std::size_t start = 0;
    while (start < sorted.size()) {
        std::size_t end = start + 1;
        // The list is sorted, so each case-insensitive family is one contiguous run from start to
        // end.
        while (end < sorted.size() &&
               compare_folded(sorted[end]->family, sorted[start]->family) == 0) {
            ++end;
        }
        const std::vector<const InstalledFace*> group(sorted.begin() + static_cast<long>(start),
                                                      sorted.begin() + static_cast<long>(end));
        FontFamilyChoice family;
        family.name = group.front()->family;
        // A family is fixed-pitch only when every one of its faces is.
        family.fixedPitch = std::all_of(group.begin(), group.end(),
                                        [](const InstalledFace* face) { return face->fixedPitch; });
        family.styles = styles_of(group);
        catalog.push_back(std::move(family));
        start = end;
    }
    return catalog;
}

int logfont_weight(int openTypeWeight) {
    // Rounds half up to the nearest 100 and then clamps: 350 gives 400, 349 gives 300, 50 gives
    // 100, and 1000 gives 900.
    const int rounded = (openTypeWeight + kWeightStep / 2) / kWeightStep * kWeightStep;
    return std::clamp(rounded, kMinWeight, kMaxWeight);
}

// A linear search that returns the first case-insensitive match, or -1.
int find_family(const FontCatalog& catalog, const std::string& name) {
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        if (compare_folded(catalog[i].name, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An exact case-insensitive match anywhere beats an earlier prefix match. With names {"Arial",
// "Arial Black"}, "arial b" gives 1, "ari" gives 0, and "" always gives -1.
int match_typed_name(const std::vector<std::string>& names, const std::string& typed) {
    if (typed.empty()) {
        return -1;
    }
    int first = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (compare_folded(names[i], typed) == 0) {
            return static_cast<int>(i);
        }
        if (first < 0 && starts_with_folded(names[i], typed)) {
            first = static_cast<int>(i);
        }
    }
    return first;
}

// The distance is the weight difference plus kSlantPenalty for a wrong slant. Asking for 700
// italic among 400 italic (300) and 700 upright (9000) picks 400 italic. A strict < keeps the
// earlier, lighter style on ties, and a family without styles gives -1.
int closest_style(const FontFamilyChoice& family, int weight, bool italic) {
    int best = -1;
    int bestDistance = 0;
    for (std::size_t i = 0; i < family.styles.size(); ++i) {
        const FontStyleChoice& style = family.styles[i];
        const int distance =
            std::abs(style.weight - weight) + (style.italic == italic ? 0 : kSlantPenalty);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Rounds half away from zero: 11 * 96 / 72 is 1056 / 72, which is about 14.67; (1056 + 36) / 72
// gives 15, and a negative product gives -15.
long long mul_div(long long a, long long b, long long c) {
    if (c == 0) {
        return -1;  // as the platform answers a division by zero
    }
    const long long product = a * b;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return negative ? -magnitude : magnitude;
}

int height_of_points(int points) {
    // The result is negative, which in LOGFONT asks for the character height rather than the cell
    // height.
    return -static_cast<int>(mul_div(points, kScreenDpi, kPointsPerInch));
}

int points_of_height(long long height) {
    // Either sign of height gives positive points. The clamp to ±2^30 keeps the multiplication in
    // mul_div within long long, and the result is clamped into the allowed point-size range.
    const long long magnitude = std::llabs(std::clamp<long long>(height, -(1LL << 30), 1LL << 30));
    const long long points = mul_div(magnitude, kPointsPerInch, kScreenDpi);
    return static_cast<int>(std::clamp<long long>(points, kMinPointSize, kMaxPointSize));
}

// Only spaces are trimmed, and only digits are accepted: signs, decimals, "" and all-space text
// give false and leave *points unchanged. A true result can still exceed kMaxPointSize, so callers
// must check the range.
bool parse_point_size(const std::string& text, int* points) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == ' ') {
        --end;
    }
    if (begin == end) {
        return false;
    }
    int value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        // Past the largest size the value stops growing: it is too large either way.
        value = std::min(value * 10 + (text[i] - '0'), kMaxPointSize + 1);
    }
    *points = value;
    return true;
}

// The capacity includes a terminator, so at most capacity - 1 bytes fit. Example: "aé" (61 C3 A9)
// with capacity 3 gives 2; text[2] is a continuation byte, so the cut backs off to 1 and only "a"
// is kept, never half a character.
std::size_t utf8_prefix_length(const std::string& text, std::size_t capacity) {
    if (capacity == 0) {
        return 0;
    }
    std::size_t length = std::min(text.size(), capacity - 1);
    if (length == text.size()) {
        return length;
    }
    // Back off continuation bytes, then the lead byte whose sequence was cut.
    std::size_t cut = length;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

}  // namespace winapi
