// `qkf import`: a BDF, PSF or Windows (.fnt, .fon) font or a PNG sheet made
// into a .qkf font; a malformed input is named with its line or byte and
// nothing is written. How many glyphs were read and kept is said on stderr,
// and a font with no glyph at all for codes 0-126 is refused unless asked for.
#include <cstdio>
#include <string>

#include "formats/font_formats.h"
#include "input_file.h"
#include "output_file.h"
#include "qkf_commands.h"

namespace qkf {
namespace {

bool read_input(const std::string& bytes, const ImportOptions& options, qkFont* font,
                FormatError* error, ImportSummary* summary) {
    switch (options.format) {
        case FontFormat::kBdf: {
            BdfImportOptions bdf;
            bdf.colour = options.colour;
            return import_bdf(bytes, bdf, font, error, summary);
        }
        case FontFormat::kPsf: {
            PsfImportOptions psf;
            psf.colour = options.colour;
            return import_psf(bytes, psf, font, error, summary);
        }
        case FontFormat::kWinFnt:
        case FontFormat::kFon: {
            WinFntImportOptions windows;
            windows.colour = options.colour;
            windows.index = options.fontIndex;
            return options.format == FontFormat::kFon
                       ? import_fon(bytes, windows, font, error, summary)
                       : import_winfnt(bytes, windows, font, error, summary);
        }
        default: {
            PngImportOptions png;
            png.keyGiven = options.keyGiven;
            png.key = options.key;
            png.threshold = options.threshold;
            png.inkGiven = options.inkGiven;
            png.ink = options.ink;
            png.invert = options.invert;
            // A sheet has a cell for every code.
            summary->read = kExportedGlyphs;
            summary->kept = kExportedGlyphs;
            return import_png_sheet(bytes, font, error, png);
        }
    }
}

}  // namespace

int run_import(const ImportOptions& options) {
    std::string bytes;
    std::string error;
    if (!read_whole_file(options.input, &bytes, &error)) {
        report_error(error);
        return kExitFailure;
    }
    qkFont font;
    zero(&font);
    FormatError formatError;
    ImportSummary summary;
    if (!read_input(bytes, options, &font, &formatError, &summary)) {
        const std::string where = formatError.where.empty() ? "" : " " + formatError.where;
        report_error(quoted(options.input) + where + ": " + formatError.message);
        free_font(&font);
        return kExitFailure;
    }
    if (options.format != FontFormat::kPng) {
        std::fprintf(stderr, "qkf: %s: %d glyphs read, %d kept (codes 0-126), %d dropped\n",
                     quoted(options.input).c_str(), summary.read, summary.kept,
                     summary.read - summary.kept);
    }
    if (summary.fonts > 1) {
        std::fprintf(stderr, "qkf: %s holds %d fonts; font %d was imported (--index N takes "
                     "another)\n", quoted(options.input).c_str(), summary.fonts, options.fontIndex);
    }
    if (summary.kept == 0 && !options.allowEmpty) {
        report_error(quoted(options.input) +
                     " has no glyph for codes 0 to 126, so the font would be blank "
                     "(--allow-empty writes it)");
        free_font(&font);
        return kExitFailure;
    }
    const bool written = write_qkf(&font, options.output, &error);
    const int width = font.width;
    const int height = font.height;
    const auto transparent = static_cast<unsigned>(font.transparent);
    free_font(&font);
    if (!written) {
        report_error(error);
        return kExitFailure;
    }
    std::printf("wrote '%s': %d x %d, transparent 0x%08X, from %s\n", options.output.c_str(), width,
                height, transparent, format_name(options.format));
    return kExitSuccess;
}

}  // namespace qkf
