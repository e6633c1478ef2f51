// The file dialogs' list of folders and files: a window of its own class with a
// classic scroll bar, small pictures, selection by click and keys, and double-click.
// It tells its parent what happened through WM_COMMAND with its id and a code below.
#pragma once

#include <string>
#include <vector>

#include "controls/list_view_core.h"
#include "dialogs/folder_listing.h"
#include "windows.h"

namespace winapi {

constexpr const char* kFileListClass = "qkFileList";
constexpr WORD kFileListSelChange = 1;  // the user moved the selection
constexpr WORD kFileListActivate = 2;   // double-click on an entry
constexpr WORD kFileListGoUp = 3;       // Backspace: the parent folder, please
constexpr int kFileListRowHeight = 18;
constexpr int kFileListWheelRows = controls::kListWheelRows;

void register_file_list_class();

// Replaces the entries (selection cleared, scrolled to the top). `message` is shown
// instead when there are no entries, and kept as the window text.
void file_list_set_entries(HWND list, std::vector<FolderEntry> entries, const std::string& message);
int file_list_count(HWND list);
int file_list_selected(HWND list);  // -1 for none
const FolderEntry* file_list_entry(HWND list, int index);
// Selects without notifying (-1 clears) and scrolls the entry into view.
void file_list_select(HWND list, int index);
int file_list_first_visible(HWND list);
// The row of an entry in client coordinates; empty when it is scrolled out of view.
RECT file_list_row_rect(HWND list, int index);

}  // namespace winapi
