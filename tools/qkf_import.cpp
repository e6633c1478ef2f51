// `qkf import`: a BDF font or a PNG sheet made into a .qkf font; a malformed
// input is named with its line or byte and nothing is written.
#include <cstdio>
#include <string>

#include "formats/font_formats.h"
#include "input_file.h"
#include "output_file.h"
#include "qkf_commands.h"

namespace qkf {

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
    bool read = false;
    if (options.format == FontFormat::kBdf) {
        BdfImportOptions bdf;
        bdf.colour = options.colour;
        read = import_bdf(bytes, bdf, &font, &formatError);
    } else {
        read = import_png_sheet(bytes, &font, &formatError);
    }
    if (!read) {
        const std::string where = formatError.where.empty() ? "" : " " + formatError.where;
        report_error(quoted(options.input) + where + ": " + formatError.message);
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
