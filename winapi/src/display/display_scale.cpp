// The whole-number factor windows are shown at on a dense screen, from the settings
// users already have: our own QKWIN_SCALE, the toolkit-wide GDK_SCALE, and the X
// resource Xft.dpi that desktops set for their screen.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/scaled_display.h"
#include "display/x_resources.h"

namespace winapi {
namespace {

// The dots per inch of the classic screen, which a program that knows nothing of
// scaling is drawn for, and where doubling and tripling begin.
constexpr double kDoubleFromDpi = 144.0;
constexpr double kTripleFromDpi = 240.0;

// A whole number from 1 to kMaxDisplayScale, nothing else (no sign, no blanks, no
// fraction); 0 otherwise.
int whole_factor(const char* text) {
    if (text == nullptr || text[0] < '0' || text[0] > '9') {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > kMaxDisplayScale) {
        return 0;
    }
    return static_cast<int>(value);
}

// The factor for a screen of `text` dots per inch (a number, a fraction allowed);
// 0 when the text is no positive finite number.
int factor_for_dpi(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const double dpi = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(dpi) || dpi <= 0.0) {
        return 0;
    }
    if (dpi >= kTripleFromDpi) {
        return 3;
    }
    return dpi >= kDoubleFromDpi ? 2 : 1;
}

// SDL shows our windows through X when DISPLAY is set, unless told to use another
// video driver (on Wayland the compositor scales programs itself).
bool shown_through_x() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") != nullptr &&
           (driver == nullptr || driver[0] == '\0' || std::strcmp(driver, "x11") == 0);
}

}  // namespace

int display_scale_from(const char* qkwinScale, const char* gdkScale, const char* xftDpi) {
    if (const int factor = whole_factor(qkwinScale)) {
        return factor;
    }
    if (const int factor = whole_factor(gdkScale)) {
        return factor;
    }
    if (const int factor = factor_for_dpi(xftDpi)) {
        return factor;
    }
    return 1;
}

int display_scale_from_environment() {
    const char* qkwinScale = std::getenv("QKWIN_SCALE");
    if (qkwinScale != nullptr && qkwinScale[0] != '\0' && whole_factor(qkwinScale) == 0) {
        std::fprintf(stderr, "qkwin: QKWIN_SCALE=%s ignored (a whole number from 1 to %d)\n",
                     qkwinScale, kMaxDisplayScale);
    }
    const char* gdkScale = std::getenv("GDK_SCALE");
    if (whole_factor(qkwinScale) != 0 || whole_factor(gdkScale) != 0 || !shown_through_x()) {
        return display_scale_from(qkwinScale, gdkScale, nullptr);
    }
    const std::string dpi = x_resource("Xft.dpi", "Xft.Dpi");
    return display_scale_from(qkwinScale, gdkScale, dpi.c_str());
}

}  // namespace winapi
