// The PNG sheet reader (and libpng under it) on arbitrary bytes. An accepted
// sheet, exported and read again, must give the same font.
#include <cstddef>
#include <cstdint>
#include <string>

#include "font_formats.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string png(reinterpret_cast<const char*>(data), size);
    qkFont font;
    zero(&font);
    qkf::FormatError error;
    if (!qkf::import_png_sheet(png, &font, &error)) {
        fuzzcheck::check_refused(font, error);
        return 0;
    }
    fuzzcheck::check_complete(font);
    if (font.width == 0 || font.height == 0)
        fuzzcheck::fail("a sheet without pixels was accepted");
    std::string sheet;
    std::string reason;
    if (!qkf::export_png_sheet(font, &sheet, &reason))
        fuzzcheck::fail("an imported sheet cannot be exported");
    qkFont again;
    zero(&again);
    if (!qkf::import_png_sheet(sheet, &again, &error))
        fuzzcheck::fail("an exported sheet is refused");
    if (again.transparent != font.transparent)
        fuzzcheck::fail("the round trip changed transparent");
    fuzzcheck::check_same_pixels(font, again);
    free_font(&again);
    free_font(&font);
    return 0;
}
