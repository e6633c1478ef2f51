// Every name the editor uses, each from the header that declares it, after a lean
// <windows.h>.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <winreg.h>

void use_them(OPENFILENAMEA* request, HKEY key) {
    InitCommonControls();
    if (GetOpenFileNameA(request) == FALSE && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
        return;
    }
    ShellExecuteA(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOW);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open");
    RegCloseKey(key);
}
