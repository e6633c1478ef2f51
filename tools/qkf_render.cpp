// `qkf render`: text drawn with a .qkf font by the text printer's rules into a
// PNG, for previews and documentation made in a build.
#include <cstdio>
#include <string>

#include "formats/font_formats.h"
#include "output_file.h"
#include "qkf_commands.h"
#include "text_glyphs.h"

namespace qkf {

int run_render(const RenderOptions& options) {
    std::string error;
    TextGlyphs glyphs;
    if (!glyphs.load(options.font, options.text, &error)) {
        report_error(error);
        return kExitFailure;
    }
    RgbaImage image;
    const bool rendered = render_text(glyphs.font(), options.text, options.background,
                                      options.opaque, &image, &error);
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
