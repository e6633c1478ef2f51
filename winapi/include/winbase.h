// Process-level declarations of the Windows-API layer: the program's entry point
// and its module handle.
#pragma once

#include "windef.h"

#ifdef __cplusplus
extern "C++" {
#endif

// The program's entry point, called by the layer's main() with the command-line
// tail (the arguments after the program name, as the shell would pass them).
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

// NULL asks for the program's own module, the only one there is.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);

#ifdef __cplusplus
}
#endif
