// The PSF reader (and zlib under it, for .psf.gz) on arbitrary bytes. An
// accepted font, exported as PSF (plain and compressed) and read again, must
// give the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "font_formats.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qkf::PsfImportOptions options;
    options.colour = 0x00ABCDEF;
    qkFont font;
    zero(&font);
    qkf::FormatError error;
    qkf::ImportSummary summary;
    if (!qkf::import_psf(bytes, options, &font, &error, &summary)) {
        fuzzcheck::check_refused(font, error);
        return 0;
    }
    fuzzcheck::check_complete(font);
    if (font.width == 0 || font.height == 0)
        fuzzcheck::fail("a font without pixels was accepted");
    if (summary.kept < 0 || summary.kept > qkf::kExportedGlyphs)
        fuzzcheck::fail("the summary does not add up");
    for (const bool gzip : {false, true}) {
        std::string psf;
        std::string reason;
        if (!qkf::export_psf(font, gzip, &psf, &reason))
            fuzzcheck::fail("an imported font cannot be exported");
        qkFont again;
        zero(&again);
        if (!qkf::import_psf(psf, options, &again, &error))
            fuzzcheck::fail("an exported font is refused");
        fuzzcheck::check_same_pixels(font, again);
        free_font(&again);
    }
    free_font(&font);
    return 0;
}
