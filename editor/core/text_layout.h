// Where the text printer puts each glyph of a text, without drawing it: a glyph's
// left edge moves on by the column of the last ink pixel drawn so far in the text,
// and a newline moves down by the lowest ink row drawn so far. The editor's preview
// uses it to show a sample text exactly as programs using the font print it.
#pragma once

#include <string>
#include <vector>

#include "qkfont.h"

struct GlyphPlacement {
    int code;
    int x;  // the glyph's top-left corner, from the text's
    int y;
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs;  // glyphs with ink only: the others draw nothing
    int width = 0;                       // right and bottom edge of all ink
    int height = 0;
};

TextLayout layout_text(const qkFont& font, const std::string& text);
