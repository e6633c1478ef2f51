// Window start-up and the frame loop of qkHwnd.
#include "qk_hwnd.h"

#include <cinttypes>
#include <cstdint>
#include <cstdlib>

namespace {

// Starts SDL and a video surface for a qkHwnd, then runs its frame loop until a quit event
// arrives. init must succeed before clear or initLoop, since both use screen; init also resets
// renderParam and every callback but onRender, which initLoop takes as its argument. Each pass of
// the loop clears the surface to pixel value 0, calls onRender with renderParam, then drains every
// pending event, handing each to its typed callback and afterwards to onEvent.
constexpr Uint32 kInitFlags = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;

// Status lines are flushed at once so that whoever watches the console (or the
// pipe it is redirected to) sees them while the loop is still running.
void print_status(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

}  // namespace

int qkHwnd::init(char* caption, int width, int height, int bpp, bool wantFullscreen) {
    if (SDL_Init(kInitFlags) < 0) {
        std::fprintf(stderr, "Could not initialize SDL: %s\n", SDL_GetError());
        return -1;
    }
    // Registered before the video mode is set, so SDL is shut down at exit even when init fails
    // after this point.
    std::atexit(SDL_Quit);

    // With SDL_ANYFORMAT, SDL uses the display's own depth when bpp is unavailable instead of
    // emulating it, so callers must read screen->format rather than assume bpp.
    const Uint32 flags = wantFullscreen ? (SDL_FULLSCREEN | SDL_ANYFORMAT) : SDL_ANYFORMAT;
    screen = SDL_SetVideoMode(width, height, bpp, flags);
    if (screen == nullptr) {
        std::fprintf(stderr, "Couldn't create a surface: %s\n", SDL_GetError());
        return -1;
    }
    SDL_WM_SetCaption(caption, nullptr);

    // This line is not flushed itself; the fflush in print_status just below pushes it out
    // together with the ready line.
    std::printf("SDL Surface Created %" PRIxPTR "\n", reinterpret_cast<std::uintptr_t>(screen));
    print_status("Successfully initalized\n");

    renderParam = 0;
    onKeyDown = nullptr;
    onKeyUp = nullptr;
    onMouseMove = nullptr;
    onMouseDown = nullptr;
    onEvent = nullptr;
    running = 1;
    fullscreen = wantFullscreen ? 1 : 0;
    return 0;
}

void qkHwnd::clear() {
    SDL_Rect whole = {0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
    SDL_FillRect(screen, &whole, 0);
}

int qkHwnd::initLoop(void (*render)(int)) {
    onRender = render;
    SDL_Event event;
    while (running == 1) {
        clear();
        if (onRender != nullptr) {
            onRender(renderParam);
        }
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
                case SDL_KEYDOWN:
                    if (onKeyDown != nullptr) {
                        onKeyDown(event.key.keysym.sym);
                    }
                    break;
                case SDL_KEYUP:
                    if (onKeyUp != nullptr) {
                        onKeyUp(event.key.keysym.sym);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (onMouseMove != nullptr) {
                        onMouseMove(event.motion.x, event.motion.y);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (onMouseDown != nullptr) {
                        onMouseDown(event.button.button, event.button.x, event.button.y);
                    }
                    break;
                case SDL_QUIT:
                    print_status("Quit called!\n");
                    // The loop still drains the remaining events and passes this one to onEvent
                    // before the while test ends the loop.
                    running = 0;
                    break;
                default:
                    break;
            }
            if (onEvent != nullptr) {
                onEvent(&event);
            }
        }
    }
    SDL_FreeSurface(screen);
    SDL_Quit();
    return 1;
}
