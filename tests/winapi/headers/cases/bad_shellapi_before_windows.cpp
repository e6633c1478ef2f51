// expect: include <windows.h> before <shellapi.h>
#include <shellapi.h>
#include <windows.h>
