/* Text from a .qkf font on an SDL2 window's surface, measured to sit centred,
 * until the window is closed (or for FRAMES frames):  surface_text FONT.qkf [FRAMES] */
#include <qkfont/qkfont_sdl2.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char* argv[]) {
    qkFont font = {0};
    char reason[QKF_REASON_BYTES];
    if (argc < 2 || read_font_status(&font, argv[1], reason, sizeof reason) != QKF_READ_OK) {
        fprintf(stderr, "surface_text: %s\n", argc < 2 ? "usage: surface_text FONT.qkf" : reason);
        return 1;
    }
    /* As in the renderer example: -1 without a count runs until quit, and a non-numeric count
       draws nothing. */
    const int frames = argc > 2 ? atoi(argv[2]) : -1;
    SDL_Window* window = NULL;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        window = SDL_CreateWindow("qkFont", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  640, 480, 0);
    }
    /* A null surface covers a failed SDL_Init, window or surface alike, with one message from
       SDL_GetError. */
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : NULL;
    if (screen == NULL) {
        fprintf(stderr, "surface_text: %s\n", SDL_GetError());
        free_font(&font);
        return 1;
    }
    const char* text = "Game over\nPress any key";
    int width = 0;
    int height = 0;
    /* Measured once with the same NULL layout the drawing call gets, so the size matches what is
       printed. */
    measure_text(&font, NULL, text, &width, &height);
    int frame = 0;
    for (int running = 1; running && frame != frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            running = running && event.type != SDL_QUIT;
        }
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 0, 0, 0));
        /* Centred from the measured size: on 640 × 480, a 100 × 30 text goes to (270, 225). */
        qkf_print_text(&font, NULL, screen, (screen->w - width) / 2, (screen->h - height) / 2, text);
        qkf_printtextf(&font, screen, 4, 4, "%dx%d", width, height);
        /* Drawing on the surface shows only once the surface is copied to the window here. */
        SDL_UpdateWindowSurface(window);
    }
    printf("surface_text: drew %d frames of a %d x %d text\n", frame, width, height);
    free_font(&font);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
