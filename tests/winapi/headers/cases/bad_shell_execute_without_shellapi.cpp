// expect: ShellExecuteA
// A lean <windows.h> leaves the shell out.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void browse() { ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOW); }
