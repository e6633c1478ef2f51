// The system clipboard's text, for the edit control's cut, copy and paste: SDL's
// clipboard on the SDL2 display, a buffer in memory on the headless one.
#pragma once

#include <string>

namespace winapi {

void clipboard_set_text(const std::string& text);
std::string clipboard_text();

}  // namespace winapi
