// BMP and icon decoding: every stored form of the fixture pictures decodes to the
// exact colours, and damaged, oversized or foreign data is refused cleanly.
#include "image/image_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture_pictures.h"

namespace {

using winapi::Surface;
using winapi::image::decode_bmp;
using winapi::image::decode_bmp_file;
using winapi::image::decode_ico;

// A fixture file and the depth formula whose picture it must decode to.
struct BmpCase {
    const char* file;
    int bits;
};

// Several stored forms per depth (bottom-up, top-down, run-length, 565 fields, the small core
// header, bit fields) all have to give the same formula picture.
const BmpCase kBmpCases[] = {
    {"bmp1.bmp", 1},           {"bmp1_topdown.bmp", 1},
    {"bmp4.bmp", 4},           {"bmp4_topdown.bmp", 4},
    {"bmp8.bmp", 8},           {"bmp8_topdown.bmp", 8},
    {"bmp8_rle.bmp", 8},       {"bmp16.bmp", 16},
    {"bmp16_topdown.bmp", 16}, {"bmp16_565.bmp", 16},
    {"bmp24.bmp", 24},         {"bmp24_topdown.bmp", 24},
    {"bmp24_core.bmp", 24},    {"bmp32.bmp", 32},
    {"bmp32_topdown.bmp", 32}, {"bmp32_bitfields.bmp", 32},
};

// Writes little-endian. For example, 16385 (0x4001) becomes the bytes 01 40 00 00 at `offset`.
void put_u32(std::vector<unsigned char>* data, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        (*data)[offset + static_cast<std::size_t>(i)] =
            static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
}

// Writes the low byte first, as the headers store it.
void put_u16(std::vector<unsigned char>* data, std::size_t offset, std::uint16_t value) {
    (*data)[offset] = static_cast<unsigned char>(value & 0xFF);
    (*data)[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// A failed decode must leave the caller's picture as it was.
const Surface kUntouched(1, 1, 0xABCDEF);

::testing::AssertionResult refused(const std::vector<unsigned char>& data,
                                   std::size_t maxPixels = winapi::image::kMaxImagePixels) {
    // The output starts as a 1 × 1 picture of 0xABCDEF. A refusal passes only if the call returns
    // false and leaves that picture exactly as it was.
    Surface out = kUntouched;
    if (decode_bmp(data.data(), data.size(), &out, maxPixels)) {
        return ::testing::AssertionFailure() << "decoded to " << out.width << "x" << out.height;
    }
    if (out.width != 1 || out.height != 1 || out.pixels != kUntouched.pixels) {
        return ::testing::AssertionFailure() << "refused, but changed the output";
    }
    return ::testing::AssertionSuccess();
}

TEST(BmpDecoder, EveryDepthAndRowOrderGivesTheExactColours) {
    for (const BmpCase& c : kBmpCases) {
        SCOPED_TRACE(c.file);
        const std::vector<unsigned char> data = fixtures::read_data(c.file);
        ASSERT_FALSE(data.empty());
        Surface decoded;
        // Decodes with the default pixel limit.
        ASSERT_TRUE(decode_bmp(data.data(), data.size(), &decoded));
        EXPECT_TRUE(fixtures::same_picture(std::string("decode_") + c.file,
                                           fixtures::expected_picture(c.bits), decoded));
    }
}

TEST(BmpDecoder, ReadsFromAFile) {
    Surface decoded;
    // The top-down 4-bit file read from disk must match the same formula as the bytes in memory.
    ASSERT_TRUE(decode_bmp_file(fixtures::data_path("bmp4_topdown.bmp").c_str(), &decoded));
    EXPECT_TRUE(fixtures::same_picture("decode_file", fixtures::expected_picture(4), decoded));

    Surface out = kUntouched;
    // A missing file, an icon file and a null path are each refused. The final check shows that
    // none of the three failures touched `out`.
    EXPECT_FALSE(decode_bmp_file(fixtures::data_path("no_such_file.bmp").c_str(), &out));
    EXPECT_FALSE(decode_bmp_file(fixtures::data_path("qk.ico").c_str(), &out));
    EXPECT_FALSE(decode_bmp_file(nullptr, &out));
    EXPECT_EQ(out.pixels, kUntouched.pixels);
}

TEST(BmpDecoder, RefusesEveryTruncationOfAnUncompressedFile) {
    for (const char* file :
         {"bmp1.bmp", "bmp8.bmp", "bmp24.bmp", "bmp32_bitfields.bmp", "bmp24_core.bmp"}) {
        SCOPED_TRACE(file);
        const std::vector<unsigned char> data = fixtures::read_data(file);
        // An uncompressed file's size follows from its header, so every length from 0 up to one
        // byte short must be refused.
        for (std::size_t length = 0; length < data.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_TRUE(refused(std::vector<unsigned char>(
                data.begin(), data.begin() + static_cast<long>(length))));
        }
    }
}

TEST(BmpDecoder, SurvivesEveryTruncationOfARunLengthFile) {
    // Run-length data has no fixed size: a cut file may decode (with the missing runs
    // left at palette entry 0) or be refused, but must do so within the bounds.
    const std::vector<unsigned char> data = fixtures::read_data("bmp8_rle.bmp");
    for (std::size_t length = 0; length < data.size(); ++length) {
        Surface out;
        // Only the size of a decoded result is checked, since a missing run's content depends on
        // how far the cut goes.
        if (decode_bmp(data.data(), length, &out)) {
            EXPECT_EQ(out.width, fixtures::kWidth);
            EXPECT_EQ(out.height, fixtures::kHeight);
        }
    }
}

TEST(BmpDecoder, RefusesHeadersOutsideTheLimitsOrTheFormat) {
    const std::vector<unsigned char> good = fixtures::read_data("bmp24.bmp");
    struct Damage {
        const char* what;
        std::size_t offset;
        int bytes;
        std::uint32_t value;
    };
    // The offsets follow the labels: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits
    // per pixel, 30 coding. A negative height means top-down rows. 0x80000000 is the most negative
    // height.
    const Damage kDamages[] = {
        {"more pixels than the limit", 18, 4, 8193},  // with the height below
        {"width beyond the side limit", 18, 4, 16385},
        {"height beyond the side limit", 22, 4, 16385},
        {"top-down height beyond the side limit", 22, 4, static_cast<std::uint32_t>(-16385)},
        {"zero width", 18, 4, 0},
        {"negative width", 18, 4, static_cast<std::uint32_t>(-7)},
        {"zero height", 22, 4, 0},
        {"most negative height", 22, 4, 0x80000000u},
        {"7 bits per pixel", 28, 2, 7},
        {"0 bits per pixel", 28, 2, 0},
        {"64 bits per pixel", 28, 2, 64},
        {"JPEG coding", 30, 4, 4},
        {"PNG coding", 30, 4, 5},
        {"run-length coding at 24 bits", 30, 4, 1},
        {"header size 0", 14, 4, 0},
        {"header size 13", 14, 4, 13},
        {"header size beyond the file", 14, 4, 200},
        {"pixel offset beyond the file", 10, 4, 0x7FFFFFF0u},
    };
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        std::vector<unsigned char> data = good;
        // The `bytes` field picks a four-byte or a two-byte write for the damaged field.
        if (damage.bytes == 4) {
            put_u32(&data, damage.offset, damage.value);
        } else {
            put_u16(&data, damage.offset, static_cast<std::uint16_t>(damage.value));
        }
        // This case also sets the height to 8193. Each side stays below 16385, which the next rows
        // show is beyond the side limit, while 8193 × 8193 = 67,125,249 pixels must exceed the
        // pixel limit.
        if (std::strcmp(damage.what, "more pixels than the limit") == 0) {
            put_u32(&data, 22, 8193);
        }
        EXPECT_TRUE(refused(data));
    }
}

TEST(BmpDecoder, HonoursAGivenPixelLimit) {
    const std::vector<unsigned char> data = fixtures::read_data("bmp24.bmp");
    // 7 × 5 = 35 pixels. A limit of 34 must refuse the file and a limit of 35 must accept it, so
    // the limit is inclusive.
    const std::size_t pixels = fixtures::kWidth * fixtures::kHeight;
    EXPECT_TRUE(refused(data, pixels - 1));
    Surface out;
    EXPECT_TRUE(decode_bmp(data.data(), data.size(), &out, pixels));
}

TEST(BmpDecoder, RefusesDataThatIsNotABmp) {
    // A PNG signature and a text that merely contains "B" and "M" must both be refused without
    // changing the output.
    const std::string png = "\x89PNG\r\n\x1a\n and more bytes that follow the signature";
    const std::string text = "BMP files start with BM, this one with a B and an M later";
    EXPECT_TRUE(refused(std::vector<unsigned char>(png.begin(), png.end())));
    EXPECT_TRUE(refused(std::vector<unsigned char>(text.begin(), text.end())));
    EXPECT_TRUE(refused(fixtures::read_data("qk.ico")));
    // An empty buffer, null data with a nonzero length, and a null output picture are each
    // refused.
    EXPECT_TRUE(refused({}));
    Surface out;
    EXPECT_FALSE(decode_bmp(nullptr, 100, &out));
    const std::vector<unsigned char> good = fixtures::read_data("bmp8.bmp");
    EXPECT_FALSE(decode_bmp(good.data(), good.size(), nullptr));
}

// --- Icons ----------------------------------------------------------------------

TEST(IcoDecoder, DecodesThe16ColourIconWithItsMask) {
    const std::vector<unsigned char> data = fixtures::read_data("qk.ico");
    Surface icon;
    // 32 is the preferred size. The mask turns the '.' pixels of the expected picture fully
    // transparent.
    ASSERT_TRUE(decode_ico(data.data(), data.size(), 32, &icon));
    EXPECT_TRUE(fixtures::same_picture("decode_qk_icon", fixtures::expected_qk_icon(), icon));
}

TEST(IcoDecoder, PicksThePreferredSizeElseTheLargest) {
    const std::vector<unsigned char> data = fixtures::read_data("sizes.ico");
    Surface icon;
    // Asking for 32 picks the 32 × 32 image out of the several sizes stored in the file.
    ASSERT_TRUE(decode_ico(data.data(), data.size(), 32, &icon));
    // The 32 x 32 image has 32 bits per pixel and its own opacity.
    Surface expected(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Each pixel's opacity varies with position: for example, (3, 5) is rgb(24, 40, 128)
            // with opacity 29.
            expected.at(x, y) = fixtures::rgb(x * 8, y * 8, 128) |
                                (static_cast<std::uint32_t>((x * 8 + y) & 255) << 24);
        }
    }
    EXPECT_TRUE(fixtures::same_picture("decode_sizes_32", expected, icon));

    const std::uint32_t entry3 = fixtures::rgb(3, 252, 21) | 0xFF000000u;
    // 16 matches a stored size exactly. 20 matches none, so the largest image, 48 × 48, is chosen.
    // Both of these images are one opaque palette colour.
    ASSERT_TRUE(decode_ico(data.data(), data.size(), 16, &icon));
    EXPECT_TRUE(fixtures::same_picture("decode_sizes_16", Surface(16, 16, entry3), icon));
    ASSERT_TRUE(decode_ico(data.data(), data.size(), 20, &icon));
    EXPECT_TRUE(fixtures::same_picture("decode_sizes_largest", Surface(48, 48, entry3), icon));
}

TEST(IcoDecoder, RefusesDamagedAndForeignData) {
    const std::vector<unsigned char> good = fixtures::read_data("qk.ico");
    // A refusal counts only if decoding fails and the 0xABCDEF picture is left unchanged.
    auto refusedIcon = [](const std::vector<unsigned char>& data) {
        Surface out = kUntouched;
        return !decode_ico(data.data(), data.size(), 32, &out) && out.pixels == kUntouched.pixels;
    };
    // Every shorter prefix of the icon file must be refused.
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(refusedIcon(
            std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(length))));
    }
    struct Damage {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int bytes;
    };
    // Offsets 2 and 4 lie in the file's leading header, 14 and 18 in the image's directory entry,
    // and 22 onward in the image's own header. The stored height counts the picture and its mask
    // together, so the odd value 63 is refused.
    const Damage kDamages[] = {
        {"a cursor file", 2, 2, 2},
        {"no images", 4, 0, 2},
        {"image beyond the file", 18, 0x7FFFFFF0u, 4},
        {"image size beyond the file", 14, 0x7FFFFFF0u, 4},
        {"odd stored height", 22 + 8, 63, 4},
        {"width beyond the side limit", 22 + 4, 16385, 4},
        {"compressed image", 22 + 16, 1, 4},
        {"palette larger than the depth allows", 22 + 32, 17, 4},
        {"header size 12", 22, 12, 4},
    };
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        std::vector<unsigned char> data = good;
        if (damage.bytes == 4) {
            put_u32(&data, damage.offset, damage.value);
        } else {
            put_u16(&data, damage.offset, static_cast<std::uint16_t>(damage.value));
        }
        EXPECT_TRUE(refusedIcon(data));
    }
    std::vector<unsigned char> png = good;
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Puts a PNG signature where the image's header begins. An image stored that way must be
    // refused, not decoded as a bitmap.
    std::copy(signature, signature + sizeof signature, png.begin() + 22);
    EXPECT_TRUE(refusedIcon(png));
    // A BMP file given to the icon decoder is foreign data and must be refused.
    EXPECT_TRUE(refusedIcon(fixtures::read_data("bmp24.bmp")));
}

}  // namespace
