// Fonts for the tool tests, built and read as raw .qkf bytes (independent of
// the font core), and PNG files read with libpng's own simple interface.
#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "run_qkf.h"

namespace tooltest {

struct TestFont {
    int width = 0;
    int height = 0;
    std::uint32_t transparent = 0;
    std::vector<std::uint32_t> values;  // [code][x][y], codes 0 to 126

    TestFont(int w, int h, std::uint32_t clear)
        : width(w),
          height(h),
          transparent(clear),
          values(static_cast<std::size_t>(127) * w * h, clear) {}
    std::uint32_t& at(int code, int x, int y) {
        return values[(static_cast<std::size_t>(code) * width + x) * height + y];
    }
    std::uint32_t at(int code, int x, int y) const {
        return values[(static_cast<std::size_t>(code) * width + x) * height + y];
    }
    bool set(int code, int x, int y) const { return at(code, x, y) != transparent; }

    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out;
        auto put = [&out](std::uint32_t value) {
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(static_cast<unsigned char>(value >> shift));
        };
        put(0xFFFFFF9Cu);
        put(static_cast<std::uint32_t>(width));
        put(static_cast<std::uint32_t>(height));
        put(transparent);
        for (const std::uint32_t value : values)
            put(value);
        return out;
    }
    void write(const std::string& path) const { write_bytes(path, bytes()); }

    // Reads a complete .qkf; an empty font (0 x 0) when the file is not one.
    static TestFont read(const std::string& path) {
        const std::vector<unsigned char> data = read_bytes(path);
        auto word = [&data](std::size_t offset) {
            return static_cast<std::uint32_t>(data[offset]) |
                   static_cast<std::uint32_t>(data[offset + 1]) << 8 |
                   static_cast<std::uint32_t>(data[offset + 2]) << 16 |
                   static_cast<std::uint32_t>(data[offset + 3]) << 24;
        };
        if (data.size() < 16 || word(0) != 0xFFFFFF9Cu)
            return TestFont(0, 0, 0);
        TestFont font(static_cast<int>(word(4)), static_cast<int>(word(8)), word(12));
        if (data.size() != 16 + font.values.size() * 4)
            return TestFont(0, 0, 0);
        for (std::size_t i = 0; i < font.values.size(); ++i)
            font.values[i] = word(16 + 4 * i);
        return font;
    }
};

// A font whose glyphs differ from one another: deterministic pseudo-random
// pixels, about a third of them set, in a few colours.
inline TestFont patterned_font(int width, int height, std::uint32_t transparent,
                               const std::vector<std::uint32_t>& colours) {
    TestFont font(width, height, transparent);
    std::uint32_t state = 12345;
    for (std::uint32_t& value : font.values) {
        state = state * 1103515245u + 12345u;
        const std::size_t pick = (state >> 16) % (3 * colours.size());
        if (pick < colours.size())
            value = colours[pick];
    }
    return font;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Any PNG as 8-bit RGBA; false when it cannot be read.
inline bool read_picture(const std::string& path, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace tooltest
