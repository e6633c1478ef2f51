// Shared helpers of the font-core tests: a scratch folder per test, raw file
// bytes, hand-built .qkf images and checks of the record's two states.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qkfont.h"
#include "scratch_folder.h"

using Bytes = std::vector<unsigned char>;

// A record that is empty on creation and released on destruction.
struct OwnedFont {
    OwnedFont() { zero(&font); }
    ~OwnedFont() { free_font(&font); }
    OwnedFont(const OwnedFont&) = delete;
    OwnedFont& operator=(const OwnedFont&) = delete;
    qkFont font;
};

// Gives every test a fresh folder of its own, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string path_of(const std::string& name) const { return (folder_ / name).string(); }
    // Names in the folder, to catch leftover temporary files.
    std::vector<std::string> folder_entries() const;

    std::optional<testsupport::ScratchFolder> scratch_;
    std::filesystem::path folder_;
};

// The save tests' material: a 20 x 25 font of pattern values to save, and an older
// file's bytes for the save to replace (or, when it fails, to leave alone).
class SaveTest : public ScratchFolderTest {
  protected:
    void SetUp() override;
    // Writes the older file under `name` in the folder and gives its path.
    std::string place_old_file(const std::string& name);
    // Checks that the file at `path` holds the saved font.
    void expect_written(const std::string& path) const;

    OwnedFont font_;
    Bytes old_contents_;
};

Bytes read_bytes(const std::string& path);
void write_bytes(const std::string& path, const Bytes& bytes);

void append_le32(Bytes* bytes, std::int64_t value);
std::int32_t le32_at(const Bytes& bytes, std::size_t offset);
// The 16-byte header of a .qkf file.
Bytes qkf_header(std::int64_t magic, std::int64_t width, std::int64_t height,
                 std::int64_t transparent);

// A value for every pixel that differs between glyphs, columns and rows and
// uses all 32 bits, negative values included.
int pattern_value(int c, int x, int y);
// A file holding `glyphs` glyphs of pattern values after the header.
Bytes pattern_file(int width, int height, int transparent, int glyphs);
// Fills an allocated font with pattern values.
void fill_pattern(qkFont* font);

void expect_empty(const qkFont& font);
// Checks the allocated state: 128 slots, each with all its columns.
void expect_allocated(const qkFont& font, int width, int height);
void expect_blank(const qkFont& font);
// Checks every value of slots [first, last] against pattern_value.
void expect_pattern(const qkFont& font, int first, int last);
void expect_slot_filled(const qkFont& font, int c, int value);
// Checks glyph c: its first `values_from_file` values (in file order) are
// pattern values, the others `rest`.
void expect_glyph_prefix(const qkFont& font, int c, int valuesFromFile, int rest);

// Lets writes beyond `bytes` fail with EFBIG for as long as it lives, the way a
// full disk fails a save part way through.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

  private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
    bool active_ = false;
};
