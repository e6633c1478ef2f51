// GetOpenFileNameA and GetSaveFileNameA: a modal dialog with the current folder, its
// list of folders and files, the file-name field, the file-type choice and, in the
// Open dialog unless OFN_HIDEREADONLY, the "Open as read-only" box whose state
// OFN_READONLY carries. The platform's Save dialog has no such box. A dialog given no
// start folder starts where the program's last one returned a file.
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
#include "dialogs/last_folder.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/small_icons.h"

namespace winapi {
namespace {

// GetWindowTextA copies at most this many characters into control_text's buffer, so longer field
// text arrives cut short.
constexpr std::size_t kMaxTypedName = 4096;  // longer than any path the disk accepts

// Every handler below reads and changes this one record, which run_file_dialog keeps on its stack
// and hands to file_dialog_proc as the host's state pointer.
struct FileDialog {
    OPENFILENAMEA* record = nullptr;
    bool saving = false;
    std::string title;
    std::vector<FilterPair> filters;
    // Index into filters, 0-based, used only when filters is non-empty; it follows the selected
    // item of the Files of type box.
    std::size_t filterPair = 0;
    std::string typedPattern;  // a pattern typed into the name field; wins over the filter
    std::string folder;
    // Item i of the Look in combo box is chain[i], because enter_folder fills the box from this
    // vector in order; the CBN_SELCHANGE handler relies on that match.
    std::vector<std::string> chain;  // the "Look in" entries
    std::string startName;

    HWND dialog = nullptr;
    HWND lookIn = nullptr;
    HWND list = nullptr;
    HWND name = nullptr;
    HWND types = nullptr;
    // True between a left press on the painted up button and its release or loss of capture;
    // paint_up_button draws the button sunken while it is set.
    bool upPressed = false;

    // ended stops run_dialog's loop; chosen and error become run_file_dialog's return value and
    // the CommDlgExtendedError code.
    bool ended = false;
    bool chosen = false;
    DWORD error = 0;
};

bool shows_read_only_box(const OPENFILENAMEA& record, bool saving) {
    return !saving && (record.Flags & OFN_HIDEREADONLY) == 0;
}

std::string control_text(HWND control) {
    std::vector<char> buffer(kMaxTypedName + 1, '\0');
    const int length = GetWindowTextA(control, buffer.data(), static_cast<int>(buffer.size()));
    // GetWindowTextA returns the count copied without the zero, and 0 for empty text or failure,
    // so a failure yields an empty string.
    return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

std::vector<std::string> active_patterns(const FileDialog& fileDialog) {
    // A confirmed typed pattern wins over the chosen type; with neither, the empty list lets
    // any_pattern_matches pass every name. For example, a typed "*.c;*.h" gives the two patterns
    // "*.c" and "*.h".
    if (!fileDialog.typedPattern.empty()) {
        return split_patterns(fileDialog.typedPattern);
    }
    if (fileDialog.filters.empty()) {
        return {};
    }
    return split_patterns(fileDialog.filters[fileDialog.filterPair].patterns);
}

void refill_list(FileDialog& fileDialog) {
    // A readable folder passes an empty text; an unreadable one passes its failure text along with
    // whatever entries were listed.
    FolderListing listing = list_folder(fileDialog.folder, active_patterns(fileDialog));
    file_list_set_entries(fileDialog.list, std::move(listing.entries),
                          listing.readable ? std::string() : unreadable_folder_text(listing.error));
}

void enter_folder(FileDialog& fileDialog, const std::string& folder) {
    // The folder is stored first because refill_list, called last, lists fileDialog.folder.
    fileDialog.folder = folder;
    fileDialog.chain = folder_chain(folder);
    SendMessageA(fileDialog.lookIn, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : fileDialog.chain) {
        SendMessageA(fileDialog.lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    // The box shows its last entry as the selection.
    SendMessageA(fileDialog.lookIn, CB_SETCURSEL, fileDialog.chain.size() - 1, 0);
    refill_list(fileDialog);
}

// After a refusal the name is selected, so the next typing replaces it.
void refuse(FileDialog& fileDialog, const std::string& text) {
    // MessageBoxA blocks until the warning is closed; the dialog stays open because ended is not
    // set.
    MessageBoxA(fileDialog.dialog, text.c_str(), fileDialog.title.c_str(), MB_OK | MB_ICONWARNING);
    SetFocus(fileDialog.name);
    SendMessageA(fileDialog.name, EM_SETSEL, 0, -1);
}

void finish(FileDialog& fileDialog, bool chosen, DWORD error) {
    // ended is the flag run_dialog was given, so once it is set the modal loop ends and
    // run_file_dialog returns chosen.
    fileDialog.chosen = chosen;
    fileDialog.error = error;
    fileDialog.ended = true;
}

// A typed file name: the default extension, the flag checks, then the answer.
void choose_file(FileDialog& fileDialog, std::string path) {
    const char* extension = fileDialog.record->lpstrDefExt;
    const std::string extended = with_default_extension(path, extension);
    // Save always takes the extended form; Open takes it only when the name as typed does not
    // exist and the extended one does, so an existing file without an extension can still be
    // opened as typed.
    if (fileDialog.saving || (!path_exists(path) && path_exists(extended))) {
        path = extended;
    }
    // check_choice weighs the final path against the Save or Open case and the caller's flags; a
    // refusal keeps the dialog open.
    const ChoiceCheck check = check_choice(path, fileDialog.saving, fileDialog.record->Flags);
    if (check.verdict == ChoiceCheck::Verdict::kRefuse) {
        refuse(fileDialog, check.message);
        return;
    }
    // Any answer but Yes leaves the dialog open with the name selected, as after a refusal.
    if (check.verdict == ChoiceCheck::Verdict::kAsk &&
        MessageBoxA(fileDialog.dialog, check.message.c_str(), fileDialog.title.c_str(),
                    MB_YESNO | MB_ICONWARNING) != IDYES) {
        SetFocus(fileDialog.name);
        SendMessageA(fileDialog.name, EM_SETSEL, 0, -1);
        return;
    }
    // With no filters npos is passed, and store_file_choice then leaves nFilterIndex as the caller
    // set it.
    const DWORD error =
        store_file_choice(*fileDialog.record, path,
                          fileDialog.filters.empty() ? std::string::npos : fileDialog.filterPair);
    // The box's state is copied only after the answer was stored and only when the box was
    // created; otherwise OFN_READONLY stays as the caller set it.
    if (error == 0 && shows_read_only_box(*fileDialog.record, fileDialog.saving)) {
        const bool checked = SendMessageA(GetDlgItem(fileDialog.dialog, kReadOnlyId), BM_GETCHECK,
                                          0, 0) == BST_CHECKED;
        fileDialog.record->Flags =
            checked ? (fileDialog.record->Flags | OFN_READONLY)
                    : (fileDialog.record->Flags & ~static_cast<DWORD>(OFN_READONLY));
    }
    if (error == 0) {
        // Only a successful choice is remembered, so a later dialog without a start folder opens
        // in this file's folder.
        remember_folder(parent_folder(path));
    }
    // A storing failure also ends the dialog, with FALSE and that code, for example
    // FNERR_BUFFERTOOSMALL.
    finish(fileDialog, error == 0, error);
}

void on_ok(FileDialog& fileDialog) {
    const int selected = file_list_selected(fileDialog.list);
    const FolderEntry* entry = file_list_entry(fileDialog.list, selected);
    // With the list focused and a folder selected, Open enters that folder instead of reading the
    // name field; in every other case the typed text decides.
    if (GetFocus() == fileDialog.list && entry != nullptr && entry->folder) {
        enter_folder(fileDialog, join_path(fileDialog.folder, entry->name));
        return;
    }
    const std::string typed = control_text(fileDialog.name);
    const TypedName resolved = resolve_typed_name(fileDialog.folder, typed);
    switch (resolved.kind) {
        // Nothing to act on: the dialog stays as it is.
        case TypedName::Kind::kNothing:
            return;
        case TypedName::Kind::kFolder:
            enter_folder(fileDialog, resolved.path);
            // After entering a typed folder the field shows the active typed pattern again, or
            // goes empty when there is none.
            SetWindowTextA(fileDialog.name, fileDialog.typedPattern.c_str());
            return;
        case TypedName::Kind::kPattern:
            // The pattern is stored before enter_folder, whose refill_list reads it through
            // active_patterns, so the new folder is listed with it.
            fileDialog.typedPattern = resolved.pattern;
            enter_folder(fileDialog, resolved.path);
            SetWindowTextA(fileDialog.name, resolved.pattern.c_str());
            return;
        case TypedName::Kind::kMissingFolder:
            // A folder part that does not exist is refused and the dialog stays open.
            refuse(fileDialog, folder_not_found_text(resolved.path));
            return;
        case TypedName::Kind::kFile:
            choose_file(fileDialog, resolved.path);
            return;
    }
}

void on_list(FileDialog& fileDialog, WORD code) {
    const FolderEntry* entry =
        file_list_entry(fileDialog.list, file_list_selected(fileDialog.list));
    switch (code) {
        // A selected file copies its name into the field; selecting a folder leaves the field as
        // it is.
        case kFileListSelChange:
            if (entry != nullptr && !entry->folder) {
                SetWindowTextA(fileDialog.name, entry->name.c_str());
            }
            break;
        case kFileListActivate:
            if (entry == nullptr) {
                break;
            }
            if (entry->folder) {
                enter_folder(fileDialog, join_path(fileDialog.folder, entry->name));
            } else {
                // The field gets the name first, so a refusal inside choose_file selects the
                // activated name.
                SetWindowTextA(fileDialog.name, entry->name.c_str());
                choose_file(fileDialog, join_path(fileDialog.folder, entry->name));
            }
            break;
        case kFileListGoUp:
            // The list's go-up request does the same as the painted up button.
            enter_folder(fileDialog, parent_folder(fileDialog.folder));
            break;
        default:
            break;
    }
}

void on_command(FileDialog& fileDialog, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // Only BN_CLICKED counts for the two buttons; other notifications with these ids are ignored.
    if (id == IDOK && code == BN_CLICKED) {
        on_ok(fileDialog);
    } else if (id == IDCANCEL && code == BN_CLICKED) {
        // Cancel ends with chosen false and error 0, so CommDlgExtendedError reports 0 afterwards.
        finish(fileDialog, false, 0);
    } else if (id == kFileListId) {
        on_list(fileDialog, code);
    } else if (id == kLookInId && code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageA(fileDialog.lookIn, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives a negative value when nothing is selected; the bounds check also
        // covers a box and a chain out of step.
        if (index >= 0 && static_cast<std::size_t>(index) < fileDialog.chain.size()) {
            enter_folder(fileDialog, fileDialog.chain[static_cast<std::size_t>(index)]);
        }
    } else if (id == kFileTypeId && code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageA(fileDialog.types, CB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < fileDialog.filters.size()) {
            // filterPair is set before refill_list, and clearing typedPattern is what lets
            // active_patterns use the new pair.
            fileDialog.filterPair = static_cast<std::size_t>(index);
            // The name field keeps what it holds, as the platform's does.
            fileDialog.typedPattern.clear();
            refill_list(fileDialog);
        }
    }
}

// Creation order is the Tab order; each label starts the group of the field it names,
// so its mnemonic leads there.
void create_controls(FileDialog& fileDialog) {
    // The list's window class must be registered before create_control names kFileListClass.
    register_file_list_class();
    constexpr DWORD kStop = WS_TABSTOP;
    create_control(fileDialog.dialog, "Static", "Look &in:", SS_LEFT | WS_GROUP, 0,
                   kLookInLabelPlace, 0);
    fileDialog.lookIn =
        create_control(fileDialog.dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | kStop, 0,
                       kLookInPlace, kLookInId);
    // WS_GROUP here ends the Look in group, so arrow keys in that group do not reach the list.
    fileDialog.list =
        create_control(fileDialog.dialog, kFileListClass, "", WS_VSCROLL | WS_GROUP | kStop,
                       WS_EX_CLIENTEDGE, kFileListPlace, kFileListId);
    create_control(fileDialog.dialog, "Static", "File &name:", SS_LEFT | WS_GROUP, 0,
                   kFileNameLabelPlace, 0);
    fileDialog.name =
        create_control(fileDialog.dialog, "Edit", fileDialog.startName.c_str(),
                       ES_AUTOHSCROLL | kStop, WS_EX_CLIENTEDGE, kFileNamePlace, kFileNameId);
    create_control(fileDialog.dialog, "Static", "Files of &type:", SS_LEFT | WS_GROUP, 0,
                   kFileTypeLabelPlace, 0);
    fileDialog.types =
        create_control(fileDialog.dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | kStop, 0,
                       kFileTypePlace, kFileTypeId);
    // The box starts checked when the caller set OFN_READONLY; choose_file reads it back on
    // success.
    if (shows_read_only_box(*fileDialog.record, fileDialog.saving)) {
        HWND readOnly =
            create_control(fileDialog.dialog, "Button", kReadOnlyText,
                           BS_AUTOCHECKBOX | WS_GROUP | kStop, 0, kReadOnlyPlace, kReadOnlyId);
        SendMessageA(readOnly, BM_SETCHECK,
                     (fileDialog.record->Flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }
    create_control(fileDialog.dialog, "Button", fileDialog.saving ? "&Save" : "&Open",
                   BS_DEFPUSHBUTTON | WS_GROUP | kStop, 0, kOkButtonPlace, IDOK);
    // Without WS_GROUP, Cancel joins the group started by the OK button, so arrow keys move
    // between the two.
    create_control(fileDialog.dialog, "Button", "Cancel", BS_PUSHBUTTON | kStop, 0,
                   kCancelButtonPlace, IDCANCEL);
    // Descriptions are added in filter order, so a combo index is an index into filters, as
    // on_command assumes.
    for (const FilterPair& pair : fileDialog.filters) {
        SendMessageA(fileDialog.types, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(pair.description.c_str()));
    }
    if (!fileDialog.filters.empty()) {
        SendMessageA(fileDialog.types, CB_SETCURSEL, fileDialog.filterPair, 0);
    }
    // Entering fills lookIn and list, so it waits until every control exists.
    enter_folder(fileDialog, fileDialog.folder);
    SetFocus(fileDialog.name);
    // The start name is selected so typing replaces it.
    SendMessageA(fileDialog.name, EM_SETSEL, 0, -1);
}

// The up button is no child window: it is drawn on the dialog's own client area at kUpButtonPlace,
// and this is the only painting the dialog does.
void paint_up_button(FileDialog& fileDialog) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(fileDialog.dialog, &paint);
    RECT face = kUpButtonPlace;
    controls::fill_colour(dc, face, COLOR_BTNFACE);
    int shift = 0;
    if (fileDialog.upPressed) {
        controls::draw_sunken_edge(dc, face);
        shift = 1;
    } else {
        controls::draw_raised_edge(dc, face);
    }
    // The icon is centred in the 24 by 24 face and moved one pixel right and down while pressed: x
    // is 386 + (24 - kSmallIconSide) / 2, plus 1 when sunken.
    const int x = face.left + (face.right - face.left - kSmallIconSide) / 2 + shift;
    const int y = face.top + (face.bottom - face.top - kSmallIconSide) / 2 + shift;
    draw_small_icon(dc, x, y, SmallIcon::kUpFolder);
    EndPaint(fileDialog.dialog, &paint);
}

bool in_up_button(LPARAM lParam) {
    // Mouse messages carry client coordinates, the same space as kUpButtonPlace; GET_X_LPARAM
    // keeps the sign, so points left of or above the dialog are negative.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&kUpButtonPlace, point) != FALSE;
}

LRESULT file_dialog_proc(void* state, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialog& fileDialog = *static_cast<FileDialog*>(state);
    switch (message) {
        case WM_CREATE:
            // The handle is stored before create_controls, which creates every control as a child
            // of fileDialog.dialog.
            fileDialog.dialog = dialog;
            create_controls(fileDialog);
            return 0;
        case WM_COMMAND:
            on_command(fileDialog, wParam);
            return 0;
        case WM_PAINT:
            paint_up_button(fileDialog);
            return 0;
        case WM_LBUTTONDOWN:
            if (in_up_button(lParam)) {
                fileDialog.upPressed = true;
                // Capture makes the release arrive here even outside the dialog; only the button's
                // rectangle is redrawn, without erasing.
                SetCapture(dialog);
                InvalidateRect(dialog, &kUpButtonPlace, FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
            if (fileDialog.upPressed) {
                fileDialog.upPressed = false;
                ReleaseCapture();
                InvalidateRect(dialog, &kUpButtonPlace, FALSE);
                // As with a push button, the folder changes only when the release is inside the
                // button.
                if (in_up_button(lParam)) {
                    enter_folder(fileDialog, parent_folder(fileDialog.folder));
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Capture taken by another window clears the pressed look; after the ReleaseCapture
            // above, upPressed is already false, so this does nothing.
            if (fileDialog.upPressed) {
                fileDialog.upPressed = false;
                InvalidateRect(dialog, &kUpButtonPlace, FALSE);
            }
            return 0;
        default:
            // All other messages, keyboard ones included, get the default handling.
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

BOOL run_file_dialog(LPOPENFILENAMEA record, bool saving) {
    // A bad record fails before any window exists, with the reason kept for CommDlgExtendedError.
    const DWORD invalid = check_file_record(record);
    if (invalid != 0) {
        set_common_dialog_error(invalid);
        return FALSE;
    }
    FileDialog fileDialog;
    fileDialog.record = record;
    fileDialog.saving = saving;
    fileDialog.title =
        record->lpstrTitle != nullptr ? record->lpstrTitle : (saving ? "Save As" : "Open");
    fileDialog.filters = parse_filter(record->lpstrFilter);
    // nFilterIndex is 1-based; 0 or a number beyond the pairs picks the first pair, while 2 of 3
    // pairs gives index 1.
    fileDialog.filterPair = chosen_filter_pair(record->nFilterIndex, fileDialog.filters.size());
    const std::string startText = initial_file_text(*record);
    // The start folder comes from lpstrInitialDir, the start text and the remembered last folder,
    // as initial_folder weighs them.
    fileDialog.folder =
        initial_folder(record->lpstrInitialDir, startText.c_str(), remembered_folder());
    fileDialog.startName = startText;
    // A start text holding a path leaves only the part file_name_of gives in the name field, or
    // nothing when the whole text names a folder.
    if (startText.find('/') != std::string::npos) {
        fileDialog.startName = is_folder(normalise_path(expand_home(startText)))
                                   ? std::string()
                                   : file_name_of(startText);
    }
    // A pattern given as the start name only fills the name field: the list follows
    // the chosen type, as on the platform, until a pattern is typed and confirmed.

    HWND owner =
        record->hwndOwner != nullptr && IsWindow(record->hwndOwner) ? record->hwndOwner : nullptr;
    // The host hands &fileDialog to file_dialog_proc as its state; fileDialog lives in this frame
    // until run_dialog returns.
    DialogHost host{file_dialog_proc, &fileDialog};
    // The extra 20 pixels hold the read-only row, whose place ends at 294.
    const int height =
        shows_read_only_box(*record, saving) ? kFileDialogHeightWithReadOnly : kFileDialogHeight;
    HWND dialog = create_dialog_window(fileDialog.title, kFileDialogWidth, height, owner, &host);
    if (dialog == nullptr) {
        set_common_dialog_error(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // run_dialog returns once finish has set ended.
    run_dialog(dialog, owner, &fileDialog.ended);
    // The code is set after every run, so a cancel or success clears an earlier failure's code.
    set_common_dialog_error(fileDialog.error);
    return fileDialog.chosen ? TRUE : FALSE;
}

}  // namespace
}  // namespace winapi

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return winapi::run_file_dialog(lpofn, false);
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return winapi::run_file_dialog(lpofn, true);
}
