// Resource loading of the Windows-API layer: resource numbers passed as names,
// resource type numbers, and the loaders for bitmaps and icons. winuser.h includes it.
#pragma once

#if !defined(QKWIN_WINDOWS_H) && !defined(QKWIN_LAYER_SOURCE)
#error "include <windows.h> before <winuser_resources.h>"
#endif

#include "windef.h"

// A resource number travels in the low word of a name pointer.
#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#endif

#ifndef RT_BITMAP
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#endif

// A bitmap resource of `hInstance` by number (MAKEINTRESOURCEA), as a new 32-bit
// bitmap object the caller deletes with DeleteObject. NULL when `hInstance` is NULL
// (no system bitmaps), when the name is not a number, when the program has no such
// bitmap or when its data cannot be decoded.
HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);

// An icon resource (icon group) of `hInstance` by number. Loading the same icon again
// gives the same shared handle. NULL for a NULL instance, a name that is not a
// number, an absent icon or undecodable data.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);

// Releases an icon handle from LoadIconA; FALSE for anything else.
BOOL WINAPI DestroyIcon(HICON hIcon);

// --- Images by type, from a resource or a file ---------------------------------------
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

// A bitmap (IMAGE_BITMAP only) at its own size (cx = cy = 0): from the file `name` with
// LR_LOADFROMFILE, else the bitmap resource of `hInst` as LoadBitmapA. The result is a
// new 32-bit bitmap object (cast to HBITMAP; delete it with DeleteObject). NULL for a
// missing, truncated or undecodable file, a picture over the decoder's pixel limit,
// another image type, a requested size or flags beyond LR_CREATEDIBSECTION.
HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
#define LoadImage LoadImageA
