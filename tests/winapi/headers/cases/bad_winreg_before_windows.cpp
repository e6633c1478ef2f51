// expect: include <windows.h> before <winreg.h>
#include <winreg.h>
#include <windows.h>
