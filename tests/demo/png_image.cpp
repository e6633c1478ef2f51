// libpng's simplified interface does the format work; this only fixes the
// layout to packed 8-bit RGB.
#include "png_image.h"

#include <png.h>

#include <cstring>

bool read_png(const std::string& path, RgbImage* image) {
    png_image png;
    // libpng's simplified interface needs the structure zeroed, with only the version set, before
    // a read begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return false;
    }
    // Set after the header is read, so libpng converts whatever the file stores into packed 8-bit
    // RGB.
    png.format = PNG_FORMAT_RGB;
    // Sized for packed rows to match the row stride of 0 below: a 4 x 2 picture needs 24 bytes.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels = std::move(pixels);
    return true;
}

bool write_png(const std::string& path, const RgbImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // Row stride 0 means rows of width times 3 bytes, so pixels must hold width * height * 3
    // bytes.
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}
