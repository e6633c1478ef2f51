// Whole-number scaling of every window for dense screens, as the platform does for
// programs that know nothing of it: the display shows each pixel as a square of
// factor × factor, with no smoothing, while the program keeps its own pixels.
#pragma once

#include "display/display.h"

namespace winapi {

// The largest factor a setting may ask for.
constexpr int kMaxDisplayScale = 8;

// The factor from the settings, first one valid wins: QKWIN_SCALE, then GDK_SCALE
// (each a whole number from 1 to kMaxDisplayScale), then Xft.dpi (dots per inch:
// below 144 → 1, 144 to 239 → 2, 240 and more → 3); 1 when none is valid. Any of
// them may be null.
int display_scale_from(const char* qkwinScale, const char* gdkScale, const char* xftDpi);
// The same from the environment and, on X, the Xft.dpi resource of the screen. A
// QKWIN_SCALE that is not valid is reported on standard error.
int display_scale_from_environment();

// The operations of `inner` with every window shown `factor` times as large: window
// places are multiplied and surfaces presented enlarged. What the backend reports
// comes back through display_point_from_device and display_size_from_device.
const DisplayOps& scaled_display_ops(const DisplayOps& inner, int factor);

}  // namespace winapi
