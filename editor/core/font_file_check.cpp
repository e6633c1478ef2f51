// The .qkf header check: the same limits as the font reader, on the first 16 bytes.
#include "font_file_check.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "qkfont.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::int32_t little_endian_field(const unsigned char* bytes) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

bool side_accepted(std::int32_t side) {
    return side >= 0 && side <= kMaxFontSide;
}

// Opens a file for reading without waiting, in case a pipe took the place of the
// regular file that was looked at; null unless it is still a regular file.
std::FILE* open_regular_file(const char* path) {
#ifdef _WIN32
    return std::fopen(path, "rb");
#else
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file =
        fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(descriptor, "rb") : nullptr;
    if (file == nullptr) {
        close(descriptor);
    }
    return file;
#endif
}

}  // namespace

FontFileCheck check_font_header(const unsigned char* bytes, std::size_t count) {
    if (bytes == nullptr || count < static_cast<std::size_t>(kQkfHeaderBytes)) {
        return FontFileCheck::NotAFont;
    }
    const std::int32_t magic = little_endian_field(bytes);
    const std::int32_t width = little_endian_field(bytes + 4);
    const std::int32_t height = little_endian_field(bytes + 8);
    if (magic != kQkfMagic || !side_accepted(width) || !side_accepted(height)) {
        return FontFileCheck::NotAFont;
    }
    return FontFileCheck::Valid;
}

FontFileCheck check_font_file(const char* path) {
    if (path == nullptr) {
        return FontFileCheck::CannotRead;
    }
    // Opening a named pipe waits for a writer, maybe for ever, so the type is
    // looked at first; only a regular file can be a font file.
    std::error_code unknown;
    const std::filesystem::file_status status = std::filesystem::status(path, unknown);
    if (unknown) {
        return FontFileCheck::CannotRead;
    }
    if (std::filesystem::is_directory(status)) {
        return FontFileCheck::CannotRead;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return FontFileCheck::NotAFont;
    }
    std::FILE* file = open_regular_file(path);
    if (file == nullptr) {
        return FontFileCheck::CannotRead;
    }
    unsigned char header[kQkfHeaderBytes];
    const std::size_t count = std::fread(header, 1, sizeof header, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return FontFileCheck::CannotRead;
    }
    return check_font_header(header, count);
}

bool path_exists(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    std::error_code unknown;
    return std::filesystem::exists(std::filesystem::path(path), unknown);
}
