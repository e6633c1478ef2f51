// The check shared by the tests of scaling for dense screens: a top-level window of
// the layer's test display is shown with each of its pixels as a square of
// factor x factor, at its own place multiplied by the factor.
#pragma once

#include <gtest/gtest.h>

#include "winapi_testing.h"

namespace testsupport {

inline ::testing::AssertionResult shown_enlarged(HWND window, int factor) {
    const winapi_testing::Image own = winapi_testing::window_pixels(window);
    const winapi_testing::Image shown = winapi_testing::displayed_pixels(window);
    if (own.width * factor != shown.width || own.height * factor != shown.height) {
        return ::testing::AssertionFailure()
               << "a " << own.width << " x " << own.height << " window shown at " << shown.width
               << " x " << shown.height;
    }
    const winapi_testing::Image expected = winapi_testing::enlarged(own, factor);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
        wrong += shown.pixels[i] != expected.pixels[i] ? 1 : 0;
    }
    if (wrong != 0) {
        return ::testing::AssertionFailure() << wrong << " pixels shown otherwise than enlarged";
    }
    RECT place{};
    GetWindowRect(window, &place);
    const RECT at = winapi_testing::displayed_rect(window);
    if (at.left != place.left * factor || at.top != place.top * factor ||
        at.right != place.right * factor || at.bottom != place.bottom * factor) {
        return ::testing::AssertionFailure()
               << "the window at (" << place.left << ", " << place.top << ") - (" << place.right
               << ", " << place.bottom << ") is shown at (" << at.left << ", " << at.top << ") - ("
               << at.right << ", " << at.bottom << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
