// The Windows-API layer's umbrella header: include it as a Windows program would.
// As on the platform, the other headers need it first (their guard checks
// QKWIN_WINDOWS_H; the layer's own sources, built with QKWIN_LAYER_SOURCE, may
// include a single part), and WIN32_LEAN_AND_MEAN leaves out the common dialogs and
// the shell, so a program that uses them must include their headers itself.
#pragma once

#define QKWIN_WINDOWS_H 1

#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "winreg.h"
#ifndef WIN32_LEAN_AND_MEAN
#include "cderr.h"
#include "commdlg.h"
#include "shellapi.h"
#endif
