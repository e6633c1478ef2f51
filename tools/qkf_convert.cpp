// `qkf convert`: draws codes 1 to 126 the way the editor's conversion does (one
// opaque character at the origin of a black square) and keeps the top-left
// width x height pixels of each as a glyph.
#include <font_engine.h>
#include <qkfont.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "output_file.h"
#include "qkf_commands.h"

namespace qkf {
namespace {

// The editor draws each character on a 200 x 200 square; glyphs may be larger.
constexpr int kMinSquareSide = 200;
constexpr int kFirstDrawnCode = 1;  // code 0 draws nothing and stays black
constexpr int kLastDrawnCode = 126;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

void rasterise_into(fontengine::Font& engineFont, std::uint32_t colour, qkFont* font) {
    const int side = std::max(kMinSquareSide, std::max(font->width, font->height));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    fontengine::Canvas canvas;
    canvas.pixels = pixels.data();
    canvas.width = side;
    canvas.height = side;
    canvas.stride = side;
    canvas.clipRight = side;
    canvas.clipBottom = side;
    for (int code = kFirstDrawnCode; code <= kLastDrawnCode; ++code) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        const std::string text(1, static_cast<char>(code));
        fontengine::draw_text(canvas, 0, 0, text, engineFont, colour, 0, true);
        for (int x = 0; x < font->width; ++x) {
            for (int y = 0; y < font->height; ++y) {
                font->glyphs[code][x][y] =
                    static_cast<int>(pixels[static_cast<std::size_t>(y) * side + x]);
            }
        }
    }
}

}  // namespace

int run_convert(const ConvertOptions& options) {
    fontengine::FontSpec spec;
    spec.face = options.font;
    spec.height = -options.emPixels;
    spec.weight = options.bold ? kBoldWeight : kNormalWeight;
    spec.italic = options.italic;
    spec.antialias = options.antialias;
    std::string openError;
    std::unique_ptr<fontengine::Font> engineFont = fontengine::Font::open(spec, &openError);
    if (!engineFont) {
        report_error("cannot open font '" + options.font + "': " + openError);
        return kExitFailure;
    }
    const std::string& used = engineFont->faceName();
    if (!fontengine::names_font_file(options.font) && !fontengine::family_available(options.font)) {
        // A misspelt family must stop a build, not quietly give another face.
        if (!options.allowSubstitute) {
            report_error("font family '" + options.font + "' is not installed; the nearest is '" +
                         used + "' (--allow-substitute uses it)");
            return kExitFailure;
        }
        std::fprintf(stderr, "qkf: note: '%s' is not installed; using '%s'\n", options.font.c_str(),
                     used.c_str());
    }

    qkFont font;
    zero(&font);
    init_font(&font, options.width, options.height, 0);
    rasterise_into(*engineFont, options.colour, &font);
    std::string reason;
    const bool written = write_qkf(&font, options.output, &reason);
    free_font(&font);
    if (!written) {
        report_error(reason);
        return kExitFailure;
    }
    std::printf("face: %s\n", used.c_str());
    std::printf("wrote '%s': %d x %d, em %d px, %s, colour %02X%02X%02X\n", options.output.c_str(),
                options.width, options.height, options.emPixels,
                options.antialias ? "antialiased" : "1-bit", options.colour & 0xFFu,
                (options.colour >> 8) & 0xFFu, (options.colour >> 16) & 0xFFu);
    return kExitSuccess;
}

}  // namespace qkf
