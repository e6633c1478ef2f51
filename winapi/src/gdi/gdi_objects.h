// The graphics part's own records: drawing objects, device contexts and the two
// checked tables that hand out their handles. Shared by the gdi/*.cpp files only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/handle_table.h"
#include "core/surface.h"
#include "windef.h"
#include "wingdi.h"
#include "winuser.h"

namespace winapi::gdi {

enum class ObjectKind : std::uint8_t { Brush, Pen, Bitmap, Font };

struct GdiObject {
    ObjectKind kind = ObjectKind::Brush;
    bool stock = false;   // made by the layer, shared, never deleted
    bool hollow = false;  // NULL_BRUSH, or a pen of style PS_NULL
    COLORREF colour = 0;  // brushes and pens
    int penWidth = 1;     // pens: width in pixels, at least 1
    int selections = 0;   // device contexts that currently hold it
    Surface pixels;       // bitmaps
};

enum class DcKind : std::uint8_t { Memory, Surface };

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    Surface* target = nullptr;  // memory DCs: the selected bitmap's pixels
    POINT origin{0, 0};         // surface position of logical (0,0)
    RECT clip{0, 0, 0, 0};      // surface coordinates, right/bottom exclusive
    HWND window = nullptr;

    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ bitmap = nullptr;  // memory DCs only
    HGDIOBJ font = nullptr;
    // Selected objects cannot be deleted, so these stay valid while selected.
    GdiObject* brushObject = nullptr;
    GdiObject* penObject = nullptr;
    GdiObject* bitmapObject = nullptr;
    GdiObject* fontObject = nullptr;

    COLORREF backgroundColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    int backgroundMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
};

// System colour indices run from 0 to COLOR_MENUBAR (30); some have no colour.
constexpr int kSystemColourCount = 31;
// GetStockObject's indices run up to DEFAULT_GUI_FONT.
constexpr int kStockIndexCount = DEFAULT_GUI_FONT + 1;
// Deleted brushes and pens kept for reuse, so that painting which makes and deletes
// objects per cell does not go to the heap each time.
constexpr std::size_t kSpareObjectLimit = 64;

// Every object of the graphics part lives in these two tables; the stock objects
// are made once, up front, and never leave.
struct GdiState {
    HandleTable<GdiObject> objects{kGdiObjectTag};
    HandleTable<DeviceContext> deviceContexts{kDeviceContextTag};
    std::array<HGDIOBJ, kStockIndexCount> stock{};
    std::array<HBRUSH, kSystemColourCount> systemBrushes{};
    HGDIOBJ defaultBitmap = nullptr;
    std::size_t stockCount = 0;
    std::vector<std::unique_ptr<GdiObject>> spareObjects;

    GdiState();  // makes the stock objects
};

// Inline, so the drawing calls reach the tables without a call per lookup.
inline GdiState& state() {
    static GdiState instance;
    return instance;
}
inline HandleTable<GdiObject>& objects() {
    return state().objects;
}
inline HandleTable<DeviceContext>& device_contexts() {
    return state().deviceContexts;
}

// The stock object of GetStockObject's index, or nullptr.
HGDIOBJ stock_object(int index);
// The stock brush of a system colour index, or nullptr for an index without a colour.
HBRUSH system_brush(int index);
// Classic colour of a system colour index; `known` tells whether the index has one.
COLORREF system_colour(int index, bool* known);
// The stock 1 x 1 bitmap every new memory DC starts with.
HGDIOBJ default_bitmap();

inline GdiObject* find_object(HGDIOBJ handle) {
    return objects().find(handle);
}
inline DeviceContext* find_dc(HDC handle) {
    return device_contexts().find(handle);
}

HGDIOBJ insert_object(std::unique_ptr<GdiObject> object);

// Puts a DC's default objects in place (stock white brush, black pen, system font and,
// for memory DCs, the default bitmap).
void select_defaults(DeviceContext& dc);
// Releases every object a DC holds, before the DC is deleted.
void release_selections(DeviceContext& dc);

// The part of the DC's surface that may be drawn on: its clip within the surface.
// Empty (left >= right) when there is nothing to draw on.
inline RECT drawable_area(const DeviceContext& dc) {
    if (dc.target == nullptr) {
        return RECT{0, 0, 0, 0};
    }
    const RECT area{dc.clip.left > 0 ? dc.clip.left : 0, dc.clip.top > 0 ? dc.clip.top : 0,
                    dc.clip.right < dc.target->width ? dc.clip.right : dc.target->width,
                    dc.clip.bottom < dc.target->height ? dc.clip.bottom : dc.target->height};
    if (area.left >= area.right || area.top >= area.bottom) {
        return RECT{0, 0, 0, 0};
    }
    return area;
}

// Colours handed in for drawing keep only their 24 colour bits.
constexpr COLORREF kColourMask = 0x00FFFFFF;

}  // namespace winapi::gdi
