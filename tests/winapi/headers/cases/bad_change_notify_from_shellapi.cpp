// expect: SHChangeNotify
// The change notification is declared in <shlobj.h>, not in <shellapi.h>.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

void notify() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }
