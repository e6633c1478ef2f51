// Font lookup through fontconfig, so a family that is not installed still opens
// the nearest face (and the caller learns which one) instead of failing.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "font_engine.h"
#include "font_matcher_internal.h"

namespace fontengine {
namespace {

// Lets PatternPtr release a fontconfig pattern with FcPatternDestroy on every return path of
// match_family and family_available.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// effective_weight clamps an explicit weight into this range on the OpenType 100 to 900 scale.
constexpr int kMinWeight = 100;
constexpr int kMaxWeight = 900;
// Family asked for when the spec's face is empty.
constexpr const char* kDefaultFamily = "sans-serif";

bool is_regular_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Any slash makes the face a path, whether or not the file exists, so match_font reports a missing
// file instead of falling back to a family match.
bool looks_like_path(const std::string& face) {
    return face.find('/') != std::string::npos;
}

// Extensions of the files FreeType reads as fonts.
constexpr const char* kFontFileExtensions[] = {".ttf", ".ttc",  ".otf",   ".otc",  ".pfa", ".pfb",
                                               ".pcf", ".pfr",  ".bdf",   ".fon",  ".fnt", ".cff",
                                               ".t42", ".woff", ".woff2", ".dfont"};

// Names that stand for whatever face the configuration prefers, never for a
// family of their own.
constexpr const char* kGenericFamilies[] = {"sans-serif", "sans",    "serif",   "monospace",
                                            "mono",       "cursive", "fantasy", "system-ui",
                                            "emoji",      "math"};

// Compares the lower-cased name, so "FONT.TTF" matches ".ttf"; the name must be longer than the
// suffix, so a bare ".ttf" does not count.
bool ends_with_font_extension(const std::string& face) {
    std::string lower = face;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* extension : kFontFileExtensions) {
        const std::string suffix = extension;
        if (lower.size() > suffix.size() &&
            lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return true;
        }
    }
    return false;
}

// Family names compare as fontconfig compares them: case and blanks ignored.
std::string family_key(const std::string& family) {
    // Drops only spaces, not other blanks, and lower-cases the rest, so "My Family" and "myfamily"
    // give the same key.
    std::string key;
    for (unsigned char c : family) {
        if (c != ' ')
            key += static_cast<char>(std::tolower(c));
    }
    return key;
}

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

// Asks fontconfig for the nearest installed face to the spec's family, weight and slant; the match
// may be another family, which is reported in match->family rather than treated as a failure.
bool match_family(const FontSpec& spec, MatchedFont* match, std::string* error) {
    if (!FcInit()) {
        *error = "fontconfig cannot be initialised";
        return false;
    }
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        *error = "out of memory while matching a font";
        return false;
    }
    // An empty face asks for the default family; the temporary string lives as long as the
    // reference bound to it.
    const std::string& family = spec.face.empty() ? std::string(kDefaultFamily) : spec.face;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // effective_weight is on the OpenType scale, so FcWeightFromOpenType converts it to
    // fontconfig's own weight numbers.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(effective_weight(spec)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Configuration substitutions run before the defaults fill unset fields, and both run before
    // FcFontMatch, so aliases and default properties shape the match.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    // FcFontMatch returns the best candidate rather than failing when the family is absent; only a
    // null result or one without a file is an error here.
    PatternPtr found(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) {
        *error = "no installed font matches \"" + family + "\"";
        return false;
    }
    // These strings point into found's memory, so they are copied into std::string before found is
    // destroyed on return.
    match->path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &index) == FcResultMatch) {
        match->faceIndex = index;
    }
    FcChar8* usedFamily = nullptr;
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &usedFamily) == FcResultMatch) {
        match->family = reinterpret_cast<const char*>(usedFamily);
    }
    // A match that reports no weight counts as regular, so it is not taken as bold.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &weight);
    // Bold counts from demibold up, so a semibold face is not emboldened again later.
    match->boldAvailable = weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found.get(), FC_SLANT, 0, &slant);
    // Any non-roman slant, italic or oblique, counts as italic.
    match->italicAvailable = slant != FC_SLANT_ROMAN;
    match->fromPath = false;
    return true;
}

}  // namespace

// Zero or below means normal (400); anything else is clamped, so 1000 becomes 900 and 50 becomes
// 100.
int effective_weight(const FontSpec& spec) {
    if (spec.weight <= 0)
        return kNormalWeight;
    return std::clamp(spec.weight, kMinWeight, kMaxWeight);
}

// "fonts/a.ttf" is always a path; "a.ttf" is one only if that regular file exists; a missing
// "a.ttf" is looked up as a family name.
bool names_font_file(const std::string& face) {
    return looks_like_path(face) || (ends_with_font_extension(face) && is_regular_file(face));
}

// Generic names answer true at once without asking fontconfig; other names are compared by key
// against every installed family.
bool family_available(const std::string& family) {
    const std::string key = family_key(family);
    for (const char* generic : kGenericFamilies) {
        if (key == generic)
            return true;
    }
    // A fontconfig that cannot start reports the family as unavailable rather than as an error.
    if (!FcInit())
        return false;
    PatternPtr all(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> familyOnly(
        FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)));
    if (!all || !familyOnly)
        return false;
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(nullptr, all.get(), familyOnly.get()));
    if (!fonts)
        return false;
    // A font can carry several family names; each index is tried until fontconfig reports no more.
    for (int font = 0; font < fonts->nfont; ++font) {
        FcChar8* name = nullptr;
        for (int index = 0;
             FcPatternGetString(fonts->fonts[font], FC_FAMILY, index, &name) == FcResultMatch;
             ++index) {
            if (family_key(reinterpret_cast<const char*>(name)) == key)
                return true;
        }
    }
    return false;
}

// A file name is opened as given with face index 0 and an empty family, so the family later comes
// from the file; anything else goes through fontconfig.
bool match_font(const FontSpec& spec, MatchedFont* match, std::string* error) {
    if (!names_font_file(spec.face))
        return match_family(spec, match, error);
    // A face that looked like a path but is missing or not a regular file fails here, with no
    // family fallback.
    if (is_regular_file(spec.face)) {
        match->path = spec.face;
        match->faceIndex = 0;
        match->family.clear();
        match->fromPath = true;
        return true;
    }
    *error = "font file \"" + spec.face + "\" does not exist or is not a file";
    return false;
}

}  // namespace fontengine
