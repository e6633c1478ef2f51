// The Windows-API layer's umbrella header: include it as a Windows program would.
#pragma once

#include "windef.h"
#if __has_include("winbase.h")
#include "winbase.h"
#endif
#if __has_include("wingdi.h")
#include "wingdi.h"
#endif
#if __has_include("winuser.h")
#include "winuser.h"
#endif
#if __has_include("winreg.h")
#include "winreg.h"
#endif
#if __has_include("commdlg.h")
#include "commdlg.h"
#endif
