// Every SDL test runs on SDL's dummy video driver, set before SDL starts.
#pragma once

#include <cstdlib>

inline void use_dummy_video_driver() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
