// Font lookup through fontconfig, so a family that is not installed still opens
// the nearest face (and the caller learns which one) instead of failing.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>

#include "font_engine.h"
#include "font_matcher_internal.h"

namespace fontengine {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

constexpr int kMinWeight = 100;
constexpr int kMaxWeight = 900;
constexpr const char* kDefaultFamily = "sans-serif";

bool is_regular_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool looks_like_path(const std::string& face) {
    return face.find('/') != std::string::npos;
}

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
    const std::string& family = spec.face.empty() ? std::string(kDefaultFamily) : spec.face;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(effective_weight(spec)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) {
        *error = "no installed font matches \"" + family + "\"";
        return false;
    }
    match->path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &index) == FcResultMatch) {
        match->faceIndex = index;
    }
    FcChar8* usedFamily = nullptr;
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &usedFamily) == FcResultMatch) {
        match->family = reinterpret_cast<const char*>(usedFamily);
    }
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &weight);
    match->boldAvailable = weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found.get(), FC_SLANT, 0, &slant);
    match->italicAvailable = slant != FC_SLANT_ROMAN;
    match->fromPath = false;
    return true;
}

}  // namespace

int effective_weight(const FontSpec& spec) {
    if (spec.weight <= 0)
        return kNormalWeight;
    return std::clamp(spec.weight, kMinWeight, kMaxWeight);
}

bool match_font(const FontSpec& spec, MatchedFont* match, std::string* error) {
    if (is_regular_file(spec.face)) {
        match->path = spec.face;
        match->faceIndex = 0;
        match->family.clear();
        match->fromPath = true;
        return true;
    }
    if (looks_like_path(spec.face)) {
        *error = "font file \"" + spec.face + "\" does not exist or is not a file";
        return false;
    }
    return match_family(spec, match, error);
}

}  // namespace fontengine
