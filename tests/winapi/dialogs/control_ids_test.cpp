// The published dialog control ids must be the ones the dialogs use; a change on
// either side stops the build here instead of breaking programs that automate them.
#include "dialog_control_ids.h"
#include "dialogs/colour_dialog_internal.h"
#include "dialogs/file_dialog_internal.h"
#include "dialogs/font_dialog_internal.h"

namespace {

static_assert(dialog_ids::kLookInId == winapi::kLookInId);
static_assert(dialog_ids::kFileListId == winapi::kFileListId);
static_assert(dialog_ids::kFileNameId == winapi::kFileNameId);
static_assert(dialog_ids::kFileTypeId == winapi::kFileTypeId);
static_assert(dialog_ids::kReadOnlyId == winapi::kReadOnlyId);
static_assert(dialog_ids::kRedFieldId == winapi::kRedFieldId);
static_assert(dialog_ids::kGreenFieldId == winapi::kGreenFieldId);
static_assert(dialog_ids::kBlueFieldId == winapi::kBlueFieldId);
static_assert(dialog_ids::kAddCustomId == winapi::kAddCustomId);
static_assert(dialog_ids::kDefineCustomId == winapi::kDefineCustomId);
static_assert(dialog_ids::kFontNameId == winapi::kFontNameId);
static_assert(dialog_ids::kFontListId == winapi::kFontListId);
static_assert(dialog_ids::kStyleNameId == winapi::kStyleNameId);
static_assert(dialog_ids::kStyleListId == winapi::kStyleListId);
static_assert(dialog_ids::kSizeNameId == winapi::kSizeNameId);
static_assert(dialog_ids::kSizeListId == winapi::kSizeListId);
static_assert(dialog_ids::kStrikeoutId == winapi::kStrikeoutId);
static_assert(dialog_ids::kUnderlineId == winapi::kUnderlineId);
static_assert(dialog_ids::kColourComboId == winapi::kColourComboId);

}  // namespace
