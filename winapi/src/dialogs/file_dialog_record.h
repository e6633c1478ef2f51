// The OPENFILENAMEA side of the file dialogs: checking the caller's record, reading
// its start values and writing the answer back within the caller's buffer sizes.
#pragma once

#include <cstddef>
#include <string>

#include "windows.h"

namespace winapi {

// 0 when the record can be used, else the CommDlgExtendedError code.
DWORD check_file_record(const OPENFILENAMEA* record);

// The text in lpstrFile at the start, read no further than nMaxFile bytes.
std::string initial_file_text(const OPENFILENAMEA& record);

// Writes `path` into lpstrFile with nFileOffset, nFileExtension, lpstrFileTitle and
// nFilterIndex (`filterPair` is 0-based; npos when there is no filter). Returns 0, or
// FNERR_BUFFERTOOSMALL when the path and its zero do not fit nMaxFile: then the first two bytes of
// lpstrFile (if there are two) hold the size needed, and nothing else is written.
DWORD store_file_choice(OPENFILENAMEA& record, const std::string& path, std::size_t filterPair);

// The reason of the last failure for CommDlgExtendedError (0 after a cancel or success).
void set_common_dialog_error(DWORD code);

}  // namespace winapi
