// The four message box icons, drawn by the layer itself in the classic style.
#pragma once

#include "windows.h"

namespace winapi {

constexpr int kMessageIconSize = 32;

// Draws the icon of `iconStyle` (MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONWARNING
// or MB_ICONERROR) with its top-left corner at (x, y), blended over `background`.
// Other values draw nothing.
void draw_message_icon(HDC dc, int x, int y, UINT iconStyle, COLORREF background);

}  // namespace winapi
