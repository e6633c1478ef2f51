// The SDL2 renderer path: the ink boxes of a font's glyphs packed in one texture,
// each pixel opaque where the glyph value differs from the font's transparent
// value and fully transparent elsewhere. A text becomes one copy per drawing
// glyph, trimmed to its ink, which the renderer sends to the device as one
// batch; blending opaque and fully transparent pixels draws exactly what the
// surface printer draws, and the pen is the same one.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "glyph_walk_internal.h"
#include "print_buffer_internal.h"
#include "qkfont_sdl2.h"
#include "text_pen_internal.h"

namespace {

constexpr int kAtlasColumns = 16;  // the atlas is as wide as 16 glyph cells
constexpr Uint32 kOpaque = 0xFF000000u;

// Where a glyph's ink lies in its cell (columns firstColumn..ink.lastColumn,
// rows firstRow..ink.lowestRow) and where that box lies in the atlas.
struct GlyphBox {
    bool hasGlyph = false;
    qkf_internal::GlyphInk ink;
    int firstColumn = 0;
    int firstRow = 0;
    int atlasX = 0;
    int atlasY = 0;

    bool draws() const { return ink.lastColumn >= 0; }
    int width() const { return ink.lastColumn + 1 - firstColumn; }
    int height() const { return ink.lowestRow + 1 - firstRow; }
};

// The font keeps red in the low byte and blue in the third; the texture wants
// them the other way round.
Uint32 opaque_argb(int value) {
    const Uint32 bgr = static_cast<Uint32>(value);
    return kOpaque | (bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu);
}

// Splits a glyph position, column * height + row, into its column and row by a
// multiplication: with positions below 2^16 and heights up to 250 the rounded-up
// reciprocal is exact, as the error it adds stays below one step of height.
class PositionSplitter {
  public:
    explicit PositionSplitter(int height)
        : height_(height),
          reciprocal_(((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(height) - 1) /
                      static_cast<std::uint64_t>(height)) {}
    int column(int position) const {
        return static_cast<int>((static_cast<std::uint64_t>(position) * reciprocal_) >> 32);
    }
    int row(int position, int column) const { return position - column * height_; }

  private:
    int height_;
    std::uint64_t reciprocal_;
};

// Which values of every glyph are ink, one bit a value in the glyph's order,
// column * height + row. The font is scanned once, sixteen values a step, into
// this map: the boxes come from it, and the atlas is filled from it once they
// are packed. It is 1/32 of the font's size, small enough to come from the
// heap's free lists; a list of positions as large as the font would be fresh
// memory at every creation, and touching it cost more than the scan.
class InkMap {
  public:
    bool make(const qkFont& font) {
        glyphValues_ = font.width * font.height;
        wordsPerGlyph_ = (glyphValues_ + 63) / 64 + 1;  // one spare word for extract()
        words_.reset(new (std::nothrow) std::uint64_t[static_cast<std::size_t>(wordsPerGlyph_) *
                                                      kGlyphSlots]);
        if (words_ == nullptr) {
            return false;
        }
        std::unique_ptr<int[]> gathered;  // a glyph whose columns lie apart, put together
        for (int code = 0; code < kGlyphSlots; ++code) {
            if (font.glyphs[code] == nullptr) {
                continue;
            }
            const int* values = font.glyphs[code][0];
            if (!glyph_walk::columns_back_to_back(font.glyphs[code], font.width, font.height)) {
                if (gathered == nullptr) {
                    gathered.reset(new (std::nothrow) int[static_cast<std::size_t>(glyphValues_)]);
                    if (gathered == nullptr) {
                        return false;
                    }
                }
                for (int column = 0; column < font.width; ++column) {
                    std::memcpy(gathered.get() + column * font.height, font.glyphs[code][column],
                                static_cast<std::size_t>(font.height) * sizeof(int));
                }
                values = gathered.get();
            }
            map_glyph(code, values, font.transparent);
        }
        return true;
    }

    // The `count` (at most 64) bits of a glyph from position `start` on.
    std::uint64_t extract(int code, int start, int count) const {
        const std::uint64_t* words = glyph_words(code) + start / 64;
        const int shift = start % 64;
        std::uint64_t bits = words[0] >> shift;
        if (shift != 0) {
            bits |= words[1] << (64 - shift);
        }
        return count == 64 ? bits : bits & ((std::uint64_t{1} << count) - 1u);
    }

    // Writes the positions of a glyph's ink, in order, and gives how many;
    // `out` needs room for width * height + 64 entries. Eight positions are
    // written for every eight bits whatever their ink and the cursor moves by the
    // count, so no jump depends on single pixels.
    int positions(int code, std::uint16_t* out) const {
        const std::uint64_t* words = glyph_words(code);
        std::uint16_t* cursor = out;
        for (int word = 0; word * 64 < glyphValues_; ++word) {
            std::uint64_t bits = words[word];
            for (int base = word * 64; bits != 0; bits >>= 8, base += 8) {
                const unsigned byte = static_cast<unsigned>(bits & 0xFFu);
                write_eight(ink_scan::kBitPositions.positions[byte], base, cursor);
                cursor += ink_scan::kBitPositions.counts[byte];
            }
        }
        return static_cast<int>(cursor - out);
    }

  private:
    // Eight byte-sized offsets, each added to base, as eight positions.
    static void write_eight(std::uint64_t offsets, int base, std::uint16_t* out) {
#if QKF_INK_SCAN_SSE2
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&offsets));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_add_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()),
                                       _mm_set1_epi16(static_cast<short>(base))));
#else
        for (int k = 0; k < 8; ++k) {
            out[k] = static_cast<std::uint16_t>(base + static_cast<int>(offsets >> (8 * k) & 0xFFu));
        }
#endif
    }

    const std::uint64_t* glyph_words(int code) const {
        return words_.get() + static_cast<std::ptrdiff_t>(code) * wordsPerGlyph_;
    }

    void map_glyph(int code, const int* values, int transparent) {
        std::uint64_t* words = words_.get() + static_cast<std::ptrdiff_t>(code) * wordsPerGlyph_;
        std::memset(words, 0, static_cast<std::size_t>(wordsPerGlyph_) * sizeof(std::uint64_t));
        for (int at = 0; at < glyphValues_; at += ink_scan::kStep) {
            const std::uint64_t mask =
                ink_scan::ink_mask_of_first(values + at, glyphValues_ - at, transparent);
            words[at / 64] |= mask << (at % 64);
        }
    }

    int glyphValues_ = 0;
    int wordsPerGlyph_ = 0;
    std::unique_ptr<std::uint64_t[]> words_;
};

int highest_bit64(std::uint64_t bits) {
    int highest = 0;
    while (bits >>= 1) {
        ++highest;
    }
    return highest;
}

GlyphBox glyph_box(const qkFont& font, const InkMap& ink, int code) {
    GlyphBox box;
    box.hasGlyph = true;
    box.firstColumn = font.width;
    box.firstRow = font.height;
    // The rows that hold ink in any column, 64 rows a word.
    std::uint64_t rows[(kMaxFontSide + 63) / 64] = {};
    const int rowWords = (font.height + 63) / 64;
    for (int column = 0; column < font.width; ++column) {
        bool inked = false;
        for (int word = 0; word < rowWords; ++word) {
            const int count = std::min(64, font.height - 64 * word);
            const std::uint64_t bits = ink.extract(code, column * font.height + 64 * word, count);
            rows[word] |= bits;
            inked = inked || bits != 0;
        }
        if (inked) {
            box.firstColumn = std::min(box.firstColumn, column);
            box.ink.lastColumn = column;
        }
    }
    if (!box.draws()) {
        return box;
    }
    for (int word = 0; word < rowWords; ++word) {
        if (rows[word] != 0) {
            box.firstRow = std::min(box.firstRow, 64 * word + ink_scan::lowest_bit64(rows[word]));
            box.ink.lowestRow = 64 * word + highest_bit64(rows[word]);
        }
    }
    return box;
}

// Places the drawing glyphs' ink boxes in rows, left to right, so the texture
// holds ink and little else; gives the texture's height.
int pack_boxes(GlyphBox* boxes, int atlasWidth) {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int code = 0; code < kGlyphSlots; ++code) {
        GlyphBox& box = boxes[code];
        if (!box.draws()) {
            continue;
        }
        if (x + box.width() > atlasWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        box.atlasX = x;
        box.atlasY = y;
        x += box.width();
        rowHeight = std::max(rowHeight, box.height());
    }
    return std::max(y + rowHeight, 1);
}

// Writes the glyphs' ink into a cleared texture; `positions` has room for one
// glyph's.
void fill_atlas(const qkFont& font, const GlyphBox* boxes, const InkMap& ink, std::uint16_t* positions,
                Uint8* pixels, int pitch) {
    const PositionSplitter split(font.height);
    for (int code = 0; code < kGlyphSlots; ++code) {
        const GlyphBox& box = boxes[code];
        if (!box.draws()) {
            continue;
        }
        int* const* glyph = font.glyphs[code];
        Uint8* const origin = pixels +
                              static_cast<std::ptrdiff_t>(box.atlasY - box.firstRow) * pitch +
                              static_cast<std::ptrdiff_t>(box.atlasX - box.firstColumn) * 4;
        const int count = ink.positions(code, positions);
        for (int k = 0; k < count; ++k) {
            const int column = split.column(positions[k]);
            const int row = split.row(positions[k], column);
            reinterpret_cast<Uint32*>(origin + static_cast<std::ptrdiff_t>(row) * pitch)[column] =
                opaque_argb(glyph[column][row]);
        }
    }
}

}  // namespace

struct qkfAtlas {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_Color colour{255, 255, 255, 255};
    GlyphBox boxes[kGlyphSlots];
    // One text's glyph copies; kept between calls so that drawing allocates
    // nothing once the longest text has been seen.
    std::vector<SDL_Rect> sources;
    std::vector<SDL_Rect> targets;

    void add_copy(const GlyphBox& box, int penX, int penY) {
        sources.push_back(SDL_Rect{box.atlasX, box.atlasY, box.width(), box.height()});
        targets.push_back(
            SDL_Rect{penX + box.firstColumn, penY + box.firstRow, box.width(), box.height()});
    }
};

qkfAtlas* qkf_atlas_create(SDL_Renderer* renderer, const qkFont* font) {
    if (renderer == nullptr || font == nullptr) {
        SDL_SetError("qkf_atlas_create: no renderer or no font");
        return nullptr;
    }
    qkfAtlas* atlas = new (std::nothrow) qkfAtlas;
    if (atlas == nullptr) {
        SDL_OutOfMemory();
        return nullptr;
    }
    atlas->renderer = renderer;
    const bool drawable = font->width > 0 && font->height > 0;
    if (drawable && (font->width > kMaxFontSide || font->height > kMaxFontSide)) {
        delete atlas;
        SDL_SetError("qkf_atlas_create: the font is larger than %d pixels a side", kMaxFontSide);
        return nullptr;
    }
    InkMap ink;
    std::unique_ptr<std::uint16_t[]> positions;  // one glyph's ink at a time
    if (drawable) {
        positions.reset(new (std::nothrow) std::uint16_t[static_cast<std::size_t>(font->width) *
                                                   static_cast<std::size_t>(font->height) +
                                               64]);
        if (positions == nullptr || !ink.make(*font)) {
            delete atlas;
            SDL_OutOfMemory();
            return nullptr;
        }
    }
    for (int code = 0; code < kGlyphSlots; ++code) {
        if (font->glyphs[code] != nullptr) {
            if (drawable) {
                atlas->boxes[code] = glyph_box(*font, ink, code);
            } else {
                atlas->boxes[code].hasGlyph = true;
            }
        }
    }
    if (font->width <= 0 || font->height <= 0) {
        return atlas;  // nothing to draw, so no texture
    }
    atlas->textureWidth = kAtlasColumns * font->width;
    atlas->textureHeight = pack_boxes(atlas->boxes, atlas->textureWidth);
    atlas->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, atlas->textureWidth,
                                       atlas->textureHeight);
    void* pixels = nullptr;
    int pitch = 0;
    if (atlas->texture == nullptr || SDL_LockTexture(atlas->texture, nullptr, &pixels, &pitch) != 0) {
        qkf_atlas_destroy(atlas);
        return nullptr;
    }
    for (int row = 0; row < atlas->textureHeight; ++row) {
        std::memset(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch, 0,
                    static_cast<std::size_t>(atlas->textureWidth) * sizeof(Uint32));
    }
    fill_atlas(*font, atlas->boxes, ink, positions.get(), static_cast<Uint8*>(pixels), pitch);
    SDL_UnlockTexture(atlas->texture);
    if (SDL_SetTextureBlendMode(atlas->texture, SDL_BLENDMODE_BLEND) != 0) {
        qkf_atlas_destroy(atlas);
        return nullptr;
    }
    return atlas;
}

void qkf_atlas_destroy(qkfAtlas* atlas) {
    if (atlas == nullptr) {
        return;
    }
    if (atlas->texture != nullptr) {
        SDL_DestroyTexture(atlas->texture);
    }
    delete atlas;
}

int qkf_atlas_set_colour(qkfAtlas* atlas, Uint8 r, Uint8 g, Uint8 b) {
    if (atlas == nullptr) {
        return SDL_SetError("qkf_atlas_set_colour: no atlas");
    }
    atlas->colour = SDL_Color{r, g, b, 255};
    return 0;
}

int qkf_render_text(qkfAtlas* atlas, const qkfLayout* layout, int x, int y, const char* text) {
    if (atlas == nullptr || text == nullptr) {
        return SDL_SetError("qkf_render_text: no atlas or no text");
    }
    if (atlas->texture == nullptr) {
        return 0;
    }
    atlas->sources.clear();
    atlas->targets.clear();
    qkf_internal::TextPen pen(layout, x, y);
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (!pen.place(code, code < kGlyphSlots && atlas->boxes[code].hasGlyph)) {
            continue;
        }
        const GlyphBox& box = atlas->boxes[code];
        if (box.draws()) {
            atlas->add_copy(box, pen.x(), pen.y());
        }
        pen.drew(box.ink);
    }
    if (atlas->sources.empty()) {
        return 0;
    }
    const SDL_Color& colour = atlas->colour;
    if (SDL_SetTextureColorMod(atlas->texture, colour.r, colour.g, colour.b) != 0) {
        return -1;
    }
    // The renderer queues the copies and sends them to the device as one batch.
    for (std::size_t i = 0; i < atlas->sources.size(); ++i) {
        if (SDL_RenderCopy(atlas->renderer, atlas->texture, &atlas->sources[i],
                           &atlas->targets[i]) != 0) {
            return -1;
        }
    }
    return 0;
}

int qkf_render_printtextf(qkfAtlas* atlas, int x, int y, const char* format, ...) {
    qkf_sdl2::PrintBuffer buffer;
    std::va_list values;
    va_start(values, format);
    const bool formatted = qkf_sdl2::format_text(&buffer, format, values);
    va_end(values);
    if (!formatted) {
        return SDL_SetError("qkf_render_printtextf: the format cannot be applied");
    }
    return qkf_render_text(atlas, nullptr, x, y, buffer.text);
}
