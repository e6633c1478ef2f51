// What the rest of the layer needs from GDI: device contexts on window surfaces,
// bitmaps made from decoded pixels, the system colours and the live-object count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/surface.h"
#include "windows.h"

namespace winapi {

// A device context drawing into `target` (not owned): logical (0,0) lies at `origin`
// (surface coordinates); drawing is clipped to `clip` (surface coordinates, right/bottom
// exclusive) and to the surface. `window` is the window it belongs to (for WindowFromDC etc.).
HDC gdi_create_surface_dc(Surface* target, POINT origin, RECT clip, HWND window);
// Deletes a DC made by gdi_create_surface_dc (used by ReleaseDC and EndPaint); FALSE for any other.
BOOL gdi_delete_surface_dc(HDC dc);
HWND gdi_dc_window(HDC dc);  // nullptr if not a window DC
// A new 32-bit bitmap object holding a copy of `pixels` (width*height, row-major) — for
// LoadBitmapA.
HBITMAP gdi_create_bitmap_from_pixels(int width, int height, const std::uint32_t* pixels);
const Surface* gdi_bitmap_surface(
    HBITMAP bitmap);                        // nullptr for anything that is not a live bitmap
COLORREF gdi_system_colour(int index);      // classic colours: COLOR_BTNFACE (192,192,192) etc.
HBRUSH gdi_system_colour_brush(int index);  // a stock brush of that system colour (never deleted)
std::size_t gdi_live_object_count();  // live brushes, pens, bitmaps, fonts and DCs, stock objects
                                      // excluded

}  // namespace winapi
