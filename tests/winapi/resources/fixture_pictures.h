// The pictures the fixture generator (data/make_fixtures.py) encodes, stated again
// as formulas so that the tests know every pixel, plus an image comparison that
// writes both pictures out when they differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/surface.h"

namespace fixtures {

// Every fixture BMP picture is 7 pixels wide and 5 high.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// Red goes in the lowest byte, green in bits 8-15 and blue in bits 16-23, with the top byte zero;
// for example, rgb(255, 0, 0) is 0x000000FF.
inline std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

// A 16-colour table. Callers keep `index` within 0-15, as expected_pixel does with % 16.
inline std::uint32_t colour16(int index) {
    static const std::uint32_t kColours[16] = {
        rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
        rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
        rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)};
    return kColours[index];
}

// Eight colours whose channels are only 0 or 255. Callers keep `index` within 0-7, as
// expected_pixel does with % 8.
inline std::uint32_t primary(int index) {
    static const std::uint32_t kColours[8] = {rgb(0, 0, 0),     rgb(255, 0, 0),    rgb(0, 255, 0),
                                              rgb(0, 0, 255),   rgb(255, 255, 0),  rgb(255, 0, 255),
                                              rgb(0, 255, 255), rgb(255, 255, 255)};
    return kColours[index];
}

// Expected pixel (x, y) of the picture stored at `bits` per pixel.
inline std::uint32_t expected_pixel(int bits, int x, int y) {
    // Every depth other than 1, 4, 8 and 16, including 24 and 32, uses the last formula. Examples:
    // for depth 8 at (2, 3), i = (74 + 33) % 256 = 107, giving rgb(107, 148, 749 & 255 = 237). For
    // depth 4 at (6, 4), index (6 + 12) % 16 = 2. For the default at (6, 4), the result is
    // rgb(185, 207, (312 + 40) & 255 = 96).
    switch (bits) {
        case 1:
            return (x + y) % 2 == 0 ? colour16(4) : colour16(11);
        case 4:
            return colour16((x + 3 * y) % 16);
        case 8: {
            const int i = (x * 37 + y * 11) % 256;
            return rgb(i, 255 - i, (i * 7) & 255);
        }
        case 16:
            return primary((x + 3 * y) % 8);
        default:
            return rgb(x * 30 + 5, y * 50 + 7, (x * y * 13 + 40) & 255);
    }
}

// Fills a kWidth × kHeight surface row by row from the formula for `bits`.
inline winapi::Surface expected_picture(int bits) {
    winapi::Surface picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            picture.at(x, y) = expected_pixel(bits, x, y);
        }
    }
    return picture;
}

// Fixture files live in the folder named by the QKWIN_RESOURCES_TEST_DATA macro.
inline std::string data_path(const std::string& name) {
    return std::string(QKWIN_RESOURCES_TEST_DATA) + "/" + name;
}

// A missing file gives an empty vector instead of an error, which is why the tests check that the
// data is not empty.
inline std::vector<unsigned char> read_data(const std::string& name) {
    std::ifstream in(data_path(name), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// Writes a picture as a binary PPM (bits 24-31 are not shown).
inline void write_ppm(const std::string& path, const winapi::Surface& picture) {
    // The header is "P6", then width, height and a maximum of 255. Each pixel then takes three
    // bytes in the order red, green, blue, which is the lowest byte first under rgb's packing.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (std::uint32_t pixel : picture.pixels) {
        out.put(static_cast<char>(pixel & 0xFF));
        out.put(static_cast<char>((pixel >> 8) & 0xFF));
        out.put(static_cast<char>((pixel >> 16) & 0xFF));
    }
}

// Compares two pictures exactly; on a difference writes <name>.expected.ppm and
// <name>.actual.ppm into the failures folder and names the first differing pixel.
inline ::testing::AssertionResult same_picture(const std::string& name,
                                               const winapi::Surface& expected,
                                               const winapi::Surface& actual) {
    // A size mismatch is reported before any pixels are compared.
    std::string difference;
    if (expected.width != actual.width || expected.height != actual.height) {
        difference = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
                     ", expected " + std::to_string(expected.width) + "x" +
                     std::to_string(expected.height);
    } else {
        // Scans row by row. The break leaves only the inner loop, and the outer condition stops at
        // the first difference, so the report names the first differing pixel in reading order.
        for (int y = 0; y < expected.height && difference.empty(); ++y) {
            for (int x = 0; x < expected.width; ++x) {
                if (expected.at(x, y) != actual.at(x, y)) {
                    char text[96];
                    std::snprintf(text, sizeof text, "pixel (%d,%d) is 0x%08x, expected 0x%08x", x,
                                  y, actual.at(x, y), expected.at(x, y));
                    difference = text;
                    break;
                }
            }
        }
    }
    if (difference.empty()) {
        return ::testing::AssertionSuccess();
    }
    // The pictures are written only on failure, into the folder named by
    // QKWIN_RESOURCES_FAILURE_DIR. Any error from creating that folder is ignored.
    const std::string stem = std::string(QKWIN_RESOURCES_FAILURE_DIR) + "/" + name;
    std::error_code ignored;
    std::filesystem::create_directories(QKWIN_RESOURCES_FAILURE_DIR, ignored);
    write_ppm(stem + ".expected.ppm", expected);
    write_ppm(stem + ".actual.ppm", actual);
    return ::testing::AssertionFailure() << name << ": " << difference << " (pictures written to "
                                         << stem << ".expected.ppm and .actual.ppm)";
}

// The expected qk.ico picture from data/qk_icon.txt: 'r' red, 'k' black (opaque),
// '.' transparent (black with opacity 0).
inline winapi::Surface expected_qk_icon() {
    // Lines that are empty or start with '#' are skipped. Every other line is one row of the
    // picture.
    std::ifstream in(data_path("qk_icon.txt"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            rows.push_back(line);
        }
    }
    // The width is taken from the first row, and a file with no rows gives a 0 × 0 picture. Rows
    // shorter than the width leave their remaining pixels as the Surface made them.
    winapi::Surface icon(rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                         static_cast<int>(rows.size()));
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width && x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            // Any character other than '.' and 'r' becomes opaque black. Opacity sits in the top
            // byte, so opaque red is 0xFF0000FF.
            icon.at(x, y) = c == '.' ? 0u : (c == 'r' ? 0xFF0000FFu : 0xFF000000u);
        }
    }
    return icon;
}

}  // namespace fixtures
