// What the rest of the layer (controls, dialogs, message boxes) needs from GDI's
// text beyond the public functions: the stock GUI font and the engine behind a font.
#pragma once

#include "windows.h"

namespace fontengine {
class Font;
}

namespace winapi {

// The stock DEFAULT_GUI_FONT ("DejaVu Sans", LOGFONT height -11, antialiased).
HFONT default_gui_font();
// The engine font that draws `font`; a NULL font gives the default GUI font's.
// nullptr only for a handle that is not a live font, or when no font at all can
// be opened on this machine.
fontengine::Font* font_engine_of(HFONT font);

}  // namespace winapi
