// LoadImageA(NULL, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION), as
// the editor's bitmap import calls it: exact pixels through GetObjectA and GetPixel on
// a memory DC, and NULL (with no object left behind) for anything else.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "fixture_pictures.h"
#include "gdi/gdi_internal.h"
#include "image/image_decoder.h"

namespace {

// The flags the editor's import passes; the last test varies them.
constexpr UINT kFileFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;

// Wraps LoadImageA with no module handle; the defaults reproduce the import's call.
HBITMAP load(const std::string& path, UINT type = IMAGE_BITMAP, int cx = 0, int cy = 0,
             UINT flags = kFileFlags) {
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), type, cx, cy, flags));
}

// The picture as a program sees it: size from GetObjectA, pixels from GetPixel.
winapi::Surface read_back(HBITMAP bitmap) {
    // Zeroed first; GetObjectA must report the full BITMAP size as written, so that bmWidth and
    // bmHeight can be trusted.
    BITMAP description{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof description, &description),
              static_cast<int>(sizeof description));
    winapi::Surface picture(description.bmWidth, description.bmHeight);
    HDC memory = CreateCompatibleDC(nullptr);
    // GetPixel reads a bitmap only through a DC it is selected into. The DC's original object goes
    // back before the DC is deleted, and the bitmap stays with the caller.
    HGDIOBJ previous = SelectObject(memory, bitmap);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.at(x, y) = GetPixel(memory, x, y);
        }
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    return picture;
}

std::string scratch_file(const std::string& name, const std::vector<unsigned char>& bytes) {
    // The file lives in the QKWIN_LOAD_IMAGE_SCRATCH directory and is truncated and rewritten on
    // every call.
    const std::string path = std::string(QKWIN_LOAD_IMAGE_SCRATCH) + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Writes value little-endian, as BMP headers store it; 54 at offset 10 becomes bytes 54, 0, 0, 0.
// offset + 3 must lie inside data.
void put_u32(std::vector<unsigned char>* data, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        (*data)[offset + static_cast<std::size_t>(i)] =
            static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
}

// A 24-bit BMP header announcing width x height pixels, followed by only a few.
std::vector<unsigned char> announcing_header(std::uint32_t width, std::uint32_t height) {
    // A 14-byte file header plus a 40-byte info header, then only 64 bytes of pixel data, far
    // fewer than the header announces.
    std::vector<unsigned char> data(54 + 64, 0);
    data[0] = 'B';
    data[1] = 'M';
    // BMP layout: file size at offset 2, pixel data offset at 10, info header size at 14, width at
    // 18, height at 22, planes at 26 and bit count at 28; compression at 30 stays 0.
    put_u32(&data, 2, static_cast<std::uint32_t>(data.size()));
    put_u32(&data, 10, 54);
    put_u32(&data, 14, 40);
    put_u32(&data, 18, width);
    put_u32(&data, 22, height);
    data[26] = 1;
    data[28] = 24;
    return data;
}

TEST(ImageFile, EveryBitmapFormLoadsWithExactPixels) {
    const struct {
        const char* file;
        int bits;
    } cases[] = {
        {"bmp1.bmp", 1},           {"bmp1_topdown.bmp", 1},
        {"bmp4.bmp", 4},           {"bmp4_topdown.bmp", 4},
        {"bmp8.bmp", 8},           {"bmp8_topdown.bmp", 8},
        {"bmp8_rle.bmp", 8},       {"bmp16.bmp", 16},
        {"bmp16_topdown.bmp", 16}, {"bmp16_565.bmp", 16},
        {"bmp24.bmp", 24},         {"bmp24_topdown.bmp", 24},
        {"bmp24_core.bmp", 24},    {"bmp32.bmp", 32},
        {"bmp32_topdown.bmp", 32}, {"bmp32_bitfields.bmp", 32},
    };
    // Compared after the loop: each bitmap is deleted inside it, so any object the loader itself
    // leaked would show up here.
    const std::size_t objectsBefore = winapi::gdi_live_object_count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        HBITMAP bitmap = load(fixtures::data_path(c.file));
        ASSERT_NE(bitmap, nullptr);
        // The expected picture depends only on the bit depth, so the bottom-up, top-down, RLE,
        // 565, core and bitfields files of one depth must all decode to the same pixels.
        const winapi::Surface expected = fixtures::expected_picture(c.bits);
        EXPECT_TRUE(fixtures::same_picture(std::string("load_image_") + c.file, expected,
                                           read_back(bitmap)));
        // Checks the stored pixels directly as well as the GetPixel read-back.
        const winapi::Surface* stored = winapi::gdi_bitmap_surface(bitmap);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->pixels, expected.pixels);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_EQ(winapi::gdi_live_object_count(), objectsBefore);
}

TEST(ImageFile, FilesThatAreNoLoadableBitmapGiveNull) {
    const std::size_t objectsBefore = winapi::gdi_live_object_count();
    std::vector<unsigned char> cut = fixtures::read_data("bmp24.bmp");
    // Drops the last 7 bytes, so the pixel data ends early.
    cut.resize(cut.size() - 7);
    // Text without the BMP signature at the start.
    const std::string text = "P6\n7 5\n255\nnot a bitmap at all";
    const std::string cases[] = {
        fixtures::data_path("truncated.bmp"), scratch_file("cut.bmp", cut),
        // 8192 x 8193 pixels: a side the layer allows, but over its pixel limit.
        scratch_file("huge.bmp", announcing_header(8192, 8193)),
        scratch_file("too_wide.bmp", announcing_header(0x7FFFFFFF, 1)),
        scratch_file("not_a_bitmap.bmp", std::vector<unsigned char>(text.begin(), text.end())),
        scratch_file("empty.bmp", {}), fixtures::data_path("missing.bmp"),
        fixtures::data_path(""),  // a folder
    };
    // 8192 * 8193 is 67,117,056 pixels, which the assertion holds above kMaxImagePixels.
    static_assert(std::size_t{8192} * 8193 > winapi::image::kMaxImagePixels,
                  "the huge case must lie over the limit");
    for (const std::string& path : cases) {
        EXPECT_EQ(load(path), nullptr) << path;
    }
    // No failed load may leave an object behind.
    EXPECT_EQ(winapi::gdi_live_object_count(), objectsBefore);
}

TEST(ImageFile, OnlyBitmapsAtTheirOwnSizeAreOffered) {
    const std::string good = fixtures::data_path("bmp24.bmp");
    // Only IMAGE_BITMAP is accepted; a non-zero requested size, LR_MONOCHROME or a null path each
    // give NULL, while LR_LOADFROMFILE without LR_CREATEDIBSECTION still loads.
    EXPECT_EQ(load(good, IMAGE_ICON), nullptr);
    EXPECT_EQ(load(good, IMAGE_BITMAP, 14, 10), nullptr);
    EXPECT_EQ(load(good, IMAGE_BITMAP, 0, 0, kFileFlags | LR_MONOCHROME), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, kFileFlags), nullptr);
    HBITMAP plain = load(good, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(DeleteObject(plain));
}

}  // namespace
