// Feeds arbitrary bytes to read_font as a file and checks the record against an
// independent reading of the same bytes: empty never, blank for anything that
// is not a usable header, otherwise every value from the file or transparent.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qkfont.h"

namespace {

// Size of the font expected when the header is not usable; such a font must also hold only zeros
// and have transparent 0.
constexpr int kBlankWidth = 20;
constexpr int kBlankHeight = 25;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_read_font: %s\n", what);
    std::abort();
}

// Assembles four bytes least significant first and reads them as signed, so bytes FF FF FF FF give
// -1 and negative sides reach the range check below.
std::int32_t le32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

// One scratch file per process, rewritten for every input and removed at exit.
const std::string& scratch_path() {
    static const std::string path =
        "/tmp/fuzz_read_font." + std::to_string(static_cast<long>(getpid())) + ".qkf";
    // The static initialiser registers the removal only on the first call; the handler calls
    // scratch_path again and gets the path already built.
    static const bool removedAtExit = std::atexit([] { unlink(scratch_path().c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

void write_input(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(scratch_path().c_str(), "wb");
    if (file == nullptr) {
        fail("cannot create the scratch file");
    }
    // With no bytes nothing is written, but opening with "wb" still leaves an empty file, so an
    // empty input is read as a zero-length font file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        fail("cannot write the scratch file");
    }
    if (std::fclose(file) != 0) {
        fail("cannot close the scratch file");
    }
}

void check_allocated(const qkFont& font, int width, int height, int transparent) {
    if (font.width != width || font.height != height) {
        fail("wrong size");
    }
    if (font.transparent != transparent) {
        fail("wrong transparent colour");
    }
    for (int c = 0; c < kGlyphSlots; ++c) {
        if (font.glyphs[c] == nullptr) {
            fail("missing slot");
        }
        for (int x = 0; x < width; ++x) {
            if (font.glyphs[c][x] == nullptr) {
                fail("missing column");
            }
        }
    }
}

void check_values(const qkFont& font, const std::uint8_t* data, std::size_t size) {
    // Glyph values follow the header at four bytes each, in the order slot, column, row.
    std::size_t offset = kQkfHeaderBytes;
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int x = 0; x < font.width; ++x) {
            for (int y = 0; y < font.height; ++y, offset += 4) {
                // A value the file does not hold in full must read as transparent; with size equal
                // to the header plus 6, the first value comes from the file and every later one is
                // transparent.
                const int expected = offset + 4 <= size ? le32(data + offset) : font.transparent;
                if (font.glyphs[c][x][y] != expected) {
                    fail("wrong glyph value");
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write_input(data, size);
    qkFont font;
    zero(&font);
    // Start from a held font so that replacing it is exercised too.
    init_font(&font, 3, 2, 1);
    read_font(&font, scratch_path().c_str());

    // Usable means at least a full header, the magic value, and width and height each from 0 to
    // kMaxFontSide; the transparent colour at offset 12 may be any value, and zero sides pass.
    const bool headerUsable = size >= static_cast<std::size_t>(kQkfHeaderBytes) &&
                               le32(data) == kQkfMagic && le32(data + 4) >= 0 &&
                               le32(data + 4) <= kMaxFontSide && le32(data + 8) >= 0 &&
                               le32(data + 8) <= kMaxFontSide;
    if (headerUsable) {
        check_allocated(font, le32(data + 4), le32(data + 8), le32(data + 12));
        check_values(font, data, size);
    } else {
        check_allocated(font, kBlankWidth, kBlankHeight, 0);
        for (int c = 0; c < kGlyphSlots; ++c) {
            for (int x = 0; x < kBlankWidth; ++x) {
                for (int y = 0; y < kBlankHeight; ++y) {
                    if (font.glyphs[c][x][y] != 0) {
                        fail("blank font not blank");
                    }
                }
            }
        }
    }
    // Each path, refused or read, leaves a font that must be released.
    free_font(&font);
    return 0;
}
