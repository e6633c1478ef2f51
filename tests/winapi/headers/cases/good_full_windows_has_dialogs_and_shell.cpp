// Without WIN32_LEAN_AND_MEAN, <windows.h> alone brings the common dialogs, their
// error codes and the shell's ShellExecuteA, as on the platform.
#include <windows.h>

void use_them(OPENFILENAMEA* request) {
    if (GetSaveFileNameA(request) == FALSE && CommDlgExtendedError() == CDERR_STRUCTSIZE) {
        return;
    }
    ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOW);
}
