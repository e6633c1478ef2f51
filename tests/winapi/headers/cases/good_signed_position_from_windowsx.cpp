// <windowsx.h> after <windows.h> gives the signed mouse position.
#include <windows.h>
#include <windowsx.h>

int mouse_x(LPARAM lParam) { return GET_X_LPARAM(lParam) + GET_Y_LPARAM(lParam); }
