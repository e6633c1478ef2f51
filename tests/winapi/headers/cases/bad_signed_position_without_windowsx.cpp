// expect: GET_X_LPARAM
// The signed mouse position helpers are declared in <windowsx.h>, not <windows.h>.
#include <windows.h>

int mouse_x(LPARAM lParam) { return GET_X_LPARAM(lParam); }
