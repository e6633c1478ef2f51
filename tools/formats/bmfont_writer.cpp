// BMFont text output: the PNG sheet as the one page and a .fnt describing each
// glyph's cell in it. Advances follow the printer: a drawing glyph moves the pen
// by its rightmost drawn column. A glyph that draws nothing reuses the previous
// advance in the printer, which the format cannot say, so it gets one fixed
// advance chosen from the font.
#include <algorithm>
#include <string>
#include <vector>

#include "font_formats.h"
#include "text_layout.h"

namespace qkf {
namespace {

std::string quoted_value(const std::string& text) {
    std::string value;
    for (const char c : text)
        value += (c == '"' || c < ' ') ? '_' : c;
    return "\"" + value + "\"";
}

}  // namespace

int blank_glyph_advance(const qkFont& font) {
    std::vector<int> lastInkColumns;
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const GlyphExtent extent = glyph_extent(font, code);
        lastInkColumns.push_back(extent.draws ? extent.advance : -1);
    }
    return blank_glyph_advance(lastInkColumns);
}

int blank_glyph_advance(const std::vector<int>& lastInkColumns) {
    std::vector<int> advances;
    for (const int column : lastInkColumns) {
        if (column >= 0)
            advances.push_back(column);
    }
    if (advances.empty())
        return 0;
    std::sort(advances.begin(), advances.end());
    return advances[(advances.size() - 1) / 2];
}

bool export_bmfont(const qkFont& font, const BmfontOptions& options, BmfontFiles* files,
                   std::string* error) {
    if (!export_png_sheet(font, &files->page, error))
        return false;
    const int blankAdvance =
        options.blankAdvance >= 0 ? options.blankAdvance : blank_glyph_advance(font);
    int lineHeight = 0;
    std::vector<GlyphExtent> extents;
    for (int code = 0; code < kExportedGlyphs; ++code) {
        extents.push_back(glyph_extent(font, code));
        if (extents.back().draws)
            lineHeight = std::max(lineHeight, extents.back().lowestRow);
    }
    std::string& fnt = files->fnt;
    fnt = "info face=" + quoted_value(options.face) + " size=" + std::to_string(font.height) +
          " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 "
          "spacing=0,0\n";
    // The printer moves down by the lowest row drawn so far: with every glyph
    // drawn, that is the lowest drawn row of the whole font.
    fnt += "common lineHeight=" + std::to_string(lineHeight) +
           " base=" + std::to_string(font.height) +
           " scaleW=" + std::to_string(font.width * kSheetColumns) +
           " scaleH=" + std::to_string(font.height * kSheetRows) + " pages=1 packed=0\n";
    fnt += "page id=0 file=" + quoted_value(options.pageFile) + "\n";
    fnt += "chars count=" + std::to_string(kExportedGlyphs) + "\n";
    for (int code = 0; code < kExportedGlyphs; ++code) {
        const GlyphExtent& extent = extents[static_cast<std::size_t>(code)];
        const int advance = extent.draws ? extent.advance : blankAdvance;
        fnt += "char id=" + std::to_string(code) +
               " x=" + std::to_string((code % kSheetColumns) * font.width) +
               " y=" + std::to_string((code / kSheetColumns) * font.height) +
               " width=" + std::to_string(font.width) + " height=" + std::to_string(font.height) +
               " xoffset=0 yoffset=0 xadvance=" + std::to_string(advance) + " page=0 chnl=15\n";
    }
    return true;
}

}  // namespace qkf
