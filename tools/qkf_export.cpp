// `qkf export`: a .qkf font written as BDF, a PNG sheet, BMFont (.fnt and its
// PNG page), a C header, PSF or a Windows font (.fnt, .fon); nothing is
// written unless the whole export succeeds.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/font_formats.h"
#include "input_file.h"
#include "output_file.h"
#include "qkf_commands.h"
#include "qkf_file.h"

namespace qkf {
namespace {

// Only '/' counts as a separator, so "out/fonts/a.fnt" gives "a.fnt", a path without a slash comes
// back whole, and a path ending in '/' gives an empty name.
std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drops only the last extension of the file name: "a.b.fnt" becomes "a.b", while a name whose only
// dot is its first character keeps it, so ".fnt" stays ".fnt". run_export uses it as the default
// font name.
std::string stem_of(const std::string& path) {
    const std::string name = file_name_of(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The page beside a .fnt: the same name with ".png" for its extension.
std::string page_path_of(const std::string& fntPath) {
    // Works on the file name rather than the whole path, so a dot in a directory, as in
    // "v1.2/font", is never taken for the extension.
    const std::string name = file_name_of(fntPath);
    const std::size_t dot = name.find_last_of('.');
    // Without an extension, or for a name like ".fnt", ".png" is appended, giving "font.png" or
    // ".fnt.png".
    if (dot == std::string::npos || dot == 0)
        return fntPath + ".png";
    // Cuts the extension's length (name.size() - dot) off the full path: for "dir/a.fnt" the name
    // is "a.fnt" and dot is 1, so 4 characters go and "dir/a.png" results. An output already
    // ending in ".png" gives back the same path, which make_outputs refuses.
    return fntPath.substr(0, fntPath.size() - (name.size() - dot)) + ".png";
}

// The font's 32-bit pixel values are left out of the header only with --bits-only; range, section
// and source name are passed through unchanged.
CHeaderOptions c_header_options(const ExportOptions& options, const std::string& name) {
    CHeaderOptions header;
    header.name = name;
    header.pixels = !options.bitsOnly;
    // Any one of --bits, --bits-only or an explicit --layout turns the bit tables on.
    const bool bits = options.bits || options.bitsOnly || options.layout != BitLayout::kNone;
    // Bits without a layout fall back to rows: --bits alone gives kRows, --layout columns gives
    // the columns layout, and neither option gives kNone.
    header.bits = !bits                                  ? BitLayout::kNone
                  : options.layout == BitLayout::kNone ? BitLayout::kRows
                                                         : options.layout;
    header.first = options.first;
    header.last = options.last;
    header.section = options.section;
    // Only the input's file name, not its directory, is written into the header.
    header.source = file_name_of(options.font);
    return header;
}

// A C header runs to many times the font's size for the largest fonts, so it
// goes to its file as it is made; false with the one-line reason.
bool write_c_header(const qkFont& font, const ExportOptions& options, const std::string& name,
                    std::string* error) {
    // The target path is not replaced until finish() commits, so a failure part-way leaves
    // whatever file was there before.
    OutputInParts output(options.output);
    // A failed part is recorded inside the sink (later parts are then skipped) and comes out of
    // finish() below, with the path in the message.
    export_c_header(font, c_header_options(options, name), &output);
    return output.finish(error);
}

// The outputs of one export, or false with the one-line reason.
bool make_outputs(const qkFont& font, const ExportOptions& options, const std::string& name,
                  std::vector<OutputBytes>* outputs, std::string* error) {
    switch (options.format) {
        case FontFormat::kBdf: {
            // A zero width or height is refused here, before export_bdf runs.
            if (font.width == 0 || font.height == 0) {
                *error = "a font of " + std::to_string(font.width) + " x " +
                         std::to_string(font.height) + " pixels cannot be a BDF font";
                return false;
            }
            BdfExportOptions bdf;
            bdf.ascent = options.ascent;
            bdf.name = name;
            bdf.cellAdvance = options.cellAdvance;
            // export_bdf hands back its bytes directly, so past the size check this format cannot
            // fail until the write.
            outputs->push_back({options.output, export_bdf(font, bdf)});
            return true;
        }
        case FontFormat::kPng: {
            std::string png;
            if (!export_png_sheet(font, &png, error))
                return false;
            outputs->push_back({options.output, std::move(png)});
            return true;
        }
        case FontFormat::kBmfont: {
            const std::string pagePath = page_path_of(options.output);
            // With "sheet.png" and --format bmfont the page would have the .fnt's own path and
            // overwrite it, so the export stops here.
            if (pagePath == options.output) {
                *error = "its PNG page would be " + quoted(pagePath) +
                         " itself; give the .fnt another extension";
                return false;
            }
            BmfontOptions bmfont;
            bmfont.face = name;
            // The .fnt names its page by file name alone; page_path_of puts the page in the .fnt's
            // own directory, where that name resolves.
            bmfont.pageFile = file_name_of(pagePath);
            bmfont.blankAdvance = options.blankAdvance;
            BmfontFiles files;
            if (!export_bmfont(font, bmfont, &files, error))
                return false;
            // Both files go into one write_outputs batch, so either both replace their targets or
            // neither does.
            outputs->push_back({options.output, std::move(files.fnt)});
            outputs->push_back({pagePath, std::move(files.page)});
            return true;
        }
        case FontFormat::kCHeader:
            // run_export sends C headers to write_c_header and never calls this for them; were it
            // called, it would end in "no output format".
            break;  // written as it is made, see run_export
        case FontFormat::kPsf: {
            const std::string file = file_name_of(options.output);
            // Compression follows the output name: "font.psf.gz" is gzipped, while "font.psf" and
            // a name that is just ".gz" (size 3) are not.
            const bool gzip = file.size() > 3 && file.compare(file.size() - 3, 3, ".gz") == 0;
            std::string psf;
            if (!export_psf(font, gzip, &psf, error))
                return false;
            outputs->push_back({options.output, std::move(psf)});
            return true;
        }
        case FontFormat::kWinFnt:
        case FontFormat::kFon: {
            WinFntExportOptions windows;
            windows.face = name;
            windows.ascent = options.ascent;
            std::string bytes;
            // The two Windows formats take the same options; only the export function differs.
            const bool made = options.format == FontFormat::kFon
                                  ? export_fon(font, windows, &bytes, error)
                                  : export_winfnt(font, windows, &bytes, error);
            if (!made)
                return false;
            outputs->push_back({options.output, std::move(bytes)});
            return true;
        }
        case FontFormat::kUnknown:
            break;
    }
    *error = "no output format";
    return false;
}

}  // namespace

int run_export(const ExportOptions& options) {
    qkFont font;
    zero(&font);
    if (!load_input_font(options.font, &font)) {
        return kExitFailure;
    }
    // An ascent equal to the height is allowed; a larger one is an option error, so the exit code
    // is the usage code, not the failure code.
    if (options.ascent > font.height) {
        report_error("option '--ascent' is " + std::to_string(options.ascent) +
                     ", more than the font's height " + std::to_string(font.height));
        free_font(&font);
        return kExitUsage;
    }
    // Without --name the output's stem is used: "-o build/term.bdf" names the font "term".
    const std::string name = options.name.empty() ? stem_of(options.output) : options.name;
    std::vector<OutputBytes> outputs;
    std::string error;
    // The sizes are kept because the font is freed before the summary lines are printed.
    const int width = font.width;
    const int height = font.height;
    if (options.format == FontFormat::kCHeader) {
        const bool written = write_c_header(font, options, name, &error);
        free_font(&font);
        if (!written) {
            report_error(error);
            return kExitFailure;
        }
        // An empty entry so the summary loop prints one line for the header; its bytes are already
        // on disk.
        outputs.push_back({options.output, std::string()});
    } else {
        // The font can be freed right after this, because each output holds its own bytes as a
        // string.
        const bool made = make_outputs(font, options, name, &outputs, &error);
        free_font(&font);
        if (!made) {
            report_error("cannot export " + quoted(options.font) + " as " +
                         format_name(options.format) + ": " + error);
            return kExitFailure;
        }
        // Reached only when every output was made; they are then written as one batch.
        if (!write_outputs(outputs, &error)) {
            report_error(error);
            return kExitFailure;
        }
    }
    for (const OutputBytes& output : outputs) {
        // The C header counts its range, FIRST-LAST inclusive (the default 0-126 gives 127); every
        // other format reports kExportedGlyphs.
        const int glyphs = options.format == FontFormat::kCHeader ? options.last - options.first + 1
                                                                   : kExportedGlyphs;
        std::printf("wrote '%s': %s, %d x %d, %d glyphs\n", output.first.c_str(),
                    format_name(options.format), width, height, glyphs);
    }
    return kExitSuccess;
}

}  // namespace qkf
