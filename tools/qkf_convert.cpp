// `qkf convert`: draws codes 1 to 126 the way the editor's conversion does (one
// opaque character at the origin of a black square) and keeps the top-left
// width x height pixels of each as a glyph.
#include <font_engine.h>
#include <qkfont.h>
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qkf_commands.h"

namespace qkf {
namespace {

// The editor draws each character on a 200 x 200 square; glyphs may be larger.
constexpr int kMinSquareSide = 200;
constexpr int kFirstDrawnCode = 1;  // code 0 draws nothing and stays black
constexpr int kLastDrawnCode = 126;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

bool names_file(const std::string& font) {
    return font.find('/') != std::string::npos;
}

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
    std::string reason;
    std::unique_ptr<fontengine::Font> engineFont = fontengine::Font::open(spec, &reason);
    if (!engineFont) {
        report_error("cannot open font '" + options.font + "': " + reason);
        return kExitFailure;
    }
    const std::string& used = engineFont->faceName();
    if (!names_file(options.font) && strcasecmp(used.c_str(), options.font.c_str()) != 0) {
        std::fprintf(stderr, "qkf: note: '%s' is not installed; using '%s'\n", options.font.c_str(),
                     used.c_str());
    }

    qkFont font;
    zero(&font);
    init_font(&font, options.width, options.height, 0);
    rasterise_into(*engineFont, options.colour, &font);
    const bool written = write_font(&font, options.output.c_str());
    free_font(&font);
    if (!written) {
        report_error("cannot write '" + options.output + "'");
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
