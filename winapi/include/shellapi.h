// Shell declarations of the Windows-API layer: opening documents and addresses with
// the desktop's opener, and telling the desktop that file associations changed.
#pragma once

#include "winbase.h"
#include "windef.h"
#include "winerror.h"
#include "winuser.h"

// ShellExecuteA results at or below 32 are errors.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Opens `lpFile` (an http:, https: or mailto: address, or an existing file) with the
// desktop's opener, started without a shell and not waited for. `lpOperation` is
// "open" or NULL; `lpParameters` apply to programs only and are ignored for documents;
// `lpDirectory` resolves a relative file name. A value above 32 on success.
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);
#define ShellExecute ShellExecuteA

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
