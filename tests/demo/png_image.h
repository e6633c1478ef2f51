// Reads and writes 8-bit RGB PNG files for the reference-image comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 3 bytes a pixel (R, G, B)
};

bool read_png(const std::string& path, RgbImage* image);
bool write_png(const std::string& path, const RgbImage& image);
