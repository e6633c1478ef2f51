// Colour arithmetic of the colour dialog; no windows involved.
#include "dialogs/colour_model.h"

#include <algorithm>
#include <cmath>

#include "dialogs/colour_dialog_internal.h"

namespace winapi {
namespace {

constexpr int kMaxComponent = 255;

// The eight hues of the palette's columns, at full strength.
constexpr COLORREF kHues[kBasicColumns] = {
    RGB(255, 0, 0),   RGB(255, 128, 0), RGB(255, 255, 0), RGB(0, 255, 0),
    RGB(0, 255, 255), RGB(0, 0, 255),   RGB(128, 0, 255), RGB(255, 0, 255),
};
constexpr BYTE kGreys[kBasicColumns] = {255, 224, 192, 160, 128, 96, 64, 0};

// Rows 0 to 4 give a half tint towards 255, the full value, about 3/4, about 1/2 and about 1/4,
// rounded. For 128 that is 191, 128, 96, 64 and 32.
BYTE shade(BYTE value, int row) {
    switch (row) {
        case 0:
            return static_cast<BYTE>(value + (kMaxComponent - value) / 2);  // light tint
        case 1:
            return value;
        case 2:
            return static_cast<BYTE>((value * 3 + 2) / 4);
        case 3:
            return static_cast<BYTE>((value + 1) / 2);
        default:
            return static_cast<BYTE>((value + 2) / 4);
    }
}

// The standard HSL-to-RGB piece. t is wrapped once into the range 0 to 1, then rises from p to q,
// holds q, falls back, and stays at p.
double hue_component(double p, double q, double t) {
    if (t < 0) {
        t += 1;
    }
    if (t > 1) {
        t -= 1;
    }
    if (t < 1.0 / 6) {
        return p + (q - p) * 6 * t;
    }
    if (t < 0.5) {
        return q;
    }
    if (t < 2.0 / 3) {
        return p + (q - p) * (2.0 / 3 - t) * 6;
    }
    return p;
}

// Rounds to the nearest of 0 to 255, clamped.
BYTE to_byte(double unit) {
    return static_cast<BYTE>(std::clamp(std::lround(unit * kMaxComponent), 0L, 255L));
}

}  // namespace

// Indices outside 0 to 47 give black. The last of the six rows is grey, so index 42 (row 5, column
// 2) is RGB(192,192,192).
COLORREF basic_colour(int index) {
    if (index < 0 || index >= kBasicColourCount) {
        return RGB(0, 0, 0);
    }
    const int row = index / kBasicColumns;
    const int column = index % kBasicColumns;
    if (row == kBasicColourCount / kBasicColumns - 1) {
        const BYTE grey = kGreys[column];
        return RGB(grey, grey, grey);
    }
    const COLORREF hue = kHues[column];
    return RGB(shade(GetRValue(hue), row), shade(GetGValue(hue), row), shade(GetBValue(hue), row));
}

Hsl rgb_to_hsl(COLORREF colour) {
    const double r = GetRValue(colour) / 255.0;
    const double g = GetGValue(colour) / 255.0;
    const double b = GetBValue(colour) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    Hsl hsl;
    hsl.luminance = (high + low) / 2;
    const double spread = high - low;
    // Greys have no spread, so hue and saturation stay 0.
    if (spread <= 0) {
        return hsl;
    }
    hsl.saturation = hsl.luminance > 0.5 ? spread / (2 - high - low) : spread / (high + low);
    double hue = 0;
    // For example, RGB(255,0,255) gives (0 - 1) / 1 + 6 = 5, so the hue is 300; the +6 keeps it
    // non-negative.
    if (high == r) {
        hue = (g - b) / spread + (g < b ? 6 : 0);
    } else if (high == g) {
        hue = (b - r) / spread + 2;
    } else {
        hue = (r - g) / spread + 4;
    }
    hsl.hue = hue * 60;
    return hsl;
}

COLORREF hsl_to_rgb(const Hsl& hsl) {
    const double l = std::clamp(hsl.luminance, 0.0, 1.0);
    const double s = std::clamp(hsl.saturation, 0.0, 1.0);
    if (s <= 0) {
        return RGB(to_byte(l), to_byte(l), to_byte(l));
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    // The double fmod wraps negative hues too: -30 becomes 330.
    const double h = std::fmod(std::fmod(hsl.hue, 360.0) + 360.0, 360.0) / 360.0;
    return RGB(to_byte(hue_component(p, q, h + 1.0 / 3)), to_byte(hue_component(p, q, h)),
               to_byte(hue_component(p, q, h - 1.0 / 3)));
}

// "300" gives 255 with *clamped true, "12a" gives 12, and "" gives 0.
int parse_component(const std::string& text, bool* clamped) {
    int value = 0;
    bool over = false;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        if (value > kMaxComponent) {
            over = true;
            value = kMaxComponent;  // stays bounded however many digits follow
        }
    }
    if (clamped != nullptr) {
        *clamped = over;
    }
    return value;
}

}  // namespace winapi
