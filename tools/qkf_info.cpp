// `qkf info`: reads a .qkf header itself (the font reader reports nothing) and
// says how the file's length compares with what the header promises.
#include <qkfont.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "input_file.h"
#include "qkf_commands.h"

namespace qkf {
namespace {

constexpr unsigned char kMagicBytes[4] = {0x9C, 0xFF, 0xFF, 0xFF};

std::int32_t little_endian_at(const unsigned char* bytes) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

std::string completeness(long long size, long long expected, long long glyphBytes) {
    if (size == expected)
        return "complete";
    if (size < expected)
        return "short by " + std::to_string(expected - size) + " bytes";
    const long long extra = size - expected;
    std::string text = std::to_string(extra) + " extra bytes";
    if (glyphBytes > 0 && extra == glyphBytes)
        return text + " (a 128th glyph)";
    if (glyphBytes > 0 && extra > glyphBytes) {
        return text + " (a 128th glyph and " + std::to_string(extra - glyphBytes) + " more)";
    }
    return text;
}

}  // namespace

int run_info(const InfoOptions& options) {
    const std::string& path = options.file;
    InputFile file;
    std::string error;
    if (!file.open(path, &error)) {
        report_error(error);
        return kExitFailure;
    }
    unsigned char header[kQkfHeaderBytes] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file.get());

    const std::size_t magicBytes = got < sizeof kMagicBytes ? got : sizeof kMagicBytes;
    if (std::memcmp(header, kMagicBytes, magicBytes) != 0) {
        report_error(quoted(path) + " is not a .qkf font (wrong magic number)");
        return kExitFailure;
    }
    if (got < sizeof header) {
        report_error(quoted(path) + " is cut inside the " + std::to_string(kQkfHeaderBytes) +
                     "-byte header (" + std::to_string(got) + " bytes)");
        return kExitFailure;
    }
    static_assert(kQkfMagic == -100, "the magic bytes above spell -100");
    const std::int32_t width = little_endian_at(header + 4);
    const std::int32_t height = little_endian_at(header + 8);
    const std::uint32_t transparent = static_cast<std::uint32_t>(little_endian_at(header + 12));
    const char* badSide = width < 0 || width > kMaxFontSide ? "width" : nullptr;
    if (badSide == nullptr && (height < 0 || height > kMaxFontSide))
        badSide = "height";
    if (badSide != nullptr) {
        const std::int32_t value = badSide[0] == 'w' ? width : height;
        report_error(quoted(path) + " has " + badSide + " " + std::to_string(value) +
                     ", outside 0.." + std::to_string(kMaxFontSide));
        return kExitFailure;
    }
    const long long glyphBytes = 4LL * width * height;
    const long long expected = kQkfHeaderBytes + glyphBytes * kStoredGlyphs;
    const long long size = file.size();
    std::printf("width: %d\nheight: %d\ntransparent: 0x%08X\n", width, height, transparent);
    std::printf("file size: %lld bytes (a complete file has %lld)\n", size, expected);
    std::printf("status: %s\n", completeness(size, expected, glyphBytes).c_str());
    // The reader still takes a short file (the missing values get no data), but
    // a build pipeline must be able to refuse it.
    if (size < expected && !options.allowShort) {
        std::fflush(stdout);
        report_error(quoted(path) + " is short by " + std::to_string(expected - size) +
                     " bytes (--allow-short accepts it)");
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace qkf
