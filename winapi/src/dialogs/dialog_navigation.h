// The keyboard of the layer's own dialogs, as the platform's dialog manager gives it:
// Tab and Shift+Tab through the WS_TABSTOP controls in creation order, arrows within
// a WS_GROUP group, and the &-marked letters (mnemonics) of labels and buttons.
// Each control says which keys it keeps for itself through WM_GETDLGCODE.
#pragma once

#include "windows.h"

namespace winapi {

// Tab, arrows and mnemonic characters aimed at `dialog` or one of its controls;
// true when `msg` was used and must not be dispatched. Enter and Escape are left to
// the caller, whose rules for them differ (a message box without Cancel ignores
// Escape).
bool dialog_navigation_key(HWND dialog, const MSG& msg);

// The direct child of `dialog` whose text marks `letter` (any case) as its mnemonic,
// searched in creation order after `after` (from the first child when `after` is
// not a child), wrapping round; nullptr when none. Only labels and buttons count.
HWND mnemonic_control(HWND dialog, HWND after, char letter);

// Focus given by the keyboard: a field's text is selected so typing replaces it.
void focus_by_keyboard(HWND control);

}  // namespace winapi
