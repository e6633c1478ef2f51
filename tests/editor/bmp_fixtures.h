// Small .bmp files made on the spot for the bitmap import tests, so every picture a
// test reads is visible in the test itself.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace editor_testing {

// A 24-bit BMP of `width` x `height` whose pixel (x, y), row 0 at the top, has the
// colour value pixel(x, y); rows stored bottom-up unless `topDown`.
std::vector<unsigned char> bmp_24bit(int width, int height,
                                     const std::function<COLORREF(int, int)>& pixel,
                                     bool topDown = false);

}  // namespace editor_testing
