// SHChangeNotify: the one event the layer acts on is a change of file associations,
// which it mirrors into the desktop's database.
#include <vector>

#include "registry/registry_file.h"
#include "shell/association_export.h"
#include "shlobj.h"
#include "winbase.h"
#include "winerror.h"

void WINAPI SHChangeNotify(LONG wEventId, UINT uFlags, LPCVOID dwItem1, LPCVOID dwItem2) {
    (void)uFlags;
    (void)dwItem1;
    (void)dwItem2;
    SetLastError(ERROR_SUCCESS);
    if ((wEventId & SHCNE_ASSOCCHANGED) == 0) {
        return;
    }
    const std::string home = winapi::shell::data_home();
    if (home.empty()) {
        return;
    }
    std::vector<winapi::shell::FileType> types;
    int ownLeftOut = 0;
    const std::int32_t status =
        winapi::registry::run_transaction([&](winapi::registry::Store& store) {
            types = winapi::shell::collect_file_types(store, &ownLeftOut);
            return winapi::registry::Change{ERROR_SUCCESS, false};
        });
    // An unreadable store exports nothing rather than removing what was exported.
    if (status == ERROR_SUCCESS) {
        winapi::shell::export_file_types(types, home);
    }
    if (ownLeftOut > 0) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    }
}
