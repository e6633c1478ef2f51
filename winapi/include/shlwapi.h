// Shell helper declarations of the Windows-API layer: deleting a registry key tree.
#pragma once

#if !defined(QKWIN_WINDOWS_H) && !defined(QKWIN_LAYER_SOURCE)
#error "include <windows.h> before <shlwapi.h>"
#endif

#include "winreg.h"

// Deletes `pszSubKey` below `hkey` with all its subkeys and values; a trailing
// backslash is allowed. ERROR_FILE_NOT_FOUND when the key is absent.
LSTATUS WINAPI SHDeleteKeyA(HKEY hkey, LPCSTR pszSubKey);
#define SHDeleteKey SHDeleteKeyA
