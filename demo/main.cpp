// Process entry of qkfont_test where SDL supplies none: hands over to SDL_main.
#include "qkfont_test.h"

// Some SDL headers rename main to SDL_main so that their own entry can call it;
// this file is the entry itself, so the real name must stand.
#ifdef main
#undef main
#endif

int main(int argc, char* argv[]) {
    return SDL_main(argc, argv);
}
