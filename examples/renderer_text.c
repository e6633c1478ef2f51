/* Text from a .qkf font through an SDL2 renderer, until the window is closed
 * (or for FRAMES frames):  renderer_text FONT.qkf [FRAMES] */
#include <qkfont/qkfont_sdl2.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char* argv[]) {
    qkFont font = {0};
    char reason[QKF_REASON_BYTES];
    /* With no argument the usage is printed, otherwise the reader's reason; both exit with 1. */
    if (argc < 2 || read_font_status(&font, argv[1], reason, sizeof reason) != QKF_READ_OK) {
        fprintf(stderr, "renderer_text: %s\n", argc < 2 ? "usage: renderer_text FONT.qkf" : reason);
        return 1;
    }
    /* Without a count, frames is -1, which the frame counter never equals, so only a quit event
       ends the loop; a non-numeric count gives atoi's 0 and draws no frame. */
    const int frames = argc > 2 ? atoi(argv[2]) : -1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "renderer_text: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("qkFont", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    /* Each object is made only if the one before it was, so any failure leaves atlas null and one
       error message covers them all. */
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    qkfAtlas* atlas = renderer ? qkf_atlas_create(renderer, &font) : NULL;
    /* The font is freed before the null check, so it is released on both paths. */
    free_font(&font); /* the atlas keeps its own copy */
    if (atlas == NULL) {
        fprintf(stderr, "renderer_text: %s\n", SDL_GetError());
        return 1;
    }
    qkfLayout roomy = qkf_default_layout();
    /* The gap is set on a copy of the default layout; only the qkf_render_text call below gets it. */
    roomy.letterGap = 1;
    int frame = 0;
    for (int running = 1; running && frame != frames; ++frame) {
        SDL_Event event;
        /* All pending events are drained first; a quit still lets the current frame draw before
           the loop stops. */
        while (SDL_PollEvent(&event)) {
            running = running && event.type != SDL_QUIT;
        }
        SDL_SetRenderDrawColor(renderer, 16, 24, 48, 255);
        SDL_RenderClear(renderer);
        qkf_atlas_set_colour(atlas, 255, 255, 255);
        qkf_render_printtextf(atlas, 10, 10, "Frame %d", frame);
        qkf_atlas_set_colour(atlas, 255, 200, 64);
        qkf_render_text(atlas, &roomy, 10, 60, "Score 12345\nLives 3");
        SDL_RenderPresent(renderer);
    }
    /* frame is counted after each drawn frame, so it equals the number of frames drawn. */
    printf("renderer_text: drew %d frames\n", frame);
    qkf_atlas_destroy(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
