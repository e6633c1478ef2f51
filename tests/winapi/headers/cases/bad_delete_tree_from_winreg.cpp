// expect: SHDeleteKeyA
// Deleting a key tree is a shell helper of <shlwapi.h>, not a registry function.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winreg.h>

LSTATUS remove_tree() { return SHDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open"); }
