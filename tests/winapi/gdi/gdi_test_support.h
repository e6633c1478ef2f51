// Helpers for the graphics tests: small memory canvases, and pixel comparison
// against pictures drawn as text, writing both images out when they differ.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/surface.h"
#include "windows.h"

namespace gdi_test {

// What each character of a text picture stands for.
using Legend = std::map<char, COLORREF>;

winapi::Surface surface_from_picture(const std::vector<std::string>& rows, const Legend& legend);
// One character per pixel; '?' marks a colour the legend does not name.
std::string picture_of(const winapi::Surface& surface, const Legend& legend);

// Exact pixel comparison. On a difference, both pictures go into the failure
// message (when a legend is given) and into <name>_expected.png / <name>_actual.png.
::testing::AssertionResult same_pixels(const winapi::Surface& actual,
                                       const winapi::Surface& expected, const std::string& name,
                                       const Legend* legend = nullptr);
::testing::AssertionResult matches_picture(const winapi::Surface& actual,
                                           const std::vector<std::string>& expected,
                                           const Legend& legend, const std::string& name);

// A memory DC with its own bitmap selected, cleared to one colour; undone on scope exit.
class MemoryCanvas {
  public:
    MemoryCanvas(int width, int height, COLORREF fill);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    const winapi::Surface& pixels() const;
    // Replaces every pixel, row by row.
    void load(const winapi::Surface& picture);

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
};

// The name of the running test, usable in file names.
std::string current_test_name();

}  // namespace gdi_test
