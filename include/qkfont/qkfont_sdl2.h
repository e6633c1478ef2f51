/* Text printed with a qkFont in SDL2 programs, by the same rules as the SDL 1.2
 * printer: onto an SDL_Surface pixel by pixel, or through an SDL_Renderer from a
 * glyph atlas texture made once per font and renderer. Both draw every glyph
 * pixel that differs from the font's transparent value, in the colour its low 24
 * bits give, and nothing else. Usable from C and C++. */
#ifndef QKFONT_QKFONT_SDL2_H
#define QKFONT_QKFONT_SDL2_H

#include <SDL.h>

#include "qkfont.h"
#include "qkfont_layout.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define QKF_PRINTF_FORMAT(format_index, first_value) \
    __attribute__((format(printf, format_index, first_value)))
#else
#define QKF_PRINTF_FORMAT(format_index, first_value)
#endif

/* Room for the printf forms' formatted text and its terminating zero; longer
   text is cut, as the SDL 1.2 printer cuts it. */
#define QKF_PRINT_BUFFER_BYTES 5000

/* Draws the formatted text with its first glyph's top-left corner at (x, y) on
   the surface, by the format's layout rule. Pixels outside the surface's clip
   rectangle are left alone; the surface is locked while drawing if it must be. */
QKF_API void qkf_printtextf(const qkFont* font, SDL_Surface* surface, int x, int y,
                            const char* format, ...) QKF_PRINTF_FORMAT(5, 6);
/* The same for a text of any length, with layout options (null: the format's rule). */
QKF_API void qkf_print_text(const qkFont* font, const qkfLayout* layout, SDL_Surface* surface,
                            int x, int y, const char* text);

/* A font's glyphs in one texture of a renderer. It copies the font when made, so
   later changes to the font need a new atlas; it must be destroyed before its
   renderer. */
typedef struct qkfAtlas qkfAtlas;

/* Null with SDL's reason in SDL_GetError() when the texture cannot be made or
   the font is larger than QKF_MAX_FONT_SIDE pixels a side. */
QKF_API qkfAtlas* qkf_atlas_create(SDL_Renderer* renderer, const qkFont* font);
QKF_API void qkf_atlas_destroy(qkfAtlas* atlas);
/* Multiplies every drawn pixel's colour by (r, g, b) / 255; 255, 255, 255 (the
   start value) draws the font's own colours. 0, or -1 with SDL's reason. */
QKF_API int qkf_atlas_set_colour(qkfAtlas* atlas, Uint8 r, Uint8 g, Uint8 b);

/* Draws the formatted text through the atlas's renderer, placed as
   qkf_printtextf places it. 0, or -1 with SDL's reason. */
QKF_API int qkf_render_printtextf(qkfAtlas* atlas, int x, int y, const char* format, ...)
    QKF_PRINTF_FORMAT(4, 5);
/* The same for a text of any length, with layout options (null: the format's rule). */
QKF_API int qkf_render_text(qkfAtlas* atlas, const qkfLayout* layout, int x, int y,
                            const char* text);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif /* QKFONT_QKFONT_SDL2_H */
