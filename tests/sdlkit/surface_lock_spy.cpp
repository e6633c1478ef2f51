// The counting lock stand-ins of surface_lock_spy.h.
#include "surface_lock_spy.h"

namespace surface_lock_spy {

int lockCalls = 0;
int unlockCalls = 0;
int lockResult = 0;
void (*onUnlock)(SDL_Surface* surface) = nullptr;

// Zeroes both counters, makes locks succeed again and drops any unlock callback, so each test
// starts from a clean state.
void reset() {
    lockCalls = 0;
    unlockCalls = 0;
    lockResult = 0;
    onUnlock = nullptr;
}

}  // namespace surface_lock_spy

// Returns whatever the test set, so setting lockResult to -1 makes every lock fail.
extern "C" int SDL_LockSurface(SDL_Surface*) {
    ++surface_lock_spy::lockCalls;
    return surface_lock_spy::lockResult;
}

// Counts first, then hands the surface to the test's callback, if any.
extern "C" void SDL_UnlockSurface(SDL_Surface* surface) {
    ++surface_lock_spy::unlockCalls;
    if (surface_lock_spy::onUnlock != nullptr) {
        surface_lock_spy::onUnlock(surface);
    }
}
