// The exported icon: the program's own icon resource, when the registry's DefaultIcon
// names this program, scaled to the theme size and written as PNG with libpng.
#include "shell/icon_png.h"

#include <png.h>

#include <cstdlib>

#include "resources/resources.h"
#include "shell/running_program.h"

namespace winapi::shell {
namespace {

// Highest resource number there is (numbers are 16 bits).
constexpr int kMaxResourceId = 0xFFFF;

// libpng write callback: appends each chunk of encoded bytes to the std::string that
// encode_icon_png registers as the io pointer.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// The PNG is built in memory, so there is nothing to flush, but libpng is still given a flush
// callback.
void flush_nothing(png_structp) {}

// Removes only a pair of quotes around the whole text, so "\"a b\"" becomes "a b"; a lone or inner
// quote stays.
std::string strip_quotes(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// Accepts 1 to 7 characters that strtol consumes entirely, so "3" and "-5" pass while "" and "3x"
// fail. The length cap keeps the value well inside long's range.
bool parse_index(const std::string& text, long* index) {
    if (text.empty() || text.size() > 7) {
        return false;
    }
    char* end = nullptr;
    *index = std::strtol(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

// The resource number of the index-th icon group, counted in number order.
int icon_group_at(long index) {
    // Tries every id upward and counts the groups it finds. With groups at ids 5 and 9, index 0
    // gives 5, index 1 gives 9, and index 2 gives 0 (none).
    long seen = 0;
    for (int id = 1; id <= kMaxResourceId; ++id) {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        if (resources::find_data(resources::kTypeIconGroup, id, &data, &size)) {
            if (seen == index) {
                return id;
            }
            ++seen;
        }
    }
    return 0;
}

}  // namespace

bool encode_icon_png(int width, int height, const std::vector<std::uint32_t>& pixels,
                     std::string* pngBytes) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    constexpr int kSide = kExportedIconSide;
    std::vector<png_byte> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Nearest-pixel sampling uses source row y*height/kSide and column x*width/kSide. A
            // 64x64 picture keeps every second pixel, and a 16x16 one repeats each pixel twice.
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * height / kSide) *
                                                   static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(x * width / kSide)];
            png_byte* out =
                &rgba[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
            // Bits 0-7 become red, 8-15 green, 16-23 blue and 24-31 alpha.
            out[0] = static_cast<png_byte>(pixel & 0xFF);
            out[1] = static_cast<png_byte>((pixel >> 8) & 0xFF);
            out[2] = static_cast<png_byte>((pixel >> 16) & 0xFF);
            out[3] = static_cast<png_byte>(pixel >> 24);
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, a null png or a failed info struct.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Row pointers into rgba, which stays alive until the image is written.
    png_bytep rows[kSide];
    for (int y = 0; y < kSide; ++y) {
        rows[y] = &rgba[static_cast<std::size_t>(y) * kSide * 4];
    }
    std::string out;
    // libpng reports errors by longjmp; nothing here needs unwinding.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_png_bytes, flush_nothing);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    // *pngBytes is set only after a complete write, so a failure leaves it untouched.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    *pngBytes = std::move(out);
    return true;
}

IconLookup program_icon(const std::string& defaultIcon, int* width, int* height,
                        std::vector<std::uint32_t>* pixels) {
    // The last comma splits path from index, so commas inside the path survive. With no comma the
    // index is 0, the first group.
    const std::size_t comma = defaultIcon.rfind(',');
    long index = 0;
    std::string path = defaultIcon;
    if (comma != std::string::npos) {
        if (!parse_index(defaultIcon.substr(comma + 1), &index)) {
            return IconLookup::kNone;
        }
        path = defaultIcon.substr(0, comma);
    }
    // A malformed index has already returned kNone, so kOtherProgram means a well-formed value for
    // another file.
    if (!is_running_program(strip_quotes(path))) {
        return IconLookup::kOtherProgram;
    }
    // "-101" names id 101 directly. A larger -index is rejected on the next line, and
    // icon_group_at gives 0 when there are too few groups.
    const int id = index >= 0 ? icon_group_at(index) : static_cast<int>(-index);
    if (id <= 0 || id > kMaxResourceId || !resources::find_icon_pixels(id, width, height, pixels)) {
        return IconLookup::kNone;
    }
    return IconLookup::kFound;
}

}  // namespace winapi::shell
