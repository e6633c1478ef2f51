// Device contexts: memory DCs over selected bitmaps, surface DCs over window
// pixels, and the drawing attributes each of them carries.
#include "gdi/gdi_internal.h"
#include "gdi/gdi_objects.h"

namespace winapi {

using gdi::DcKind;
using gdi::DeviceContext;

// Returns a null handle when there is no target or no handle can be issued; the fields are filled
// before select_defaults runs, and the DC is marked Surface, so DeleteDC refuses it and only
// gdi_delete_surface_dc removes it.
HDC gdi_create_surface_dc(Surface* target, POINT origin, RECT clip, HWND window) {
    if (target == nullptr) {
        return nullptr;
    }
    HDC handle = nullptr;
    DeviceContext* dc = gdi::insert_dc(&handle);
    if (dc == nullptr) {
        return nullptr;
    }
    dc->kind = DcKind::Surface;
    dc->target = target;
    dc->origin = origin;
    dc->clip = clip;
    dc->window = window;
    gdi::select_defaults(*dc);
    return handle;
}

// Refuses any DC that is not a surface DC, so memory DCs can only be removed through DeleteDC.
BOOL gdi_delete_surface_dc(HDC dc) {
    DeviceContext* context = gdi::find_dc(dc);
    if (context == nullptr || context->kind != DcKind::Surface) {
        return FALSE;
    }
    gdi::remove_dc(dc, *context);
    return TRUE;
}

// Null for a handle that is not a known DC.
HWND gdi_dc_window(HDC dc) {
    const DeviceContext* context = gdi::find_dc(dc);
    return context != nullptr ? context->window : nullptr;
}

}  // namespace winapi

using winapi::gdi::DeviceContext;
using winapi::gdi::find_dc;

// A null hdc is accepted, but a non-null handle that is not a known DC fails; the new memory DC
// gets no target or window here, only the default attributes.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc != nullptr && find_dc(hdc) == nullptr) {
        return nullptr;
    }
    HDC handle = nullptr;
    DeviceContext* dc = winapi::gdi::insert_dc(&handle);
    if (dc == nullptr) {
        return nullptr;
    }
    dc->kind = winapi::gdi::DcKind::Memory;
    winapi::gdi::select_defaults(*dc);
    return handle;
}

BOOL WINAPI DeleteDC(HDC hdc) {
    // Window DCs go back through ReleaseDC or EndPaint.
    DeviceContext* dc = find_dc(hdc);
    if (dc == nullptr || dc->kind != winapi::gdi::DcKind::Memory) {
        return FALSE;
    }
    winapi::gdi::remove_dc(hdc, *dc);
    return TRUE;
}

HWND WINAPI WindowFromDC(HDC hDC) {
    return winapi::gdi_dc_window(hDC);
}

// The stored colour is masked with kColourMask; the return is the earlier colour, or CLR_INVALID
// for an unknown handle.
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = find_dc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->backgroundColour;
    dc->backgroundColour = color & winapi::gdi::kColourMask;
    return previous;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    const DeviceContext* dc = find_dc(hdc);
    return dc != nullptr ? dc->backgroundColour : CLR_INVALID;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = find_dc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->textColour;
    dc->textColour = color & winapi::gdi::kColourMask;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    const DeviceContext* dc = find_dc(hdc);
    return dc != nullptr ? dc->textColour : CLR_INVALID;
}

// Only TRANSPARENT and OPAQUE are kept; any other mode leaves the DC unchanged and returns 0.
int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = find_dc(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    const int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC hdc) {
    const DeviceContext* dc = find_dc(hdc);
    return dc != nullptr ? dc->backgroundMode : 0;
}

// Every mode from BLACKONWHITE to HALFTONE is accepted; in StretchBlt, BLACKONWHITE ANDs and
// WHITEONBLACK ORs the source pixels a shrink drops, while the rest keep one pixel.
int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = find_dc(hdc);
    if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) {
        return 0;
    }
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

int WINAPI GetStretchBltMode(HDC hdc) {
    const DeviceContext* dc = find_dc(hdc);
    return dc != nullptr ? dc->stretchMode : 0;
}

// The same fixed values come back for every known DC, whatever its target; any other index, or an
// unknown handle, gives 0.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
    constexpr int kBitsPerPixel = 32;
    constexpr int kPixelsPerInch = 96;
    if (find_dc(hdc) == nullptr) {
        return 0;
    }
    switch (index) {
        case BITSPIXEL:
            return kBitsPerPixel;
        case PLANES:
            return 1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return kPixelsPerInch;
        default:
            return 0;
    }
}
