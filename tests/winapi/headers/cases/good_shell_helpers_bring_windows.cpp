// <shlobj.h> and <shlwapi.h> include <windows.h> themselves, so they may come first.
#define WIN32_LEAN_AND_MEAN
#include <shlobj.h>
#include <shlwapi.h>

void use_them() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open");
}
