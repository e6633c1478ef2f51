// Shell object declarations of the Windows-API layer: telling the desktop that file
// associations changed.
#pragma once

// As on the platform, this header brings <windows.h> itself.
#include "windows.h"

#include "windef.h"

// Change notification events and flags.
#define SHCNE_ASSOCCHANGED 0x08000000
#define SHCNF_IDLIST 0x0000
#define SHCNF_PATHA 0x0001
#define SHCNF_PRINTERA 0x0002
#define SHCNF_DWORD 0x0003
#define SHCNF_FLUSH 0x1000
#define SHCNF_FLUSHNOWAIT 0x3000

// SHCNE_ASSOCCHANGED exports the file types of HKEY_CLASSES_ROOT that have an open
// command to the desktop's MIME and application database; other events are ignored.
// The last error is ERROR_NO_UNICODE_TRANSLATION when a file type whose open command
// runs the calling program could not be exported, because the command's text (the
// program's path) is not valid UTF-8 without control characters; else ERROR_SUCCESS.
void WINAPI SHChangeNotify(LONG wEventId, UINT uFlags, LPCVOID dwItem1, LPCVOID dwItem2);
