// The error codes of the common dialogs, with the platform's values, as
// CommDlgExtendedError (<commdlg.h>) reports them.
#pragma once

#if !defined(QKWIN_WINDOWS_H) && !defined(QKWIN_LAYER_SOURCE)
#error "include <windows.h> before <cderr.h>"
#endif

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002
