// A font holding only the glyphs a text draws, read straight from their places
// in a .qkf file: `qkf render` of a few words reads a few glyphs, not 32 MB.
#pragma once

#include <qkfont.h>

#include <memory>
#include <string>
#include <vector>

namespace qkf {

// A qkFont view whose every slot is present: the text's codes hold their glyphs
// from the file, every other slot (and slot 127 when the file has no 128th
// glyph, as read_font does) one shared glyph of the transparent value. The
// storage is its own, so it is released with the object, never by free_font.
class TextGlyphs {
  public:
    TextGlyphs() { zero(&font_); }
    TextGlyphs(const TextGlyphs&) = delete;
    TextGlyphs& operator=(const TextGlyphs&) = delete;

    const qkFont& font() const { return font_; }

    // Opens `path` once and reads its header and the glyphs of the codes in
    // `text` (codes 128-255 have none), with the checks load_qkf makes. False
    // with the one-line reason.
    bool load(const std::string& path, const std::string& text, std::string* error);

  private:
    qkFont font_;
    std::vector<int> values_;
    std::vector<int*> columns_;
};

}  // namespace qkf
