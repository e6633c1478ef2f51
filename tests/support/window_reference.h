// The reference comparison for screenshots of the window layer's test display,
// whose pixels are colour references (0x00BBGGRR).
#pragma once

#include <string>

#include "reference_image.h"
#include "winapi_testing.h"

namespace testsupport {

inline RgbImage rgb_image(const winapi_testing::Image& image) {
    RgbImage rgb;
    rgb.width = image.width;
    rgb.height = image.height;
    rgb.pixels.reserve(image.pixels.size() * 3);
    for (std::uint32_t pixel : image.pixels) {
        rgb.pixels.push_back(static_cast<std::uint8_t>(pixel & 0xFF));
        rgb.pixels.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xFF));
        rgb.pixels.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xFF));
    }
    return rgb;
}

// Compares with <dataDir>/<name>.png; a mismatch leaves both pictures in outputDir.
inline ::testing::AssertionResult matches_reference(const winapi_testing::Image& image,
                                                    const std::string& dataDir,
                                                    const std::string& outputDir,
                                                    const std::string& name) {
    return matches_reference(rgb_image(image),
                             Reference{dataDir + "/" + name + ".png", outputDir, name});
}

}  // namespace testsupport
