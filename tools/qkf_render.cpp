// `qkf render`: text drawn with a .qkf font by the text printer's rules into a
// PNG, for previews and documentation made in a build.
#include <cstdio>
#include <string>

#include "formats/font_formats.h"
#include "output_file.h"
#include "qkf_commands.h"

namespace qkf {

int run_render(const RenderOptions& options) {
    qkFont font;
    zero(&font);
    if (!load_input_font(options.font, &font)) {
        return kExitFailure;
    }
    std::string error;
    RgbaImage image;
    const bool rendered =
        render_text(font, options.text, options.background, options.opaque, &image, &error);
    free_font(&font);
    std::string png;
    if (!rendered || !encode_png(image, {}, &png, &error)) {
        report_error("cannot render: " + error);
        return kExitFailure;
    }
    if (!write_outputs({{options.output, png}}, &error)) {
        report_error(error);
        return kExitFailure;
    }
    std::printf("wrote '%s': %d x %d\n", options.output.c_str(), image.width, image.height);
    return kExitSuccess;
}

}  // namespace qkf
