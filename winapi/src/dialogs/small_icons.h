// The 16 x 16 pictures of the file dialogs (folder, file, up one level), drawn in code
// in the classic style so that no picture file is needed.
#pragma once

#include "windows.h"

namespace winapi {

enum class SmallIcon { kFolder, kFile, kUpFolder };

constexpr int kSmallIconSide = 16;

// Draws the picture with its top-left corner at (x, y); its background stays.
void draw_small_icon(HDC dc, int x, int y, SmallIcon icon);

}  // namespace winapi
