// expect: include <windows.h> before <commdlg.h>
#include <commdlg.h>
#include <windows.h>
