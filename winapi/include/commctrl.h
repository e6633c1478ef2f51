// Common controls: the library needs no setting up on this layer, but programs call
// its initialiser as they would on the platform.
#pragma once

#include "windef.h"

inline void InitCommonControls(void) {}
