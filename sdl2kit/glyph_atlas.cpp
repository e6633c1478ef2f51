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

GlyphBox glyph_box(const qkFont& font, int code) {
    GlyphBox box;
    box.hasGlyph = font.glyphs[code] != nullptr;
    if (!box.hasGlyph) {
        return box;
    }
    box.firstColumn = font.width;
    box.firstRow = font.height;
    glyph_walk::for_each_ink(font, code, [&box](int column, int row, int) {
        box.firstColumn = std::min(box.firstColumn, column);
        box.firstRow = std::min(box.firstRow, row);
        box.ink.lastColumn = column;
        box.ink.lowestRow = std::max(box.ink.lowestRow, row);
    });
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

// Writes the glyphs' ink as ARGB8888 pixels, opaque, into a cleared texture.
void fill_atlas(const qkFont& font, const GlyphBox* boxes, Uint8* pixels, int pitch) {
    for (int code = 0; code < kGlyphSlots; ++code) {
        const GlyphBox& box = boxes[code];
        if (!box.draws()) {
            continue;
        }
        const int left = box.atlasX - box.firstColumn;
        const int top = box.atlasY - box.firstRow;
        glyph_walk::for_each_ink(font, code, [&](int column, int row, int value) {
            const Uint32 rgb = static_cast<Uint32>(getRval(value)) << 16 |
                               static_cast<Uint32>(getGval(value)) << 8 |
                               static_cast<Uint32>(getBval(value));
            reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(top + row) * pitch)
                [left + column] = kOpaque | rgb;
        });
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
    for (int code = 0; code < kGlyphSlots; ++code) {
        atlas->boxes[code] = glyph_box(*font, code);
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
    fill_atlas(*font, atlas->boxes, static_cast<Uint8*>(pixels), pitch);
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
