// expect: include <windows.h> before <commctrl.h>
#include <commctrl.h>
#include <windows.h>
