// `qkf convert`: draws codes 1 to 126 the way the editor's conversion does (one
// opaque character at the origin of a black square) and keeps the top-left
// width x height pixels of each as a glyph. Glyphs that draw outside the cell
// are named; --fit picks the largest em size at which none does.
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

// Draws the glyphs into *font and returns the codes that drew outside the cell.
std::vector<int> rasterise_into(fontengine::Font& engineFont, std::uint32_t colour, qkFont* font) {
    const int side = std::max(kMinSquareSide, std::max(font->width, font->height));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    fontengine::Canvas canvas;
    canvas.pixels = pixels.data();
    canvas.width = side;
    canvas.height = side;
    canvas.stride = side;
    canvas.clipRight = side;
    canvas.clipBottom = side;
    std::vector<int> clipped;
    for (int code = kFirstDrawnCode; code <= kLastDrawnCode; ++code) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        const std::string text(1, static_cast<char>(code));
        fontengine::draw_text(canvas, 0, 0, text, engineFont, colour, 0, true);
        bool outside = false;
        for (int y = 0; y < side && !outside; ++y) {
            const std::uint32_t* row = &pixels[static_cast<std::size_t>(y) * side];
            const int from = y < font->height ? font->width : 0;
            for (int x = from; x < side && !outside; ++x)
                outside = row[x] != 0;
        }
        if (outside)
            clipped.push_back(code);
        for (int x = 0; x < font->width; ++x) {
            for (int y = 0; y < font->height; ++y) {
                font->glyphs[code][x][y] =
                    static_cast<int>(pixels[static_cast<std::size_t>(y) * side + x]);
            }
        }
    }
    return clipped;
}

fontengine::FontSpec spec_of(const ConvertOptions& options, int emPixels) {
    fontengine::FontSpec spec;
    spec.face = options.font;
    spec.height = -emPixels;
    spec.weight = options.bold ? kBoldWeight : kNormalWeight;
    spec.italic = options.italic;
    spec.antialias = options.antialias;
    return spec;
}

// Whether the font at this em size draws every glyph inside the cell.
bool fits_at(const ConvertOptions& options, int emPixels) {
    std::string ignored;
    std::unique_ptr<fontengine::Font> engineFont =
        fontengine::Font::open(spec_of(options, emPixels), &ignored);
    if (!engineFont)
        return false;
    qkFont font;
    zero(&font);
    init_font(&font, options.width, options.height, 0);
    const bool fits = rasterise_into(*engineFont, options.colour, &font).empty();
    free_font(&font);
    return fits;
}

// The largest em size from 1 to the limit at which nothing is clipped, by
// halving (a larger size never clips less); 0 when even 1 pixel clips.
int fitting_em_pixels(const ConvertOptions& options) {
    int low = 0;  // fits (0 stands for "none")
    int high = kMaxEmPixels + 1;  // clips
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (fits_at(options, middle))
            low = middle;
        else
            high = middle;
    }
    return low;
}

std::string clipped_list(const std::vector<int>& codes) {
    std::string text;
    for (const int code : codes) {
        text += text.empty() ? "" : ", ";
        text += std::to_string(code);
        if (code > ' ' && code < 127)
            text += std::string(" '") + static_cast<char>(code) + "'";
    }
    return text;
}

}  // namespace

int run_convert(const ConvertOptions& given) {
    ConvertOptions options = given;
    std::string openError;
    std::unique_ptr<fontengine::Font> engineFont =
        fontengine::Font::open(spec_of(options, options.emPixels), &openError);
    if (!engineFont) {
        report_error("cannot open font '" + options.font + "': " + openError);
        return kExitFailure;
    }
    // A copy: --fit opens the font again at the size it finds.
    const std::string used = engineFont->faceName();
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

    if (options.fit) {
        options.emPixels = fitting_em_pixels(options);
        if (options.emPixels == 0) {
            report_error("no em size fits a " + std::to_string(options.width) + " x " +
                         std::to_string(options.height) + " cell without clipping a glyph");
            return kExitFailure;
        }
        engineFont = fontengine::Font::open(spec_of(options, options.emPixels), &openError);
        if (!engineFont) {
            report_error("cannot open font '" + options.font + "': " + openError);
            return kExitFailure;
        }
    }
    qkFont font;
    zero(&font);
    init_font(&font, options.width, options.height, 0);
    const std::vector<int> clipped = rasterise_into(*engineFont, options.colour, &font);
    if (!clipped.empty()) {
        std::fprintf(stderr,
                     "qkf: note: %zu glyphs do not fit the %d x %d cell and are clipped: codes "
                     "%s (--fit chooses the largest size at which none is)\n",
                     clipped.size(), options.width, options.height, clipped_list(clipped).c_str());
    }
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
