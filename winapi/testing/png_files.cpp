// PNG reading and writing for screenshots of the test display,
// through libpng's simplified interface (8-bit RGB).
#include <png.h>

#include "winapi_testing.h"

namespace winapi_testing {

// The image must hold width × height pixels, each with red in the low byte, then green, then blue.
// They are unpacked to 8-bit RGB triples for libpng.
bool save_png(const Image& image, const std::string& path, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (std::uint32_t pixel : image.pixels) {
        rgb.push_back(static_cast<png_byte>(pixel & 0xFF));
        rgb.push_back(static_cast<png_byte>((pixel >> 8) & 0xFF));
        rgb.push_back(static_cast<png_byte>((pixel >> 16) & 0xFF));
    }
    // A row stride of 0 tells libpng the rows are packed at width × 3 bytes, and the null colormap
    // fits a format without a palette. libpng's message is passed on, prefixed with the path.
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        if (error != nullptr) {
            *error = path + ": " + png.message;
        }
        return false;
    }
    return true;
}

bool load_png(const std::string& path, Image* image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        if (error != nullptr) {
            *error = path + ": " + png.message;
        }
        return false;
    }
    // Setting the format after the header is read asks libpng to convert whatever the file holds
    // into 8-bit RGB. PNG_IMAGE_SIZE then gives the matching buffer size.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        if (error != nullptr) {
            *error = path + ": " + png.message;
        }
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        // Each triple is packed back into the same layout save_png reads: red in bits 0–7, green
        // in bits 8–15, blue in bits 16–23.
        image->pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) |
                           (static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8) |
                           (static_cast<std::uint32_t>(rgb[3 * i + 2]) << 16);
    }
    return true;
}

}  // namespace winapi_testing
