// The BDF reader on arbitrary text. An accepted font, exported as BDF and read
// again, must come back with the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "font_formats.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qkf::BdfImportOptions options;
    // A colour that no clear pixel can equal, so set and clear pixels are told apart below.
    options.colour = 0x00ABCDEF;
    qkFont font;
    zero(&font);
    qkf::FormatError error;
    if (!qkf::import_bdf(text, options, &font, &error)) {
        fuzzcheck::check_refused(font, error);
        return 0;
    }
    fuzzcheck::check_complete(font);
    if (font.transparent != 0)
        fuzzcheck::fail("transparent is not 0");
    // Every slot, not only the exported ones, may hold only 0 or the chosen colour.
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int x = 0; x < font.width; ++x) {
            for (int y = 0; y < font.height; ++y) {
                const int value = font.glyphs[c][x][y];
                if (value != 0 && value != static_cast<int>(options.colour))
                    fuzzcheck::fail("a pixel is neither set nor clear");
            }
        }
    }
    // An accepted font with a zero side has no pixels to compare, so it skips the round trip.
    if (font.width > 0 && font.height > 0) {
        qkFont again;
        zero(&again);
        // Exported with default options and read back with the same colour, so set pixels must
        // match value for value; only the exported glyphs are compared.
        if (!qkf::import_bdf(qkf::export_bdf(font, {}), options, &again, &error))
            fuzzcheck::fail("an exported font is refused");
        fuzzcheck::check_same_pixels(font, again);
        free_font(&again);
    }
    free_font(&font);
    return 0;
}
