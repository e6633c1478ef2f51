// Stand-ins for SDL_LockSurface and SDL_UnlockSurface that count their calls.
// SDL's software surfaces never need a lock, so a test marks a surface as
// needing one (by its flags or offset) and links this file: the program's own
// definitions take precedence over the library's.
#pragma once

#include <SDL.h>

namespace surface_lock_spy {

extern int lockCalls;
extern int unlockCalls;
// What the stand-in SDL_LockSurface returns.
extern int lockResult;
// Called by the stand-in SDL_UnlockSurface, when set, before it returns.
extern void (*onUnlock)(SDL_Surface* surface);

void reset();

}  // namespace surface_lock_spy
