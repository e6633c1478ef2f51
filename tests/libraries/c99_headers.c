/* The C headers as a C99 program sees them, compiled with strict warnings as
 * errors: every declaration and macro a C program uses must be plain C99. */
#include <qkfont/qkfont.h>
#include <qkfont/qkfont_layout.h>
#include <qkfont/qkfont_sdl2.h>
#include <qkfont/qkfont_version.h>

int c99_headers_use_everything(SDL_Renderer* renderer, SDL_Surface* surface);

int c99_headers_use_everything(SDL_Renderer* renderer, SDL_Surface* surface) {
    qkFont font = {0};
    char reason[QKF_REASON_BYTES];
    const qkfReadStatus status = read_font_status(&font, "font.qkf", reason, sizeof reason);
    qkfLayout layout = qkf_default_layout();
    int width = 0;
    int height = 0;
    layout.letterGap = 1;
    layout.spaceWidth = QKF_FORMAT_SPACE_WIDTH;
    measure_text(&font, &layout, "text", &width, &height);
    qkf_printtextf(&font, surface, 0, 0, "%d %s", width, QKF_VERSION);
    qkf_print_text(&font, &layout, surface, 0, height, "text");
    qkfAtlas* atlas = qkf_atlas_create(renderer, &font);
    qkf_atlas_set_colour(atlas, 1, 2, 3);
    qkf_render_printtextf(atlas, 0, 0, "%d", getRval(font.transparent) + getGval(1) + getBval(2));
    qkf_render_text(atlas, NULL, 0, 0, "text");
    qkf_atlas_destroy(atlas);
    const bool written = write_font(&font, "copy.qkf");
    init_font(&font, QKF_MAX_FONT_SIDE, QKF_GLYPH_SLOTS - QKF_STORED_GLYPHS, 0);
    read_font(&font, "font.qkf");
    free_font(&font);
    return status == QKF_READ_OK && written && QKF_MAGIC < 0 && QKF_HEADER_BYTES == 16;
}
