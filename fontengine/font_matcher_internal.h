// Finds the font file behind a FontSpec: a path as given, or fontconfig's nearest
// installed match for the family, weight and slant.
#pragma once

#include <string>

#include "font_engine.h"

namespace fontengine {

struct MatchedFont {
    std::string path;
    int faceIndex = 0;
    std::string family;          // empty: take the family from the file itself
    bool fromPath = false;       // the request named a font file; style comes from the face
    bool boldAvailable = false;  // the matched face is already bold
    bool italicAvailable = false;
};

// Weight at and above which a spec asks for bold.
constexpr int kBoldWeight = 600;
// LOGFONT's "don't care" weight means normal.
constexpr int kNormalWeight = 400;

int effective_weight(const FontSpec& spec);

// False with a one-line reason when no file can be named.
bool match_font(const FontSpec& spec, MatchedFont* match, std::string* error);

}  // namespace fontengine
