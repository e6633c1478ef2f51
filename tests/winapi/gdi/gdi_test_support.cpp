// Text pictures, PNG dumps of mismatches and memory canvases for the graphics tests.
#include "gdi_test_support.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "gdi/gdi_internal.h"

namespace gdi_test {
namespace {

// Small pictures are enlarged so that single pixels can be seen.
constexpr int kSmallPictureSide = 64;
// Pictures whose sides are both at most 64 are written eight times larger; a 5 x 4 surface becomes
// 40 x 32.
constexpr int kEnlargement = 8;

// Builds tightly packed RGB bytes by nearest-pixel enlargement and hands them to libpng's
// simplified writer. Returns true only when the file write reports success.
bool write_png(const winapi::Surface& surface, const std::string& path) {
    const int scale = (surface.width <= kSmallPictureSide && surface.height <= kSmallPictureSide)
                          ? kEnlargement
                          : 1;
    const int width = surface.width * scale;
    const int height = surface.height * scale;
    // Each factor is cast to size_t so that width * height * 3 is computed in size_t and not in
    // int.
    std::vector<png_byte> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              3);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division maps every output pixel back to its source: with scale 8, output
            // columns 0 to 7 all read source column 0.
            const std::uint32_t pixel = surface.at(x / scale, y / scale);
            rgb[at++] = static_cast<png_byte>(GetRValue(pixel));
            rgb[at++] = static_cast<png_byte>(GetGValue(pixel));
            rgb[at++] = static_cast<png_byte>(GetBValue(pixel));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng derive the packed row length from the width and RGB format.
    const int written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    // Frees libpng's internal state whether or not the write succeeded.
    png_image_free(&image);
    return written != 0;
}

std::string hex(std::uint32_t value) {
    char text[16];
    // %06X is only a minimum width: RGB(1,2,3) prints as 0x030201, and larger values take more
    // digits.
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

winapi::Surface surface_from_picture(const std::vector<std::string>& rows, const Legend& legend) {
    const int height = static_cast<int>(rows.size());
    // The width comes from the first row, so an empty row list gives a 0 x 0 surface.
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    winapi::Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        // A row of the wrong length records a failure but does not stop the conversion. The inner
        // loop then stops at whichever of the two lengths is shorter, so it never reads past a
        // short row.
        EXPECT_EQ(static_cast<int>(rows[static_cast<std::size_t>(y)].size()), width)
            << "picture row " << y << " has the wrong length";
        for (int x = 0; x < width && x < static_cast<int>(rows[static_cast<std::size_t>(y)].size());
             ++x) {
            const char key = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const auto found = legend.find(key);
            EXPECT_NE(found, legend.end()) << "picture character '" << key << "' has no colour";
            // An unknown character records a failure and becomes colour 0, so the comparison still
            // runs.
            surface.at(x, y) = found != legend.end() ? found->second : 0;
        }
    }
    return surface;
}

std::string picture_of(const winapi::Surface& surface, const Legend& legend) {
    std::string text;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            char key = '?';
            // The first legend entry with a matching colour wins. std::map iterates in character
            // order, so when two characters share a colour the smaller one is shown.
            for (const auto& [character, colour] : legend) {
                if (colour == surface.at(x, y)) {
                    key = character;
                    break;
                }
            }
            text += key;
        }
        text += '\n';
    }
    return text;
}

::testing::AssertionResult same_pixels(const winapi::Surface& actual,
                                       const winapi::Surface& expected, const std::string& name,
                                       const Legend* legend) {
    std::ostringstream problem;
    if (actual.width != expected.width || actual.height != expected.height) {
        problem << "size " << actual.width << " x " << actual.height << ", expected "
                << expected.width << " x " << expected.height;
    } else {
        int differing = 0;
        for (int y = 0; y < actual.height; ++y) {
            for (int x = 0; x < actual.width; ++x) {
                // The post-increment counts every mismatch but prints only the first five: the
                // sixth sees differing == 5 and is skipped, yet still counted.
                if (actual.at(x, y) != expected.at(x, y) && differing++ < 5) {
                    problem << "pixel (" << x << "," << y << ") is " << hex(actual.at(x, y))
                            << ", expected " << hex(expected.at(x, y)) << "\n";
                }
            }
        }
        if (differing == 0) {
            return ::testing::AssertionSuccess();
        }
        problem << differing << " pixels differ\n";
    }
    // Without a legend, only the size or pixel report and the image paths are given.
    if (legend != nullptr) {
        problem << "expected:\n"
                << picture_of(expected, *legend) << "actual:\n"
                << picture_of(actual, *legend);
    }
    std::filesystem::create_directories(QKWIN_GDI_FAILURE_DIR);
    const std::string stem = std::string(QKWIN_GDI_FAILURE_DIR) + "/" + name;
    // && short-circuits, so the actual image is written only if the expected one was. The paths
    // are mentioned only when both files exist.
    if (write_png(expected, stem + "_expected.png") && write_png(actual, stem + "_actual.png")) {
        problem << "images written to " << stem << "_expected.png and _actual.png";
    }
    return ::testing::AssertionFailure() << problem.str();
}

::testing::AssertionResult matches_picture(const winapi::Surface& actual,
                                           const std::vector<std::string>& expected,
                                           const Legend& legend, const std::string& name) {
    return same_pixels(actual, surface_from_picture(expected, legend), name, &legend);
}

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF fill) {
    dc_ = CreateCompatibleDC(nullptr);
    // The bitmap is made compatible with the DC just created. SelectObject returns the DC's
    // default bitmap, which is kept for the destructor.
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    previousBitmap_ = SelectObject(dc_, bitmap_);
    EXPECT_NE(previousBitmap_, nullptr);
    HBRUSH brush = CreateSolidBrush(fill);
    const RECT all{0, 0, width, height};
    // FillRect takes the brush directly without selecting it, so the temporary brush can be
    // deleted right after.
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

MemoryCanvas::~MemoryCanvas() {
    // The default bitmap goes back in first because DeleteObject refuses a bitmap that is still
    // selected, as objects_test shows for canvas.bitmap().
    SelectObject(dc_, previousBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

const winapi::Surface& MemoryCanvas::pixels() const {
    // The static empty surface is returned when the bitmap has no surface. It keeps the returned
    // reference valid.
    static const winapi::Surface kNone;
    const winapi::Surface* surface = winapi::gdi_bitmap_surface(bitmap_);
    return surface != nullptr ? *surface : kNone;
}

void MemoryCanvas::load(const winapi::Surface& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // SetPixel answers CLR_INVALID outside the bitmap, so a picture larger than the canvas
            // is clipped to it.
            SetPixel(dc_, x, y, picture.at(x, y));
        }
    }
}

std::string current_test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests carry slashes, for example "Classic/SystemColour" and
    // "BrushValueFillsWithTheClassicColour/0". Turning them into '_' makes the result one file
    // name component.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

}  // namespace gdi_test
