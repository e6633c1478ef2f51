// The colour dialog's arithmetic: the basic palette, hue/saturation/luminance
// conversions for the spectrum, and reading a red, green or blue field.
#pragma once

#include <string>

#include "windows.h"

namespace winapi {

struct Hsl {
    double hue = 0;         // 0 up to (not including) 360
    double saturation = 0;  // 0 to 1
    double luminance = 0;   // 0 to 1
};

Hsl rgb_to_hsl(COLORREF colour);
COLORREF hsl_to_rgb(const Hsl& hsl);

// A field's value: its leading digits, 0 when there are none, at most 255.
// `*clamped` tells whether the text said more than 255.
int parse_component(const std::string& text, bool* clamped);

}  // namespace winapi
