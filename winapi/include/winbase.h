// Process-level declarations of the Windows-API layer: the program's entry point
// and its module handle.
#pragma once

#if !defined(QKWIN_WINDOWS_H) && !defined(QKWIN_LAYER_SOURCE)
#error "include <windows.h> before <winbase.h>"
#endif

#include "windef.h"
#include "winerror.h"

#ifdef __cplusplus
extern "C++" {
#endif

// The program's entry point, called by the layer's main() with the command-line
// tail (the arguments after the program name, as the shell would pass them).
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

// NULL asks for the program's own module, the only one there is.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);

// The path of the running program file (hModule NULL or the program's module), cut
// to nSize - 1 bytes plus the zero; returns nSize with ERROR_INSUFFICIENT_BUFFER when cut.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
#define GetModuleFileName GetModuleFileNameA

// The calling thread's last error code, set by the functions that document it.
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD dwErrCode);

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

#ifdef __cplusplus
}
#endif
