// Message-cracking helpers of the Windows-API layer: the signed mouse position in a
// message's lParam, as the platform's <windowsx.h> gives it.
#pragma once

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
