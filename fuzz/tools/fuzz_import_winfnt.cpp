// The Windows font readers on arbitrary bytes: a .fon library when the bytes
// start as one ("MZ"), else a .fnt resource. An accepted font, exported as
// .fnt and as .fon and read again, must give the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "font_formats.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qkf::WinFntImportOptions options;
    options.colour = 0x00ABCDEF;
    qkFont font;
    zero(&font);
    qkf::FormatError error;
    const bool library = size >= 2 && data[0] == 'M' && data[1] == 'Z';
    const bool read = library ? qkf::import_fon(bytes, options, &font, &error)
                              : qkf::import_winfnt(bytes, options, &font, &error);
    if (!read) {
        fuzzcheck::check_refused(font, error);
        return 0;
    }
    fuzzcheck::check_complete(font);
    if (font.width == 0 || font.height == 0) {
        free_font(&font);  // a font of empty characters: nothing to write back
        return 0;
    }
    for (const bool asLibrary : {false, true}) {
        std::string out;
        std::string reason;
        const bool made = asLibrary ? qkf::export_fon(font, {}, &out, &reason)
                                    : qkf::export_winfnt(font, {}, &out, &reason);
        if (!made)
            fuzzcheck::fail("an imported font cannot be exported");
        qkFont again;
        zero(&again);
        const bool back = asLibrary ? qkf::import_fon(out, options, &again, &error)
                                    : qkf::import_winfnt(out, options, &again, &error);
        if (!back)
            fuzzcheck::fail("an exported font is refused");
        fuzzcheck::check_same_pixels(font, again);
        free_font(&again);
    }
    free_font(&font);
    return 0;
}
