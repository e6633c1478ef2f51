// The font dialog's controls, places and texts, for the dialog itself and for tests
// that drive it with input.
#pragma once

#include <string>

#include "dialog_control_ids.h"
#include "dialogs/font_catalog.h"
#include "windows.h"

namespace winapi {

// The controls' ids are the published ones programs and tests find them by.
using dialog_ids::kColourComboId;
using dialog_ids::kFontListId;
using dialog_ids::kFontNameId;
using dialog_ids::kSizeListId;
using dialog_ids::kSizeNameId;
using dialog_ids::kStrikeoutId;
using dialog_ids::kStyleListId;
using dialog_ids::kStyleNameId;
using dialog_ids::kUnderlineId;

// Client size and places, in dialog client coordinates.
constexpr int kFontDialogWidth = 436;
constexpr int kFontDialogHeight = 290;
constexpr RECT kFontLabelPlace{8, 8, 168, 22};
constexpr RECT kFontNamePlace{8, 24, 168, 46};
constexpr RECT kFontListPlace{8, 46, 168, 162};
constexpr RECT kStyleLabelPlace{176, 8, 286, 22};
constexpr RECT kStyleNamePlace{176, 24, 286, 46};
constexpr RECT kStyleListPlace{176, 46, 286, 162};
constexpr RECT kSizeLabelPlace{294, 8, 344, 22};
constexpr RECT kSizeNamePlace{294, 24, 344, 46};
constexpr RECT kSizeListPlace{294, 46, 344, 162};
constexpr RECT kFontOkPlace{356, 24, 428, 48};
constexpr RECT kFontCancelPlace{356, 54, 428, 78};
constexpr RECT kEffectsGroupPlace{8, 172, 168, 282};
constexpr RECT kStrikeoutPlace{18, 190, 158, 208};
constexpr RECT kUnderlinePlace{18, 212, 158, 230};
constexpr RECT kColourLabelPlace{18, 236, 158, 250};
constexpr RECT kColourComboPlace{18, 252, 158, 274};
constexpr RECT kSampleGroupPlace{176, 172, 428, 282};
constexpr RECT kSampleArea{186, 190, 418, 272};

constexpr const char* kSampleText = "AaBbYyZz";
constexpr const char* kNoSuchFontText =
    "There is no font with that name.\nChoose a font from the list of fonts.";
constexpr const char* kNoSuchStyleText =
    "There is no style of this font with that name.\nChoose a style from the list of styles.";
constexpr const char* kSizeNotNumberText = "Size must be a number.";
// Completed with the smallest and largest size: "Size must be between 8 and 72 points."
std::string size_range_text(int min, int max);

// Tests show a fixed catalog instead of the installed one, so that a picture of the
// dialog does not depend on the machine's fonts; nullptr goes back to fontconfig.
// The catalog must outlive the dialogs shown with it.
void set_font_catalog_for_testing(const FontCatalog* catalog);

}  // namespace winapi
