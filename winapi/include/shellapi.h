// Shell declarations of the Windows-API layer: opening documents and addresses with
// the desktop's opener.
#pragma once

#if !defined(QKWIN_WINDOWS_H) && !defined(QKWIN_LAYER_SOURCE)
#error "include <windows.h> before <shellapi.h>"
#endif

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
