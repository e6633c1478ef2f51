// Shell helper declarations of the Windows-API layer: deleting a registry key tree.
#pragma once

// As on the platform, this header brings <windows.h> itself.
#include "windows.h"

#include "winreg.h"

// Deletes `pszSubKey` below `hkey` with all its subkeys and values; a trailing
// backslash is allowed. ERROR_FILE_NOT_FOUND when the key is absent.
LSTATUS WINAPI SHDeleteKeyA(HKEY hkey, LPCSTR pszSubKey);
#define SHDeleteKey SHDeleteKeyA
