// The tool's own look at a .qkf header, so that a wrong file is refused with a
// reason instead of becoming the reader's blank font.
#include "qkf_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "input_file.h"

namespace qkf {
namespace {

constexpr unsigned char kMagicBytes[4] = {0x9C, 0xFF, 0xFF, 0xFF};
// Ties the byte table above to kQkfMagic, so a change to either fails to compile rather than
// mismatching at run time.
static_assert(kQkfMagic == -100, "the magic bytes above spell -100");

// Assembles four bytes least significant first and reinterprets them as signed 32-bit, so a header
// side can come out negative, which the range check rejects.
std::int32_t little_endian_at(const unsigned char* bytes) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Reads up to `count` bytes at `offset` without the stream's buffer, so a
// reader of a few glyphs reads those bytes and no others; the count read.
std::size_t read_at(const InputFile& file, void* into, std::size_t count, long long offset) {
    std::size_t got = 0;
    const int descriptor = fileno(file.get());
    // Loops because pread may return fewer bytes than asked; EINTR retries, while end of file (0)
    // or any other error stops and returns what was read so far.
    while (got < count) {
        const ssize_t read = pread(descriptor, static_cast<char*>(into) + got, count - got,
                                   static_cast<off_t>(offset + static_cast<long long>(got)));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    return got;
}

bool inspect_qkf(const std::string& path, QkfFacts* facts, std::string* error) {
    InputFile file;
    // The file is closed when `file` leaves scope, whether or not the header passes.
    return file.open(path, error) && inspect_open_qkf(file, path, facts, error);
}

bool inspect_open_qkf(const InputFile& file, const std::string& path, QkfFacts* facts,
                      std::string* error) {
    unsigned char header[kQkfHeaderBytes] = {};
    // A file shorter than the header leaves the rest of the zeroed buffer untouched.
    const std::size_t got = read_at(file, header, sizeof header, 0);
    // Only bytes actually read are compared, so a 2-byte file whose bytes match is reported as cut
    // inside the header rather than as the wrong magic number; an empty file compares nothing and
    // gets the same message.
    const std::size_t magicBytes = got < sizeof kMagicBytes ? got : sizeof kMagicBytes;
    if (std::memcmp(header, kMagicBytes, magicBytes) != 0) {
        *error = quoted(path) + " is not a .qkf font (wrong magic number)";
        return false;
    }
    if (got < sizeof header) {
        *error = quoted(path) + " is cut inside the " + std::to_string(kQkfHeaderBytes) +
                 "-byte header (" + std::to_string(got) + " bytes)";
        return false;
    }
    const std::int32_t width = little_endian_at(header + 4);
    const std::int32_t height = little_endian_at(header + 8);
    // Width is checked first, so when both sides are out of range only the width is named.
    const char* badSide = width < 0 || width > kMaxFontSide ? "width" : nullptr;
    if (badSide == nullptr && (height < 0 || height > kMaxFontSide))
        badSide = "height";
    if (badSide != nullptr) {
        const std::int32_t value = badSide[0] == 'w' ? width : height;
        *error = quoted(path) + " has " + badSide + " " + std::to_string(value) + ", outside 0.." +
                 std::to_string(kMaxFontSide);
        return false;
    }
    facts->width = width;
    facts->height = height;
    facts->transparent = static_cast<std::uint32_t>(little_endian_at(header + 12));
    // Four bytes per pixel in 64-bit arithmetic: a 20 x 25 font gives 2000 bytes per glyph.
    facts->glyphBytes = 4LL * width * height;
    facts->expected = kQkfHeaderBytes + facts->glyphBytes * kStoredGlyphs;
    facts->size = file.size();
    return true;
}

bool check_complete(const QkfFacts& facts, const std::string& path, std::string* error) {
    // Only a short file fails; a file with extra bytes passes.
    if (facts.size < facts.expected) {
        *error =
            quoted(path) + " is short by " + std::to_string(facts.expected - facts.size) + " bytes";
        return false;
    }
    return true;
}

bool load_qkf(const std::string& path, qkFont* font, std::string* error) {
    QkfFacts facts;
    if (!inspect_qkf(path, &facts, error) || !check_complete(facts, path, error))
        return false;
    // The font reader opens the file again by its path, separately from the check above.
    read_font(font, path.c_str());
    // Dimensions that differ from the checked header mean the file was replaced between the check
    // and the read.
    if (font->width != facts.width || font->height != facts.height) {
        *error = "cannot read " + quoted(path) + ": it changed while being read";
        free_font(font);
        return false;
    }
    return true;
}

}  // namespace qkf
