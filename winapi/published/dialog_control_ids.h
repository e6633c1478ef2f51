// The control ids of the layer's standard dialogs, for programs and tests that find
// a dialog's controls with GetDlgItem to read or fill them in as a user would. The
// layer numbers these controls its own way, so they live here rather than beside
// the platform's names, and the dialogs themselves take them from here; OK and
// Cancel are the usual IDOK and IDCANCEL.
#pragma once

namespace dialog_ids {

// Open and Save As.
constexpr int kLookInId = 201;  // the folder combo box
constexpr int kFileListId = 202;
constexpr int kFileNameId = 203;
constexpr int kFileTypeId = 204;
constexpr int kReadOnlyId = 205;

// Color.
constexpr int kRedFieldId = 301;
constexpr int kGreenFieldId = 302;
constexpr int kBlueFieldId = 303;
constexpr int kAddCustomId = 304;
constexpr int kDefineCustomId = 305;

// Font.
constexpr int kFontNameId = 401;
constexpr int kFontListId = 402;
constexpr int kStyleNameId = 403;
constexpr int kStyleListId = 404;
constexpr int kSizeNameId = 405;
constexpr int kSizeListId = 406;
constexpr int kStrikeoutId = 407;
constexpr int kUnderlineId = 408;
constexpr int kColourComboId = 409;

}  // namespace dialog_ids
