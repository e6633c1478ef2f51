// The file dialogs' controls and places, for the dialog itself and for tests that
// drive it with input.
#pragma once

#include "dialog_control_ids.h"
#include "windows.h"

namespace winapi {

// The controls' ids are the published ones programs and tests find them by.
using dialog_ids::kFileListId;
using dialog_ids::kFileNameId;
using dialog_ids::kFileTypeId;
using dialog_ids::kLookInId;
using dialog_ids::kReadOnlyId;

constexpr const char* kReadOnlyText = "Open as &read-only";

// Client size and places, in dialog client coordinates.
constexpr int kFileDialogWidth = 440;
constexpr int kFileDialogHeight = 280;
constexpr int kFileDialogHeightWithReadOnly = 300;  // one row more, under the file type
constexpr RECT kLookInLabelPlace{8, 13, 70, 27};
constexpr RECT kLookInPlace{72, 9, 378, 31};
constexpr RECT kUpButtonPlace{386, 8, 410, 32};
constexpr RECT kFileListPlace{8, 40, 432, 212};
constexpr RECT kFileNameLabelPlace{8, 224, 92, 238};
constexpr RECT kFileNamePlace{96, 220, 336, 242};
constexpr RECT kFileTypeLabelPlace{8, 252, 92, 266};
constexpr RECT kFileTypePlace{96, 248, 336, 270};
constexpr RECT kOkButtonPlace{348, 219, 432, 243};
constexpr RECT kCancelButtonPlace{348, 247, 432, 271};
constexpr RECT kReadOnlyPlace{96, 276, 336, 294};

}  // namespace winapi
