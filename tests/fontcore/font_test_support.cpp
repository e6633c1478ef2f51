// Helpers shared by the font-core tests.
#include "font_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

// If the folder cannot be made, the ASSERT ends SetUp early and folder_ stays empty.
void ScratchFolderTest::SetUp() {
    scratch_.emplace("qkf_test_");
    ASSERT_TRUE(scratch_->made());
    folder_ = scratch_->path();
}

void ScratchFolderTest::TearDown() {
    // A test may have made the folder read-only; the removal opens it again.
    scratch_.reset();
}

// Sorting makes the result independent of the order in which the directory lists its entries, so
// tests can compare it with a fixed list.
std::vector<std::string> ScratchFolderTest::folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void SaveTest::SetUp() {
    ScratchFolderTest::SetUp();
    init_font(&font_.font, 20, 25, 0);
    fill_pattern(&font_.font);
    // The old file is 2 x 1 with transparent 5, so an old file left untouched can never pass
    // expect_written's 20 x 25 check.
    old_contents_ = pattern_file(2, 1, 5, 127);
}

std::string SaveTest::place_old_file(const std::string& name) {
    const std::string path = path_of(name);
    write_bytes(path, old_contents_);
    return path;
}

void SaveTest::expect_written(const std::string& path) const {
    OwnedFont read;
    read_font(&read.font, path.c_str());
    expect_allocated(read.font, 20, 25);
    // Only slots 0 through 126 are compared with the pattern.
    expect_pattern(read.font, 0, 126);
}

Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty Bytes, because the stream iterators then read
    // nothing.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // An ASSERT in a void helper returns only from this helper; the calling test carries on.
    ASSERT_TRUE(out.good()) << "cannot write fixture " << path;
}

void append_le32(Bytes* bytes, std::int64_t value) {
    // Only the low 32 bits are kept, so -1 becomes FF FF FF FF and 0x100000001 becomes 01 00 00
    // 00; this lets tests write header fields that are out of range.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        // The lowest byte comes first (little-endian).
        bytes->push_back(static_cast<unsigned char>(bits >> shift));
    }
}

std::int32_t le32_at(const Bytes& bytes, std::size_t offset) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // at() throws std::out_of_range when fewer than four bytes remain after offset.
        bits |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

Bytes qkf_header(std::int64_t magic, std::int64_t width, std::int64_t height,
                 std::int64_t transparent) {
    Bytes bytes;
    append_le32(&bytes, magic);
    append_le32(&bytes, width);
    append_le32(&bytes, height);
    append_le32(&bytes, transparent);
    return bytes;
}

int pattern_value(int c, int x, int y) {
    // As long as x and y stay below 256, distinct (c, x, y) give distinct seeds, and the +1 keeps
    // (0, 0, 0) from being 0. The multiplier is odd, so the product modulo 2^32 keeps distinct
    // seeds distinct.
    const auto seed = static_cast<std::uint32_t>(c * 65536 + x * 256 + y + 1);
    return static_cast<int>(seed * 2654435761u);
}

Bytes pattern_file(int width, int height, int transparent, int glyphs) {
    Bytes bytes = qkf_header(kQkfMagic, width, height, transparent);
    // Values are written glyph by glyph, each glyph column by column and each column row by row;
    // expect_glyph_prefix counts positions in this same order.
    for (int c = 0; c < glyphs; ++c) {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                append_le32(&bytes, pattern_value(c, x, y));
            }
        }
    }
    return bytes;
}

void fill_pattern(qkFont* font) {
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int x = 0; x < font->width; ++x) {
            for (int y = 0; y < font->height; ++y) {
                // The font must already be allocated, since every slot's columns are written
                // directly.
                font->glyphs[c][x][y] = pattern_value(c, x, y);
            }
        }
    }
}

void expect_empty(const qkFont& font) {
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.height, 0);
    EXPECT_EQ(font.transparent, 0);
    for (int c = 0; c < kGlyphSlots; ++c) {
        // An ASSERT here stops at the first slot that is not null instead of reporting up to 128
        // failures.
        ASSERT_EQ(font.glyphs[c], nullptr) << "slot " << c;
    }
}

void expect_allocated(const qkFont& font, int width, int height) {
    ASSERT_EQ(font.width, width);
    ASSERT_EQ(font.height, height);
    for (int c = 0; c < kGlyphSlots; ++c) {
        ASSERT_NE(font.glyphs[c], nullptr) << "slot " << c;
        for (int x = 0; x < width; ++x) {
            ASSERT_NE(font.glyphs[c][x], nullptr) << "slot " << c << " column " << x;
        }
    }
}

void expect_blank(const qkFont& font) {
    expect_allocated(font, 20, 25);
    EXPECT_EQ(font.transparent, 0);
    for (int c = 0; c < kGlyphSlots; ++c) {
        expect_slot_filled(font, c, 0);
    }
}

namespace {

// Compares every value of slots [first, last] with want(c, x, y) and reports
// only the first difference: checking millions of values one assertion at a
// time would make the large-font tests slow.
template <typename Expected>
void expect_values(const qkFont& font, int first, int last, Expected want) {
    for (int c = first; c <= last; ++c) {
        for (int x = 0; x < font.width; ++x) {
            // The column pointer is fetched once per column, which keeps the inner loop fast.
            const int* column = font.glyphs[c][x];
            for (int y = 0; y < font.height; ++y) {
                if (column[y] != want(c, x, y)) {
                    // FAIL returns from expect_values, so only the first difference is reported.
                    FAIL() << "glyph " << c << " column " << x << " row " << y << ": got "
                           << column[y] << ", expected " << want(c, x, y);
                }
            }
        }
    }
}

}  // namespace

void expect_pattern(const qkFont& font, int first, int last) {
    expect_values(font, first, last, pattern_value);
}

void expect_slot_filled(const qkFont& font, int c, int value) {
    expect_values(font, c, c, [value](int, int, int) { return value; });
}

void expect_glyph_prefix(const qkFont& font, int c, int valuesFromFile, int rest) {
    expect_values(font, c, c, [&font, valuesFromFile, rest](int glyph, int x, int y) {
        // x * height + y is the position of a value within the glyph in file order. For example,
        // with height 25 and 30 values from the file, column 0 and rows 0 to 4 of column 1 come
        // from the file, and every later value is rest.
        return x * font.height + y < valuesFromFile ? pattern_value(glyph, x, y) : rest;
    });
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process; the old handler is kept so the destructor can restore it.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    // Only the soft limit changes; the hard limit is kept, so the destructor can raise the soft
    // limit back.
    lowered.rlim_cur = bytes;
    // active() reports false when the lower limit could not be set.
    active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
}
