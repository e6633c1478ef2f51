// expect: GetOpenFileNameA
// A lean <windows.h> leaves the common dialogs out.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

BOOL open(OPENFILENAMEA* request) { return GetOpenFileNameA(request); }
