// Common controls: the library needs no setting up on this layer, but programs call
// its initialiser as they would on the platform.
#pragma once

#if !defined(QKWIN_WINDOWS_H) && !defined(QKWIN_LAYER_SOURCE)
#error "include <windows.h> before <commctrl.h>"
#endif

#include "windef.h"

inline void InitCommonControls(void) {}
