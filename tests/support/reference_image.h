// Compares a picture a test made with its reference PNG, or, with
// QKF_UPDATE_REFERENCES set, writes the picture as the new reference. On a
// mismatch the actual and the expected picture are written side by side into the
// test's build folder and their paths are in the failure message.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

constexpr char kUpdateReferencesVariable[] = "QKF_UPDATE_REFERENCES";

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 3 bytes a pixel (R, G, B)
};

bool read_png(const std::string& path, RgbImage* image, std::string* error = nullptr);
bool write_png(const std::string& path, const RgbImage& image, std::string* error = nullptr);

enum class Precision {
    exact,
    // Colours compared as a 16-bit 5-6-5 screen shows them, so a deeper screen
    // matches a reference taken from a 16-bit one.
    rgb565,
};

struct Reference {
    std::string path;       // the reference PNG
    std::string outputDir;  // where <name>.actual.png and <name>.expected.png go
    std::string name;
    Precision precision = Precision::exact;
    // False for a test that only checks against a reference another test owns.
    bool updatable = true;
};

// Pass or fail with the reason and both paths; writes the reference instead
// (and passes) when the update switch is set.
::testing::AssertionResult matches_reference(const RgbImage& actual, const Reference& reference);

}  // namespace testsupport
