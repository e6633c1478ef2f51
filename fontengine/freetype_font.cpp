// FreeType-backed Font: sizes follow LOGFONT rules (negative height = em, positive
// height = cell), metrics follow the OS/2 table as Windows reads it, and missing
// bold or italic faces are synthesised so a style request never silently drops.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "font_engine.h"
#include "font_matcher_internal.h"

namespace fontengine {
namespace {

// Largest em or cell size in pixels; LOGFONT allows any int, memory does not.
constexpr long long kMaxPixelSize = 1000;
// Em size for a spec that leaves the height to the engine.
constexpr long long kDefaultEmPixels = 16;
// Largest glyph bitmap accepted from FreeType, in pixels.
constexpr long long kMaxGlyphPixels = 1LL << 24;
// Coverage at and above which a 1-bit font's pixel is lit (bitmap strikes only).
constexpr int kMonoThreshold = 128;
// FreeType's synthetic bold widens every glyph by about this fraction of the em.
constexpr long long kEmboldenDivisor = 24;
// Design sizes used when a face carries no line metrics, per mille of the em.
constexpr long long kFallbackLineThickness = 50;
// Per mille of the em, the underline centre sits 0.1 em below the baseline and the strikeout top
// 0.26 em above it; a 1000-unit em gives -100 and 260 units.
constexpr long long kFallbackUnderlinePosition = -100;
constexpr long long kFallbackStrikeoutPosition = 260;

// Rounds to nearest with halves away from zero after making the denominator positive: round_div(7,
// 2) is 4, round_div(-7, 2) is -4 and round_div(5, -2) is -3.
long long round_div(long long numerator, long long denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (numerator >= 0)
        return (numerator + denominator / 2) / denominator;
    return -((-numerator + denominator / 2) / denominator);
}

// Rounds up for a positive denominator: ceil_div(65, 64) is 2, and ceil_div(-65, 64) is -1 because
// the negative case relies on division truncating toward zero.
long long ceil_div(long long numerator, long long denominator) {
    if (numerator <= 0)
        return -((-numerator) / denominator);
    return (numerator + denominator - 1) / denominator;
}

// Keeps every pixel size in 1 to kMaxPixelSize, so 0 becomes 1 and 5000 becomes 1000.
long long clamp_size(long long pixels) {
    return std::clamp<long long>(pixels, 1, kMaxPixelSize);
}

// The face's vertical design metrics in font units, as Windows uses them.
struct DesignMetrics {
    long long unitsPerEm = 0;
    long long ascender = 0;
    long long descender = 0;  // positive below the baseline
    long long averageWidth = 0;
    long long underlinePosition = 0;  // centre of the bar, negative below the baseline
    long long underlineThickness = 0;
    long long strikeoutPosition = 0;  // top of the bar above the baseline
    long long strikeoutThickness = 0;
};

// The face's OS/2 table, or nullptr when it has none (a version of 0xFFFF marks
// the table FreeType makes up for a face without one).
const TT_OS2* os2_table(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->version != 0xFFFF ? os2 : nullptr;
}

// Prefers the OS/2 Windows ascent and descent when their sum is positive, then FreeType's ascender
// and descender, then a 4:5 split of the em.
DesignMetrics scalable_metrics(FT_Face face) {
    DesignMetrics design;
    design.unitsPerEm = face->units_per_EM;
    const TT_OS2* os2 = os2_table(face);
    const bool hasOs2 = os2 != nullptr;
    if (hasOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
        design.ascender = os2->usWinAscent;
        design.descender = os2->usWinDescent;
    } else {
        design.ascender = face->ascender;
        design.descender = -static_cast<long long>(face->descender);
    }
    if (design.ascender + design.descender <= 0) {
        // For a 1000-unit em this gives ascender 800 and descender 200, so the design cell is
        // never empty and later divisions by it never see zero.
        design.ascender = design.unitsPerEm * 4 / 5;
        design.descender = design.unitsPerEm - design.ascender;
    }
    // Fallback constants are per mille, so permille * k / 1000 scales them to the em: a 2048-unit
    // em gives a 102-unit line thickness.
    const long long permille = design.unitsPerEm;
    // Without an OS/2 width the average character is taken as half an em.
    design.averageWidth = hasOs2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : permille / 2;
    design.underlineThickness = face->underline_thickness > 0
                                    ? face->underline_thickness
                                    : permille * kFallbackLineThickness / 1000;
    design.underlinePosition = face->underline_position != 0
                                   ? face->underline_position
                                   : permille * kFallbackUnderlinePosition / 1000;
    // Strikeout falls back to the underline thickness, so both bars match when the face gives only
    // one.
    design.strikeoutThickness =
        hasOs2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : design.underlineThickness;
    design.strikeoutPosition = hasOs2 && os2->yStrikeoutPosition > 0
                                   ? os2->yStrikeoutPosition
                                   : permille * kFallbackStrikeoutPosition / 1000;
    return design;
}

// The face's CharacterRange; a face that maps nothing gives 0 to 0.
CharacterRange character_range(FT_Face face) {
    if (const TT_OS2* os2 = os2_table(face))
        return CharacterRange{os2->usFirstCharIndex, os2->usLastCharIndex, true};
    CharacterRange range;
    FT_UInt index = 0;
    FT_ULong code = FT_Get_First_Char(face, &index);
    range.first = static_cast<std::uint32_t>(code);
    // FT_Get_Next_Char signals the end with index 0; an empty charmap never enters the loop, so
    // last keeps its default.
    while (index != 0) {
        range.last = static_cast<std::uint32_t>(code);
        code = FT_Get_Next_Char(face, code, &index);
    }
    return range;
}

// A horizontal bar in pixel rows: top counts down from the cell top and rows is its height.
struct LineRows {
    int top = 0;
    int rows = 0;
};

// Owns its own FT_Library and FT_Face and releases both on destruction; setUp computes every
// metric once, and glyph renders on demand into a cache.
class FreeTypeFont final : public Font {
  public:
    FreeTypeFont(FT_Library library, FT_Face face) : library_(library), face_(face) {}
    ~FreeTypeFont() override {
        // The face is released before the library that created it.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    // Must succeed before any getter or glyph is used; when it fails, Font::open discards the
    // font.
    bool setUp(const FontSpec& spec, const MatchedFont& match, std::string* error);

    const std::string& faceName() const override { return faceName_; }
    int ascent() const override { return ascent_; }
    int descent() const override { return descent_; }
    int cellHeight() const override { return ascent_ + descent_; }
    int averageWidth() const override { return averageWidth_; }
    int boundingBoxWidth() const override { return boundingBoxWidth_; }
    CharacterRange characterRange() const override { return characters_; }
    const Glyph& glyph(std::uint32_t codepoint) override;

  private:
    bool setScalableSize(const FontSpec& spec, std::string* error);
    bool setBitmapSize(const FontSpec& spec, std::string* error);
    LineRows lineRows(long long topDesign, long long thicknessDesign) const;
    bool loadGlyph(FT_UInt index);
    Glyph render(std::uint32_t codepoint);
    void copyCoverage(const FT_Bitmap& bitmap, Glyph* glyph);

    FT_Library library_;
    FT_Face face_;
    std::string faceName_;
    int ascent_ = 0;
    int descent_ = 0;
    int averageWidth_ = 0;
    int boundingBoxWidth_ = 0;
    CharacterRange characters_;
    // Vertical em in pixels and design units per em; lineRows scales design values by their ratio.
    long long emY_ = 0;
    long long unitsPerEm_ = 0;
    FT_Int32 loadFlags_ = FT_LOAD_DEFAULT;
    FT_Render_Mode renderMode_ = FT_RENDER_MODE_MONO;
    bool antialias_ = false;
    bool embolden_ = false;
    bool oblique_ = false;
    LineRows underline_;
    LineRows strikeOut_;
    bool underlineOn_ = false;
    bool strikeOutOn_ = false;
    // Node-based map: references to cached glyphs stay valid when later glyphs are inserted, and
    // this class never removes entries.
    std::unordered_map<std::uint32_t, Glyph> cache_;
};

bool FreeTypeFont::setUp(const FontSpec& spec, const MatchedFont& match, std::string* error) {
    // The face name comes from fontconfig's reported family, then the file's own family name, then
    // the path.
    faceName_ = match.family;
    if (faceName_.empty() && face_->family_name != nullptr)
        faceName_ = face_->family_name;
    if (faceName_.empty())
        faceName_ = match.path;

    bool boldAvailable = match.boldAvailable;
    bool italicAvailable = match.italicAvailable;
    // fontconfig reported nothing for a file opened by path, so the face's own style flags decide
    // which styles exist.
    if (match.fromPath) {
        boldAvailable = (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        italicAvailable = (face_->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    }
    // Synthesis only fills gaps: a weight of 600 or more emboldens only a face that is not already
    // bold, and italic slants only a face without its own italic.
    embolden_ = effective_weight(spec) >= kBoldWeight && !boldAvailable;
    oblique_ = spec.italic && !italicAvailable;
    antialias_ = spec.antialias;
    // The hinting target follows the render mode, so monochrome glyphs are hinted for 1-bit
    // output.
    loadFlags_ = antialias_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    renderMode_ = antialias_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    underlineOn_ = spec.underline;
    strikeOutOn_ = spec.strikeOut;
    characters_ = character_range(face_);
    // Outline faces scale to any size; bitmap-only faces pick their nearest fixed strike.
    return FT_IS_SCALABLE(face_) ? setScalableSize(spec, error) : setBitmapSize(spec, error);
}

bool FreeTypeFont::setScalableSize(const FontSpec& spec, std::string* error) {
    const DesignMetrics design = scalable_metrics(face_);
    if (design.unitsPerEm <= 0) {
        *error = "the font has no usable units per em";
        return false;
    }
    const long long cellDesign = design.ascender + design.descender;
    long long cell = 0;
    // A negative height is the em itself, a positive one is the whole cell converted to an em
    // through the design cell, and zero uses the default em.
    if (spec.height < 0) {
        emY_ = clamp_size(-static_cast<long long>(spec.height));
    } else if (spec.height > 0) {
        cell = clamp_size(spec.height);
        // Example: cell 20, unitsPerEm 2048 and cellDesign 2288 give emY round(20 * 2048 / 2288) =
        // round(17.9) = 18.
        emY_ = clamp_size(round_div(cell * design.unitsPerEm, cellDesign));
    } else {
        emY_ = kDefaultEmPixels;
    }
    long long emX = emY_;
    // A width is an average character width in pixels turned into a horizontal em: width 8,
    // unitsPerEm 2048 and an average of 1000 units give round(16.4) = 16.
    if (spec.width > 0) {
        emX =
            clamp_size(round_div(clamp_size(spec.width) * design.unitsPerEm, design.averageWidth));
    }
    if (FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(emX), static_cast<FT_UInt>(emY_)) != 0) {
        *error = "the font cannot be scaled to " + std::to_string(emY_) + " pixels";
        return false;
    }
    unitsPerEm_ = design.unitsPerEm;
    if (cell > 0) {
        // A positive height is the cell itself; splitting it keeps the sum exact.
        ascent_ = static_cast<int>(round_div(cell * design.ascender, cellDesign));
        descent_ = static_cast<int>(cell - ascent_);
    } else {
        // An em height scales the OS/2 Windows ascent and descent, each rounded to
        // the nearest pixel on its own, as the platform's text metrics are.
        ascent_ = static_cast<int>(round_div(design.ascender * emY_, design.unitsPerEm));
        descent_ = static_cast<int>(round_div(design.descender * emY_, design.unitsPerEm));
        if (ascent_ + descent_ <= 0)
            ascent_ = 1;  // a tiny em still gets a one-row cell to draw in
    }
    // A requested width is reported as given; otherwise the design average is scaled by the
    // horizontal em.
    averageWidth_ = spec.width > 0
                        ? static_cast<int>(clamp_size(spec.width))
                        : static_cast<int>(round_div(design.averageWidth * emX, design.unitsPerEm));
    // The underline position is the bar's centre, so half the thickness is added to get its top.
    underline_ = lineRows(design.underlinePosition + design.underlineThickness / 2,
                          design.underlineThickness);
    // The bar never starts above the baseline row, and one that would overflow the cell is pulled
    // back up, though never above the baseline.
    if (underline_.top < ascent_)
        underline_.top = ascent_;
    if (underline_.top + underline_.rows > cellHeight()) {
        underline_.top = std::max(ascent_, cellHeight() - underline_.rows);
    }
    // strikeoutPosition is already the bar's top, so no half-thickness shift is needed.
    strikeOut_ = lineRows(design.strikeoutPosition, design.strikeoutThickness);
    // Width of the face's bounding box in design units, scaled by the horizontal em on the next
    // line.
    const long long boxWidth = static_cast<long long>(face_->bbox.xMax) - face_->bbox.xMin;
    long long boxPixels = round_div(boxWidth * emX, design.unitsPerEm);
    if (embolden_)
        boxPixels += round_div(emY_, kEmboldenDivisor);  // every glyph grows by as much
    // Clamped to 1 to 4000 pixels so a degenerate or huge box still fits an int.
    boundingBoxWidth_ = static_cast<int>(std::clamp<long long>(boxPixels, 1, kMaxPixelSize * 4));
    return true;
}

// The sign of the height is ignored for strikes: its absolute value, or the default em for zero,
// is compared with each strike's height.
bool FreeTypeFont::setBitmapSize(const FontSpec& spec, std::string* error) {
    if (face_->num_fixed_sizes <= 0 || face_->available_sizes == nullptr) {
        *error = "the font has neither outlines nor bitmap sizes";
        return false;
    }
    long long wanted =
        spec.height == 0 ? kDefaultEmPixels : std::llabs(static_cast<long long>(spec.height));
    int best = 0;
    long long bestDistance = -1;
    for (int i = 0; i < face_->num_fixed_sizes; ++i) {
        const long long distance = std::llabs(face_->available_sizes[i].height - wanted);
        // Strict less-than keeps the first of equally close strikes, so wanting 13 from strikes 12
        // and 14 picks whichever is listed first.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (FT_Select_Size(face_, best) != 0) {
        *error = "the font's bitmap size cannot be selected";
        return false;
    }
    // Strike metrics are 26.6 fixed point, so values are divided by 64 and ascent and descent are
    // rounded up to whole rows.
    const FT_Size_Metrics& metrics = face_->size->metrics;
    emY_ = std::max<long long>(1, metrics.y_ppem);
    unitsPerEm_ = emY_ * 64;  // design units of a strike are 26.6 pixels
    ascent_ = static_cast<int>(ceil_div(metrics.ascender, 64));
    descent_ = static_cast<int>(ceil_div(-static_cast<long long>(metrics.descender), 64));
    // Half the largest advance stands in for the average width.
    averageWidth_ = static_cast<int>(std::max<long long>(1, metrics.max_advance / 64 / 2));
    boundingBoxWidth_ = static_cast<int>(std::max<long long>(1, ceil_div(metrics.max_advance, 64)));
    // The underline sits one row under the baseline when the cell has room: ascent 12 and descent
    // 3 put it at row 13.
    underline_ = LineRows{std::min(ascent_ + 1, std::max(ascent_, cellHeight() - 1)), 1};
    // Strikeout is one row a third of the way from the baseline to the cell top: ascent 12 puts it
    // at row 8.
    strikeOut_ = LineRows{ascent_ - ascent_ / 3, 1};
    return true;
}

// A top of -75 units at emY 20 and a 1000-unit em is 1.5 pixels below the baseline, rounded away
// from zero to 2, giving row ascent + 2; thickness is at least one row.
LineRows FreeTypeFont::lineRows(long long topDesign, long long thicknessDesign) const {
    LineRows line;
    line.top = ascent_ - static_cast<int>(round_div(topDesign * emY_, unitsPerEm_));
    line.rows =
        static_cast<int>(std::max<long long>(1, round_div(thicknessDesign * emY_, unitsPerEm_)));
    return line;
}

// Applies the synthetic slant and bold to the loaded slot and then renders outlines; strike glyphs
// already arrive as bitmaps, so they skip FT_Render_Glyph.
bool FreeTypeFont::loadGlyph(FT_UInt index) {
    if (FT_Load_Glyph(face_, index, loadFlags_) != 0)
        return false;
    FT_GlyphSlot slot = face_->glyph;
    if (oblique_)
        FT_GlyphSlot_Oblique(slot);
    if (embolden_)
        FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, renderMode_) != 0) {
        return false;
    }
    return true;
}

// Converts any FreeType pixel mode to 8 bits per pixel and rescales it to 0 to 255 coverage; a
// glyph with no pixels or more than kMaxGlyphPixels keeps an empty bitmap.
void FreeTypeFont::copyCoverage(const FT_Bitmap& source, Glyph* glyph) {
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const long long pixels = static_cast<long long>(source.width) * source.rows;
    if (pixels > 0 && pixels <= kMaxGlyphPixels &&
        FT_Bitmap_Convert(library_, &source, &converted, 1) == 0) {
        // At least 2 levels keeps the divisor non-zero; a 1-bit source converts to 0 and 1 with 2
        // grays, so a lit pixel gives 1 * 255 / 1 = 255.
        const int levels = std::max(2, static_cast<int>(converted.num_grays));
        glyph->width = static_cast<int>(converted.width);
        glyph->height = static_cast<int>(converted.rows);
        glyph->coverage.assign(static_cast<std::size_t>(pixels), 0);
        for (int y = 0; y < glyph->height; ++y) {
            const unsigned char* row =
                converted.buffer + static_cast<std::ptrdiff_t>(y) * converted.pitch;
            for (int x = 0; x < glyph->width; ++x) {
                int value = row[x] * 255 / (levels - 1);
                // Without antialiasing each pixel becomes fully on or off, so strikes with gray
                // levels also draw as 1-bit.
                if (!antialias_)
                    value = value >= kMonoThreshold ? 255 : 0;
                glyph->coverage[static_cast<std::size_t>(y) * glyph->width + x] =
                    static_cast<std::uint8_t>(std::min(value, 255));
            }
        }
    }
    // Runs whether or not conversion happened, because FT_Bitmap_Init left an empty bitmap to
    // release.
    FT_Bitmap_Done(library_, &converted);
}

// Grows the glyph's bitmap to hold a full-advance bar and paints the bar in.
void add_line(Glyph* glyph, const LineRows& line) {
    // A glyph with no advance, including one that failed to load, gets no bar.
    if (glyph->advance <= 0 || line.rows <= 0)
        return;
    // The new box joins the glyph bitmap with a bar spanning 0 to advance: left 1, width 6,
    // advance 8, top 3 and height 10 with a bar at row 14 give left 0, width 8, top 3 and height
    // 12.
    const int left = std::min(glyph->left, 0);
    const int right = std::max(glyph->left + glyph->width, glyph->advance);
    // A glyph with no pixels, such as a space, contributes no rows, so the box is just the bar.
    const int top = glyph->width > 0 ? std::min(glyph->top, line.top) : line.top;
    const int bottom = glyph->width > 0 ? std::max(glyph->top + glyph->height, line.top + line.rows)
                                        : line.top + line.rows;
    const int width = right - left;
    const int height = bottom - top;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    // Old coverage is copied to its offset inside the larger box before the bar is painted over
    // it.
    for (int y = 0; y < glyph->height; ++y) {
        for (int x = 0; x < glyph->width; ++x) {
            coverage[static_cast<std::size_t>(glyph->top - top + y) * width +
                     (glyph->left - left + x)] =
                glyph->coverage[static_cast<std::size_t>(y) * glyph->width + x];
        }
    }
    for (int y = line.top; y < line.top + line.rows; ++y) {
        for (int x = 0; x < glyph->advance; ++x) {
            coverage[static_cast<std::size_t>(y - top) * width + (x - left)] = 255;
        }
    }
    glyph->left = left;
    glyph->top = top;
    glyph->width = width;
    glyph->height = height;
    glyph->coverage = std::move(coverage);
}

// Unmapped codepoints get index 0; a mapped glyph that fails to load falls back to glyph 0, and if
// that also fails the glyph stays empty with zero advance.
Glyph FreeTypeFont::render(std::uint32_t codepoint) {
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(face_, codepoint);
    bool loaded = loadGlyph(index);
    if (!loaded && index != 0)
        loaded = loadGlyph(0);  // the face's missing-glyph box
    if (loaded) {
        const FT_GlyphSlot slot = face_->glyph;
        glyph.left = slot->bitmap_left;
        // bitmap_top counts up from the baseline, so the top in cell rows is ascent minus it:
        // ascent 16 and bitmap_top 12 give row 4.
        glyph.top = ascent_ - slot->bitmap_top;
        // The advance is in 26.6 fixed point; it is rounded to pixels and clamped to -1000 to
        // 4000.
        glyph.advance = static_cast<int>(std::clamp<long long>(round_div(slot->advance.x, 64),
                                                               -kMaxPixelSize, kMaxPixelSize * 4));
        copyCoverage(slot->bitmap, &glyph);
    }
    // The bars go on after the glyph bitmap is in place, underline before strikeout, each widening
    // the box as needed.
    if (underlineOn_)
        add_line(&glyph, underline_);
    if (strikeOutOn_)
        add_line(&glyph, strikeOut_);
    return glyph;
}

// Renders each codepoint once; later calls return the cached glyph by reference.
const Glyph& FreeTypeFont::glyph(std::uint32_t codepoint) {
    auto found = cache_.find(codepoint);
    if (found != cache_.end())
        return found->second;
    return cache_.emplace(codepoint, render(codepoint)).first->second;
}

}  // namespace

// Finds the file, opens it in a fresh FreeType library and sets it up; any failure returns nullptr
// with a reason in *error when error is non-null.
std::unique_ptr<Font> Font::open(const FontSpec& spec, std::string* error) {
    std::string ignored;
    // A null error pointer sends messages to a local string, so the steps below can always write a
    // reason.
    std::string& reason = error != nullptr ? *error : ignored;
    MatchedFont match;
    if (!match_font(spec, &match, &reason))
        return nullptr;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        reason = "FreeType cannot be initialised";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, match.path.c_str(), match.faceIndex, &face) != 0) {
        // No FreeTypeFont owns the library yet, so it is released here.
        FT_Done_FreeType(library);
        reason = "\"" + match.path + "\" is not a font file FreeType can read";
        return nullptr;
    }
    // From here the font owns the face and library; if setUp fails, returning nullptr destroys the
    // font and releases both.
    auto font = std::make_unique<FreeTypeFont>(library, face);
    if (!font->setUp(spec, match, &reason))
        return nullptr;
    return font;
}

}  // namespace fontengine
