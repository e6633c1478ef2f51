// Process entry of qkfont_test where SDL supplies none: answers --version, else
// hands over to SDL_main.
#include <cstdio>
#include <cstring>

#include "qkfont_test.h"
#include "qkfont_version.h"

// Some SDL headers rename main to SDL_main so that their own entry can call it;
// this file is the entry itself, so the real name must stand.
#ifdef main
#undef main
#endif

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("qkfont_test %s\n", QKF_VERSION);
        return 0;
    }
    return SDL_main(argc, argv);
}
