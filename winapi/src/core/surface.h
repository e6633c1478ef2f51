// A 32-bit picture in memory: the pixels of a top-level window, a bitmap or an
// off-screen surface. Each pixel is a colour reference value (red in bits 0-7,
// green 8-15, blue 16-23, bits 24-31 zero), so GDI colours are stored unchanged.
#pragma once

#include <cstdint>
#include <vector>

namespace winapi {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, width * height

    Surface() = default;
    Surface(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Largest surface side the layer makes; a request beyond it fails cleanly.
constexpr int kMaxSurfaceSide = 16384;

}  // namespace winapi
