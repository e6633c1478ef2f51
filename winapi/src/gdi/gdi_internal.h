// What the rest of the layer needs from GDI: device contexts on window surfaces,
// bitmaps made from decoded pixels, the system colours, the live-object count and
// the debug checks of DC use.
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
// Deletes a DC made by gdi_create_surface_dc (ReleaseDC and EndPaint reach it through
// gdi_give_back_dc); FALSE for any other.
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

// Debug checks of how programs use device contexts and drawing objects
// (gdi/usage_checks.cpp), in the spirit of checking a frame's stacks at its end: a
// window DC still out when the message loop comes round again, BeginPaint without
// EndPaint, a DC given back the wrong way or twice, and a drawing object deleted while
// a DC holds it are reported on standard error, one line each. The bookkeeping always
// runs; the reports are on in builds without NDEBUG, and in any build
// QKWIN_GDI_CHECKS=1 turns them on and QKWIN_GDI_CHECKS=0 off.
enum class DcSource : std::uint8_t { Layer, GetDC, BeginPaint };
// Marks a window DC as handed to the program by GetDC or BeginPaint.
void gdi_note_dc_handed_out(HDC dc, DcSource source);
// ReleaseDC (way GetDC) and EndPaint (way BeginPaint): deletes a window DC, reporting
// one given back the other way or one that is not out at all. FALSE when `dc` is
// not a window DC.
BOOL gdi_give_back_dc(HDC dc, DcSource way, HWND window);
// DeleteObject's report of an object that a DC still holds.
void gdi_report_delete_of_selected(const char* kind);
// The message loop's boundary (GetMessageA, PeekMessageA): reports the window DCs
// that handlers which have since returned still hold. Inside a nested loop run by a
// handler, the DCs that handler and the ones around it hold are theirs to keep.
void gdi_check_loop_boundary();
// Brackets a message's dispatch to its window procedure, for the boundary's depth.
class GdiDispatchFrame {
  public:
    GdiDispatchFrame();
    ~GdiDispatchFrame();
    GdiDispatchFrame(const GdiDispatchFrame&) = delete;
    GdiDispatchFrame& operator=(const GdiDispatchFrame&) = delete;
};

}  // namespace winapi
