// The Open and Save dialogs for font files: one request record, filled the same
// way for both, that differ only in the platform call and the caption.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <commdlg.h>

#include <cstring>

#include "editor_app.h"

namespace {

// Pairs of display text and pattern, closed by an empty string.
constexpr char kFontFileFilter[] = "qk font\0*.qkf\0ALL\0*.*\0";
constexpr char kStartName[] = "*.qkf";

enum class DialogKind { Open, Save };

bool run_file_dialog(DialogKind kind, char* path) {
    char chosen[MAX_PATH];
    std::memcpy(chosen, kStartName, sizeof kStartName);
    OPENFILENAMEA request{};
    // The record without the extension fields, as the platform's 400-version takes it.
    request.lStructSize = static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A);
    request.hwndOwner = GetForegroundWindow();
    request.hInstance = GetModuleHandleA(nullptr);
    request.lpstrFilter = kFontFileFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = chosen;
    request.nMaxFile = MAX_PATH;
    request.lpstrTitle = kind == DialogKind::Open ? "Open Qk Font" : "Save Qk Font";
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    const BOOL result =
        kind == DialogKind::Open ? GetOpenFileNameA(&request) : GetSaveFileNameA(&request);
    if (result != 1) {
        return false;
    }
    chosen[MAX_PATH - 1] = '\0';
    std::memcpy(path, chosen, std::strlen(chosen) + 1);
    return true;
}

}  // namespace

bool choose_open_file(char* path) {
    return run_file_dialog(DialogKind::Open, path);
}

bool choose_save_file(char* path) {
    return run_file_dialog(DialogKind::Save, path);
}
