// The editor's program-wide objects: its one document, its five windows and the
// pictures loaded once at start-up. Every window procedure works on these.
#pragma once

#include <windows.h>

#include "editor_state.h"

extern EditorState editorState;

// Set once while the windows are created, never changed afterwards.
extern HWND mainWindow;
extern HWND aboutWindow;
extern HWND newFontWindow;
extern HWND optionsWindow;
extern HWND convertWindow;

// The bitmap resources, loaded by load_bitmaps and deleted by release_resources.
extern HBITMAP eraserBitmap;
extern HBITMAP eraserPressedBitmap;
extern HBITMAP pencilBitmap;
extern HBITMAP pencilPressedBitmap;
extern HBITMAP fillBitmap;
extern HBITMAP fillPressedBitmap;
extern HBITMAP bannerBitmap;

// The font last chosen for converting a system font into glyphs; none until then.
extern HFONT conversionFont;
// What the font dialog last returned; the conversion font is made from it unchanged.
extern LOGFONTA fontDescription;
