// The graphics part's own records: drawing objects, device contexts and the two
// checked tables that hand out their handles. Shared by the gdi/*.cpp files only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/handle_table.h"
#include "core/surface.h"
#include "gdi/gdi_internal.h"
#include "windows.h"

namespace winapi::gdi {

enum class ObjectKind : std::uint8_t { Brush, Pen, Bitmap, Font };

// A font object's request and engine font (gdi/font_objects.cpp).
struct FontRecord;

struct GdiObject {
    ObjectKind kind = ObjectKind::Brush;
    bool stock = false;   // made by the layer, shared, never deleted
    bool hollow = false;  // NULL_BRUSH, or a pen of style PS_NULL
    COLORREF colour = 0;  // brushes and pens
    int penWidth = 1;     // pens: width in pixels, at least 1
    int selections = 0;   // device contexts that currently hold it
    Surface pixels;       // bitmaps
    // Fonts; empty for the stock fonts, which draw with the default GUI font.
    std::shared_ptr<const FontRecord> font;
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

    // The debug checks' record of a window DC handed to the program: how, at which
    // message dispatch depth, and whether a report about it went out already.
    DcSource source = DcSource::Layer;
    int dispatchDepth = 0;
    bool reported = false;
};

// System colour indices run from 0 to COLOR_MENUBAR (30); some have no colour.
constexpr int kSystemColourCount = 31;
// GetStockObject's indices run up to DEFAULT_GUI_FONT.
constexpr int kStockIndexCount = DEFAULT_GUI_FONT + 1;
// Every object of the graphics part lives in these two tables, in the tables' own
// slots: painting makes and deletes two objects per cell, and a deleted brush's slot
// is the next one's. The stock objects are made on first need and never leave.
struct GdiState {
    InlineHandleTable<GdiObject> objects{kGdiObjectTag};
    InlineHandleTable<DeviceContext> deviceContexts{kDeviceContextTag};
    std::array<HGDIOBJ, kStockIndexCount> stock{};
    std::array<HBRUSH, kSystemColourCount> systemBrushes{};
    HGDIOBJ defaultBitmap = nullptr;
    std::size_t stockCount = 0;
    bool stockMade = false;
    // The DC found last, and its handle: painting goes to one DC call after call.
    // Cleared when that DC is deleted, so it never holds a stale handle.
    HDC lastDc = nullptr;
    DeviceContext* lastDcRecord = nullptr;
    // The debug checks: window procedures being dispatched to right now, and window
    // DCs handed to the program and not given back (the boundary looks only then).
    int dispatchDepth = 0;
    std::size_t windowDcsOut = 0;
};

// The graphics part's one state. Constant-initialised (it needs no code to start
// empty), so it exists before any static initialiser runs and the drawing calls
// reach it without a first-use check.
extern GdiState gdiState;

inline GdiState& state() {
    return gdiState;
}
inline InlineHandleTable<GdiObject>& objects() {
    return state().objects;
}
inline InlineHandleTable<DeviceContext>& device_contexts() {
    return state().deviceContexts;
}

// Makes the stock objects and system colour brushes, once.
void make_stock_objects();
inline void ensure_stock_objects() {
    if (!state().stockMade) {
        make_stock_objects();
    }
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
    GdiState& s = state();
    if (handle == s.lastDc) {
        return s.lastDcRecord;  // nullptr for a null handle
    }
    DeviceContext* dc = s.deviceContexts.find(handle);
    if (dc != nullptr) {
        s.lastDc = handle;
        s.lastDcRecord = dc;
    }
    return dc;
}

// Moves `object` into a table slot; nullptr when the table is full.
HGDIOBJ insert_object(std::unique_ptr<GdiObject> object);
// Deletes a live object that no DC holds, releasing what it owns.
void remove_object_and_contents(HGDIOBJ handle, GdiObject& object);
// A new device context record in its default state (defaults not yet selected),
// with its handle in *handle; nullptr when the table is full.
DeviceContext* insert_dc(HDC* handle);
// Releases a DC's selections and deletes it.
void remove_dc(HDC handle, DeviceContext& dc);

// "brush", "pen", "bitmap" or "font", for reports.
const char* object_kind_name(ObjectKind kind);

// GetObjectA for a font object: fills a LOGFONTA (gdi/font_objects.cpp).
int describe_font(const GdiObject& font, int size, void* buffer);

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
