// One comparison for every picture test, so the switch, the file names and the
// message read the same whether a window, a dialog or a demo frame failed.
#include "reference_image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

// Reads any PNG through libpng's simplified API; on failure the message names the path and image
// is left untouched.
bool read_png(const std::string& path, RgbImage* image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        if (error != nullptr) {
            *error = path + ": " + png.message;
        }
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which uses it: RGB makes finish_read convert
    // every PNG to packed 3-byte pixels.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows are packed at width * 3 bytes, which matches RgbImage's layout.
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr) {
            *error = path + ": " + png.message;
        }
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels = std::move(pixels);
    return true;
}

bool write_png(const std::string& path, const RgbImage& image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // Writes the packed RGB rows as they are; a stride of 0 again means width * 3 bytes per row.
    if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr) {
            *error = path + ": " + png.message;
        }
        return false;
    }
    return true;
}

namespace {

bool same_pixel(const std::uint8_t* a, const std::uint8_t* b, Precision precision) {
    if (precision == Precision::exact) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
    // Keeps the top 5, 6 and 5 bits of the channels: 10 and 13 are both 1 after >> 3, 20 and 23
    // are both 5 after >> 2, but 18 gives 4.
    return (a[0] >> 3) == (b[0] >> 3) && (a[1] >> 2) == (b[1] >> 2) && (a[2] >> 3) == (b[2] >> 3);
}

// Empty when the pictures match, else what differs.
std::string difference(const RgbImage& actual, const RgbImage& expected, Precision precision) {
    if (expected.width != actual.width || expected.height != actual.height) {
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
               " instead of " + std::to_string(expected.width) + "x" +
               std::to_string(expected.height);
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    // Steps one pixel at a time; differing++ == 0 is true only for the first mismatch, so first
    // keeps its index.
    for (std::size_t i = 0; i + 2 < actual.pixels.size(); i += 3) {
        if (!same_pixel(&actual.pixels[i], &expected.pixels[i], precision) && differing++ == 0) {
            first = i / 3;
        }
    }
    if (differing == 0) {
        return "";
    }
    const auto width = static_cast<std::size_t>(actual.width);
    // The index becomes a column and a row: pixel 6 in a 4-wide picture is (2, 1).
    return std::to_string(differing) + " pixels differ, the first at (" +
           std::to_string(first % width) + ", " + std::to_string(first / width) + ")";
}

}  // namespace

::testing::AssertionResult matches_reference(const RgbImage& actual, const Reference& reference) {
    std::string error;
    // Only a reference this test owns is rewritten, and only when the variable exists at all,
    // whatever its value.
    if (reference.updatable && std::getenv(kUpdateReferencesVariable) != nullptr) {
        if (!write_png(reference.path, actual, &error)) {
            return ::testing::AssertionFailure() << "cannot write the reference: " << error;
        }
        std::fprintf(stderr, "reference written: %s\n", reference.path.c_str());
        return ::testing::AssertionSuccess();
    }
    RgbImage expected;
    const bool loaded = read_png(reference.path, &expected, &error);
    // An unreadable reference counts as a mismatch, with libpng's message added below.
    const std::string detail =
        loaded ? difference(actual, expected, reference.precision) : "reference unreadable";
    if (detail.empty()) {
        return ::testing::AssertionSuccess();
    }
    // The actual picture is always written on a failure; the expected one only when it could be
    // read.
    const std::string actualPath = reference.outputDir + "/" + reference.name + ".actual.png";
    const std::string expectedPath = reference.outputDir + "/" + reference.name + ".expected.png";
    write_png(actualPath, actual);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << reference.name << ": " << detail << (loaded ? "" : " (" + error + ")")
            << "\n  actual:   " << actualPath;
    if (loaded) {
        write_png(expectedPath, expected);
        failure << "\n  expected: " << expectedPath;
    }
    failure << "\n  (" << kUpdateReferencesVariable << "=1 writes the reference anew)";
    return failure;
}

}  // namespace testsupport
