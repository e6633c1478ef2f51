// GetOpenFileNameA and GetSaveFileNameA: a modal dialog with the current folder, its
// list of folders and files, the file-name field, the file-type choice and, unless
// OFN_HIDEREADONLY, the "Open as read-only" box whose state OFN_READONLY carries.
#include <string>
#include <vector>

#include "commdlg.h"
#include "controls/control_support.h"
#include "dialogs/file_dialog_internal.h"
#include "dialogs/file_dialog_record.h"
#include "dialogs/file_filter.h"
#include "dialogs/file_list.h"
#include "dialogs/file_paths.h"
#include "dialogs/folder_listing.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/small_icons.h"

namespace winapi {
namespace {

constexpr std::size_t kMaxTypedName = 4096;  // longer than any path the disk accepts

struct FileDialog {
    OPENFILENAMEA* record = nullptr;
    bool saving = false;
    std::string title;
    std::vector<FilterPair> filters;
    std::size_t filterPair = 0;
    std::string typedPattern;  // a pattern typed into the name field; wins over the filter
    std::string folder;
    std::vector<std::string> chain;  // the "Look in" entries
    std::string startName;

    HWND dialog = nullptr;
    HWND lookIn = nullptr;
    HWND list = nullptr;
    HWND name = nullptr;
    HWND types = nullptr;
    bool upPressed = false;

    bool ended = false;
    bool chosen = false;
    DWORD error = 0;
};

bool shows_read_only_box(const OPENFILENAMEA& record) {
    return (record.Flags & OFN_HIDEREADONLY) == 0;
}

std::string control_text(HWND control) {
    std::vector<char> buffer(kMaxTypedName + 1, '\0');
    const int length = GetWindowTextA(control, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

std::vector<std::string> active_patterns(const FileDialog& d) {
    if (!d.typedPattern.empty()) {
        return split_patterns(d.typedPattern);
    }
    if (d.filters.empty()) {
        return {};
    }
    return split_patterns(d.filters[d.filterPair].patterns);
}

void refill_list(FileDialog& d) {
    FolderListing listing = list_folder(d.folder, active_patterns(d));
    file_list_set_entries(d.list, std::move(listing.entries),
                          listing.readable ? std::string() : unreadable_folder_text(listing.error));
}

void enter_folder(FileDialog& d, const std::string& folder) {
    d.folder = folder;
    d.chain = folder_chain(folder);
    SendMessageA(d.lookIn, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : d.chain) {
        SendMessageA(d.lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendMessageA(d.lookIn, CB_SETCURSEL, d.chain.size() - 1, 0);
    refill_list(d);
}

// After a refusal the name is selected, so the next typing replaces it.
void refuse(FileDialog& d, const std::string& text) {
    MessageBoxA(d.dialog, text.c_str(), d.title.c_str(), MB_OK | MB_ICONWARNING);
    SetFocus(d.name);
    SendMessageA(d.name, EM_SETSEL, 0, -1);
}

void finish(FileDialog& d, bool chosen, DWORD error) {
    d.chosen = chosen;
    d.error = error;
    d.ended = true;
}

// A typed file name: the default extension, the flag checks, then the answer.
void choose_file(FileDialog& d, std::string path) {
    const char* extension = d.record->lpstrDefExt;
    const std::string extended = with_default_extension(path, extension);
    if (d.saving || (!path_exists(path) && path_exists(extended))) {
        path = extended;
    }
    const ChoiceCheck check = check_choice(path, d.saving, d.record->Flags);
    if (check.verdict == ChoiceCheck::Verdict::kRefuse) {
        refuse(d, check.message);
        return;
    }
    if (check.verdict == ChoiceCheck::Verdict::kAsk &&
        MessageBoxA(d.dialog, check.message.c_str(), d.title.c_str(), MB_YESNO | MB_ICONWARNING) !=
            IDYES) {
        SetFocus(d.name);
        SendMessageA(d.name, EM_SETSEL, 0, -1);
        return;
    }
    const DWORD error =
        store_file_choice(*d.record, path, d.filters.empty() ? std::string::npos : d.filterPair);
    if (error == 0 && shows_read_only_box(*d.record)) {
        const bool checked =
            SendMessageA(GetDlgItem(d.dialog, kReadOnlyId), BM_GETCHECK, 0, 0) == BST_CHECKED;
        d.record->Flags = checked ? (d.record->Flags | OFN_READONLY)
                                  : (d.record->Flags & ~static_cast<DWORD>(OFN_READONLY));
    }
    finish(d, error == 0, error);
}

void on_ok(FileDialog& d) {
    const int selected = file_list_selected(d.list);
    const FolderEntry* entry = file_list_entry(d.list, selected);
    if (GetFocus() == d.list && entry != nullptr && entry->folder) {
        enter_folder(d, join_path(d.folder, entry->name));
        return;
    }
    const std::string typed = control_text(d.name);
    const TypedName resolved = resolve_typed_name(d.folder, typed);
    switch (resolved.kind) {
        case TypedName::Kind::kNothing:
            return;
        case TypedName::Kind::kFolder:
            enter_folder(d, resolved.path);
            SetWindowTextA(d.name, d.typedPattern.c_str());
            return;
        case TypedName::Kind::kPattern:
            d.typedPattern = resolved.pattern;
            enter_folder(d, resolved.path);
            SetWindowTextA(d.name, resolved.pattern.c_str());
            return;
        case TypedName::Kind::kMissingFolder:
            refuse(d, folder_not_found_text(resolved.path));
            return;
        case TypedName::Kind::kFile:
            choose_file(d, resolved.path);
            return;
    }
}

void on_list(FileDialog& d, WORD code) {
    const FolderEntry* entry = file_list_entry(d.list, file_list_selected(d.list));
    switch (code) {
        case kFileListSelChange:
            if (entry != nullptr && !entry->folder) {
                SetWindowTextA(d.name, entry->name.c_str());
            }
            break;
        case kFileListActivate:
            if (entry == nullptr) {
                break;
            }
            if (entry->folder) {
                enter_folder(d, join_path(d.folder, entry->name));
            } else {
                SetWindowTextA(d.name, entry->name.c_str());
                choose_file(d, join_path(d.folder, entry->name));
            }
            break;
        case kFileListGoUp:
            enter_folder(d, parent_folder(d.folder));
            break;
        default:
            break;
    }
}

void on_command(FileDialog& d, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == IDOK && code == BN_CLICKED) {
        on_ok(d);
    } else if (id == IDCANCEL && code == BN_CLICKED) {
        finish(d, false, 0);
    } else if (id == kFileListId) {
        on_list(d, code);
    } else if (id == kLookInId && code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageA(d.lookIn, CB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < d.chain.size()) {
            enter_folder(d, d.chain[static_cast<std::size_t>(index)]);
        }
    } else if (id == kFileTypeId && code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageA(d.types, CB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < d.filters.size()) {
            d.filterPair = static_cast<std::size_t>(index);
            d.typedPattern.clear();
            if (is_pattern(control_text(d.name))) {
                SetWindowTextA(d.name, "");
            }
            refill_list(d);
        }
    }
}

// Creation order is the Tab order; each label starts the group of the field it names,
// so its mnemonic leads there.
void create_controls(FileDialog& d) {
    register_file_list_class();
    constexpr DWORD kStop = WS_TABSTOP;
    create_control(d.dialog, "Static", "Look &in:", SS_LEFT | WS_GROUP, 0, kLookInLabelPlace, 0);
    d.lookIn = create_control(d.dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | kStop, 0,
                              kLookInPlace, kLookInId);
    d.list = create_control(d.dialog, kFileListClass, "", WS_VSCROLL | WS_GROUP | kStop,
                            WS_EX_CLIENTEDGE, kFileListPlace, kFileListId);
    create_control(d.dialog, "Static", "File &name:", SS_LEFT | WS_GROUP, 0, kFileNameLabelPlace,
                   0);
    d.name = create_control(d.dialog, "Edit", d.startName.c_str(), ES_AUTOHSCROLL | kStop,
                            WS_EX_CLIENTEDGE, kFileNamePlace, kFileNameId);
    create_control(d.dialog, "Static", "Files of &type:", SS_LEFT | WS_GROUP, 0,
                   kFileTypeLabelPlace, 0);
    d.types = create_control(d.dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | kStop, 0,
                             kFileTypePlace, kFileTypeId);
    if (shows_read_only_box(*d.record)) {
        HWND readOnly =
            create_control(d.dialog, "Button", kReadOnlyText, BS_AUTOCHECKBOX | WS_GROUP | kStop, 0,
                           kReadOnlyPlace, kReadOnlyId);
        SendMessageA(readOnly, BM_SETCHECK,
                     (d.record->Flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    create_control(d.dialog, "Button", d.saving ? "&Save" : "&Open",
                   BS_DEFPUSHBUTTON | WS_GROUP | kStop, 0, kOkButtonPlace, IDOK);
    create_control(d.dialog, "Button", "Cancel", BS_PUSHBUTTON | kStop, 0, kCancelButtonPlace,
                   IDCANCEL);
    for (const FilterPair& pair : d.filters) {
        SendMessageA(d.types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pair.description.c_str()));
    }
    if (!d.filters.empty()) {
        SendMessageA(d.types, CB_SETCURSEL, d.filterPair, 0);
    }
    enter_folder(d, d.folder);
    SetFocus(d.name);
    SendMessageA(d.name, EM_SETSEL, 0, -1);
}

void paint_up_button(FileDialog& d) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(d.dialog, &paint);
    RECT face = kUpButtonPlace;
    controls::fill_colour(dc, face, COLOR_BTNFACE);
    int shift = 0;
    if (d.upPressed) {
        controls::draw_sunken_edge(dc, face);
        shift = 1;
    } else {
        controls::draw_raised_edge(dc, face);
    }
    const int x = face.left + (face.right - face.left - kSmallIconSide) / 2 + shift;
    const int y = face.top + (face.bottom - face.top - kSmallIconSide) / 2 + shift;
    draw_small_icon(dc, x, y, SmallIcon::kUpFolder);
    EndPaint(d.dialog, &paint);
}

bool in_up_button(LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&kUpButtonPlace, point) != FALSE;
}

LRESULT file_dialog_proc(void* state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialog& d = *static_cast<FileDialog*>(state);
    switch (message) {
        case WM_CREATE:
            d.dialog = dialog;
            create_controls(d);
            return 0;
        case WM_COMMAND:
            on_command(d, wParam);
            return 0;
        case WM_PAINT:
            paint_up_button(d);
            return 0;
        case WM_LBUTTONDOWN:
            if (in_up_button(lParam)) {
                d.upPressed = true;
                SetCapture(dialog);
                InvalidateRect(dialog, &kUpButtonPlace, FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
            if (d.upPressed) {
                d.upPressed = false;
                ReleaseCapture();
                InvalidateRect(dialog, &kUpButtonPlace, FALSE);
                if (in_up_button(lParam)) {
                    enter_folder(d, parent_folder(d.folder));
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (d.upPressed) {
                d.upPressed = false;
                InvalidateRect(dialog, &kUpButtonPlace, FALSE);
            }
            return 0;
        default:
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

BOOL run_file_dialog(LPOPENFILENAMEA record, bool saving) {
    const DWORD invalid = check_file_record(record);
    if (invalid != 0) {
        set_common_dialog_error(invalid);
        return FALSE;
    }
    FileDialog d;
    d.record = record;
    d.saving = saving;
    d.title = record->lpstrTitle != nullptr ? record->lpstrTitle : (saving ? "Save As" : "Open");
    d.filters = parse_filter(record->lpstrFilter);
    d.filterPair = chosen_filter_pair(record->nFilterIndex, d.filters.size());
    const std::string startText = initial_file_text(*record);
    d.folder = initial_folder(record->lpstrInitialDir, startText.c_str());
    d.startName = startText;
    if (startText.find('/') != std::string::npos) {
        d.startName = is_folder(normalise_path(expand_home(startText))) ? std::string()
                                                                        : file_name_of(startText);
    }
    if (is_pattern(d.startName)) {
        d.typedPattern = d.startName;
    }

    HWND owner =
        record->hwndOwner != nullptr && IsWindow(record->hwndOwner) ? record->hwndOwner : nullptr;
    DialogHost host{file_dialog_proc, &d};
    const int height =
        shows_read_only_box(*record) ? kFileDialogHeightWithReadOnly : kFileDialogHeight;
    HWND dialog = create_dialog_window(d.title, kFileDialogWidth, height, owner, &host);
    if (dialog == nullptr) {
        set_common_dialog_error(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    run_dialog(dialog, owner, &d.ended);
    set_common_dialog_error(d.error);
    return d.chosen ? TRUE : FALSE;
}

}  // namespace
}  // namespace winapi

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return winapi::run_file_dialog(lpofn, false);
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return winapi::run_file_dialog(lpofn, true);
}
