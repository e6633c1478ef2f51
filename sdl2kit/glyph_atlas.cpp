// The SDL2 renderer path: a font's 128 glyphs in one texture, 16 cells across and
// 8 down, each pixel opaque where the glyph value differs from the font's
// transparent value and fully transparent elsewhere. A text becomes one batch of
// textured quads, one per drawing glyph trimmed to its ink, so the renderer
// draws what the surface printer draws; the pen is the same one.
#include <cstdarg>
#include <cstdint>
#include <new>
#include <vector>

#include "print_buffer_internal.h"
#include "qkfont_sdl2.h"
#include "text_pen_internal.h"

namespace {

constexpr int kAtlasColumns = 16;
constexpr int kAtlasRows = kGlyphSlots / kAtlasColumns;
constexpr Uint32 kOpaque = 0xFF000000u;
constexpr int kQuadVertices = 4;
constexpr int kQuadIndices = 6;

// Where a glyph's ink lies in its cell: columns firstColumn..ink.lastColumn and
// rows firstRow..ink.lowestRow.
struct GlyphBox {
    bool hasGlyph = false;
    qkf_internal::GlyphInk ink;
    int firstColumn = 0;
    int firstRow = 0;
};

GlyphBox glyph_box(const qkFont& font, int code) {
    GlyphBox box;
    box.hasGlyph = font.glyphs[code] != nullptr;
    if (!box.hasGlyph) {
        return box;
    }
    box.firstColumn = font.width;
    box.firstRow = font.height;
    for (int column = 0; column < font.width; ++column) {
        const int* values = font.glyphs[code][column];
        for (int row = 0; row < font.height; ++row) {
            if (values[row] == font.transparent) {
                continue;
            }
            if (column < box.firstColumn) {
                box.firstColumn = column;
            }
            if (row < box.firstRow) {
                box.firstRow = row;
            }
            box.ink.lastColumn = column;
            if (row > box.ink.lowestRow) {
                box.ink.lowestRow = row;
            }
        }
    }
    return box;
}

// The glyph cells as ARGB8888 pixels, row by row.
std::vector<Uint32> atlas_pixels(const qkFont& font) {
    const int pitch = kAtlasColumns * font.width;
    std::vector<Uint32> pixels(static_cast<std::size_t>(pitch) * kAtlasRows * font.height, 0u);
    for (int code = 0; code < kGlyphSlots; ++code) {
        if (font.glyphs[code] == nullptr) {
            continue;
        }
        const int left = (code % kAtlasColumns) * font.width;
        const int top = (code / kAtlasColumns) * font.height;
        for (int column = 0; column < font.width; ++column) {
            const int* values = font.glyphs[code][column];
            for (int row = 0; row < font.height; ++row) {
                const int value = values[row];
                if (value == font.transparent) {
                    continue;
                }
                const Uint32 rgb = static_cast<Uint32>(getRval(value)) << 16 |
                                   static_cast<Uint32>(getGval(value)) << 8 |
                                   static_cast<Uint32>(getBval(value));
                pixels[static_cast<std::size_t>(top + row) * pitch + left + column] =
                    kOpaque | rgb;
            }
        }
    }
    return pixels;
}

}  // namespace

struct qkfAtlas {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int cellWidth = 0;
    int cellHeight = 0;
    SDL_Color colour{255, 255, 255, 255};
    GlyphBox boxes[kGlyphSlots];
    // One text's quads; kept between calls so that drawing allocates nothing
    // once the longest text has been seen.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void add_quad(const GlyphBox& box, int code, int penX, int penY) {
        const int cellLeft = (code % kAtlasColumns) * cellWidth;
        const int cellTop = (code / kAtlasColumns) * cellHeight;
        const float textureWidth = static_cast<float>(kAtlasColumns * cellWidth);
        const float textureHeight = static_cast<float>(kAtlasRows * cellHeight);
        const int left = box.firstColumn;
        const int right = box.ink.lastColumn + 1;
        const int top = box.firstRow;
        const int bottom = box.ink.lowestRow + 1;
        const int first = static_cast<int>(vertices.size());
        const int corners[kQuadVertices][2] = {{left, top}, {right, top}, {right, bottom},
                                               {left, bottom}};
        for (const auto& corner : corners) {
            SDL_Vertex vertex;
            vertex.position.x = static_cast<float>(penX + corner[0]);
            vertex.position.y = static_cast<float>(penY + corner[1]);
            vertex.color = colour;
            vertex.tex_coord.x = static_cast<float>(cellLeft + corner[0]) / textureWidth;
            vertex.tex_coord.y = static_cast<float>(cellTop + corner[1]) / textureHeight;
            vertices.push_back(vertex);
        }
        const int order[kQuadIndices] = {0, 1, 2, 0, 2, 3};
        for (const int corner : order) {
            indices.push_back(first + corner);
        }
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
    atlas->cellWidth = font->width > 0 ? font->width : 0;
    atlas->cellHeight = font->height > 0 ? font->height : 0;
    for (int code = 0; code < kGlyphSlots; ++code) {
        atlas->boxes[code] = glyph_box(*font, code);
    }
    if (atlas->cellWidth == 0 || atlas->cellHeight == 0) {
        return atlas;  // nothing to draw, so no texture
    }
    const std::vector<Uint32> pixels = atlas_pixels(*font);
    const int textureWidth = kAtlasColumns * atlas->cellWidth;
    atlas->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, textureWidth,
                                       kAtlasRows * atlas->cellHeight);
    if (atlas->texture == nullptr ||
        SDL_UpdateTexture(atlas->texture, nullptr, pixels.data(),
                          textureWidth * static_cast<int>(sizeof(Uint32))) != 0 ||
        SDL_SetTextureBlendMode(atlas->texture, SDL_BLENDMODE_BLEND) != 0) {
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
    atlas->vertices.clear();
    atlas->indices.clear();
    qkf_internal::TextPen pen(layout, x, y);
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        const unsigned char code = static_cast<unsigned char>(*cursor);
        if (!pen.place(code, code < kGlyphSlots && atlas->boxes[code].hasGlyph)) {
            continue;
        }
        const GlyphBox& box = atlas->boxes[code];
        if (box.ink.lastColumn >= 0) {
            atlas->add_quad(box, code, pen.x(), pen.y());
        }
        pen.drew(box.ink);
    }
    if (atlas->indices.empty()) {
        return 0;
    }
    return SDL_RenderGeometry(atlas->renderer, atlas->texture, atlas->vertices.data(),
                              static_cast<int>(atlas->vertices.size()), atlas->indices.data(),
                              static_cast<int>(atlas->indices.size()));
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
