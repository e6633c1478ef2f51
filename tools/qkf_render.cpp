// `qkf render`: text drawn with a .qkf font by the text printer's rules into a
// PNG, for previews and documentation made in a build.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/font_formats.h"
#include "formats/text_layout.h"
#include "input_file.h"
#include "output_file.h"
#include "qkf_commands.h"
#include "text_glyphs.h"

namespace qkf {

namespace {

// The text from the command line, a file or standard input; false with the
// reason in *error.
bool read_text(const RenderOptions& options, std::string* text, std::string* error) {
    // An empty textFile takes the text from the command line, "-" takes it from standard input,
    // and any other value is a path read whole.
    if (options.textFile.empty()) {
        *text = options.text;
        return true;
    }
    if (options.textFile != "-") {
        return read_whole_file(options.textFile, text, error);
    }
    text->clear();
    char block[4096];
    std::size_t got = 0;
    // fread returns 0 both at end of input and on a read error, so ferror below tells the two
    // apart; an error returns false even after some text was appended.
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) {
        text->append(block, got);
    }
    if (std::ferror(stdin)) {
        *error = "cannot read the text from standard input";
        return false;
    }
    return true;
}

void warn_of_missing_glyphs(const qkFont& font, const std::string& text) {
    const std::vector<std::string> missing = characters_without_glyph(font, text);
    if (missing.empty()) {
        return;
    }
    std::string list;
    for (const std::string& character : missing) {
        // Quotes each character and puts commas between them: missing "a" and "b" give 'a', 'b'.
        list += (list.empty() ? "'" : ", '") + character + "'";
    }
    // Only a warning: rendering still goes ahead.
    report_error("warning: the font has no glyph for " + list);
}

}  // namespace

int run_render(const RenderOptions& options) {
    std::string error;
    std::string text;
    if (!read_text(options, &text, &error)) {
        report_error(error);
        return kExitFailure;
    }
    TextGlyphs glyphs;
    // glyphs owns the storage that glyphs.font() points into, so it must stay alive until
    // render_text returns.
    if (!glyphs.load(options.font, text, &error)) {
        report_error(error);
        return kExitFailure;
    }
    warn_of_missing_glyphs(glyphs.font(), text);
    // Starts from the default layout, so only the letter gap and space width come from the
    // options.
    qkfLayout layout = qkf_default_layout();
    layout.letterGap = options.letterGap;
    layout.spaceWidth = options.spaceWidth;
    RgbaImage image;
    const bool rendered = render_text(glyphs.font(), text, options.background, options.opaque,
                                      &image, &error, &layout);
    std::string png;
    // encode_png runs only when rendering succeeded, and either failure gets the same "cannot
    // render" prefix.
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
