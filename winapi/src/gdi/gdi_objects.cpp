// Drawing objects (brushes, pens, bitmaps, fonts): creation, stock objects,
// selection into device contexts and deletion, all through checked handles.
#include "gdi/gdi_objects.h"

#include <cstring>
#include <new>

#include "gdi/gdi_internal.h"

namespace winapi {
namespace gdi {
namespace {

template <typename Handle>
Handle create_drawing_tool(ObjectKind kind, COLORREF colour, bool hollow, int penWidth);

// The table has no free slot: grow it, then take the usual way. Out of line, so the
// usual way calls nothing.
template <typename Handle>
[[gnu::noinline]] Handle create_drawing_tool_after_growing(ObjectKind kind, COLORREF colour,
                                                           bool hollow, int penWidth) {
    if (!objects().grow()) {
        return nullptr;
    }
    return create_drawing_tool<Handle>(kind, colour, hollow, penWidth);
}

// Brushes and pens are written straight into a free slot: painting makes and deletes
// two of them per cell. A free slot holds no bitmap or font (remove_object saw to it).
template <typename Handle>
inline Handle create_drawing_tool(ObjectKind kind, COLORREF colour, bool hollow, int penWidth) {
    InlineHandleTable<GdiObject>& table = objects();
    if (!table.hasFreeSlot()) {
        return create_drawing_tool_after_growing<Handle>(kind, colour, hollow, penWidth);
    }
    GdiObject* object = nullptr;
    const std::uintptr_t handle = table.insertFree(&object);
    object->kind = kind;
    object->stock = false;
    object->hollow = hollow;
    object->colour = colour & kColourMask;
    object->penWidth = penWidth;
    object->selections = 0;
    return to_handle<Handle>(handle);
}

HGDIOBJ move_into(InlineHandleTable<GdiObject>& table, std::unique_ptr<GdiObject> object) {
    GdiObject* slot = nullptr;
    const std::uintptr_t handle = table.insert(&slot);
    if (handle == 0) {
        return nullptr;
    }
    *slot = std::move(*object);
    return to_handle<HGDIOBJ>(handle);
}

// Puts `object` into one of a DC's selection slots; returns what the slot held.
// Selections only matter to deletion, which stock objects never see, so they are not
// counted: the stock brush and pen go in and out of a DC with every painted cell.
inline HGDIOBJ swap_selection(HGDIOBJ* slot, GdiObject** slotObject, HGDIOBJ handle,
                              GdiObject* object) {
    const HGDIOBJ previous = *slot;
    GdiObject* held = *slotObject;
    if (held != nullptr && !held->stock) {
        --held->selections;
    }
    if (!object->stock) {
        ++object->selections;
    }
    *slot = handle;
    *slotObject = object;
    return previous;
}

// swap_selection for a DC's brush or pen, which a live DC always holds.
inline HGDIOBJ swap_drawing_tool(HGDIOBJ* slot, GdiObject** slotObject, HGDIOBJ handle,
                                 GdiObject* object) {
    const HGDIOBJ previous = *slot;
    GdiObject* held = *slotObject;
    if (!held->stock) {
        --held->selections;
    }
    if (!object->stock) {
        ++object->selections;
    }
    *slot = handle;
    *slotObject = object;
    return previous;
}

// Points a memory DC at a bitmap's pixels; the selection itself is swap_selection's.
void point_at_bitmap(DeviceContext& dc, GdiObject* bitmap) {
    dc.target = &bitmap->pixels;
    dc.clip = RECT{0, 0, bitmap->pixels.width, bitmap->pixels.height};
}

HGDIOBJ select_font_or_bitmap(DeviceContext& dc, HGDIOBJ handle, GdiObject* object) {
    if (object->kind == ObjectKind::Font) {
        return swap_selection(&dc.font, &dc.fontObject, handle, object);
    }
    if (dc.bitmap == handle) {
        return handle;
    }
    // Only memory DCs take bitmaps, and a bitmap lives in one DC at a time (the
    // shared default bitmap excepted).
    if (dc.kind != DcKind::Memory || (!object->stock && object->selections > 0)) {
        return nullptr;
    }
    point_at_bitmap(dc, object);
    return swap_selection(&dc.bitmap, &dc.bitmapObject, handle, object);
}

bool valid_bitmap_size(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}

// A bitmap object of the given size, or nullptr when its memory cannot be had.
std::unique_ptr<GdiObject> new_bitmap(int width, int height) {
    auto object = std::unique_ptr<GdiObject>(new (std::nothrow) GdiObject);
    if (!object) {
        return nullptr;
    }
    object->kind = ObjectKind::Bitmap;
    object->pixels.width = width;
    object->pixels.height = height;
    try {
        object->pixels.pixels.assign(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return object;
}

}  // namespace

GdiState gdiState;

void make_stock_objects() {
    GdiState& s = state();
    if (s.stockMade) {
        return;
    }
    s.stockMade = true;
    auto& stock = s.stock;
    auto addStock = [&s](std::unique_ptr<GdiObject> object) {
        object->stock = true;
        ++s.stockCount;
        return move_into(s.objects, std::move(object));
    };
    auto solid = [](ObjectKind kind, COLORREF colour) {
        auto object = std::make_unique<GdiObject>();
        object->kind = kind;
        object->colour = colour;
        return object;
    };
    stock[WHITE_BRUSH] = addStock(solid(ObjectKind::Brush, RGB(255, 255, 255)));
    stock[LTGRAY_BRUSH] = addStock(solid(ObjectKind::Brush, RGB(192, 192, 192)));
    stock[GRAY_BRUSH] = addStock(solid(ObjectKind::Brush, RGB(128, 128, 128)));
    stock[DKGRAY_BRUSH] = addStock(solid(ObjectKind::Brush, RGB(64, 64, 64)));
    stock[BLACK_BRUSH] = addStock(solid(ObjectKind::Brush, RGB(0, 0, 0)));
    auto hollowBrush = solid(ObjectKind::Brush, 0);
    hollowBrush->hollow = true;
    stock[NULL_BRUSH] = addStock(std::move(hollowBrush));
    stock[WHITE_PEN] = addStock(solid(ObjectKind::Pen, RGB(255, 255, 255)));
    stock[BLACK_PEN] = addStock(solid(ObjectKind::Pen, RGB(0, 0, 0)));
    auto nullPen = solid(ObjectKind::Pen, 0);
    nullPen->hollow = true;
    stock[NULL_PEN] = addStock(std::move(nullPen));
    // Stock fonts carry no record: text drawing gives them the default GUI font.
    stock[SYSTEM_FONT] = addStock(solid(ObjectKind::Font, 0));
    stock[DEFAULT_GUI_FONT] = addStock(solid(ObjectKind::Font, 0));

    auto bitmap = solid(ObjectKind::Bitmap, 0);
    bitmap->pixels = Surface(1, 1, 0);
    s.defaultBitmap = addStock(std::move(bitmap));

    for (int index = 0; index < kSystemColourCount; ++index) {
        bool known = false;
        const COLORREF colour = system_colour(index, &known);
        if (known) {
            s.systemBrushes[static_cast<std::size_t>(index)] =
                static_cast<HBRUSH>(addStock(solid(ObjectKind::Brush, colour)));
        }
    }
}

HGDIOBJ stock_object(int index) {
    if (index < 0 || index >= kStockIndexCount) {
        return nullptr;
    }
    ensure_stock_objects();
    return state().stock[static_cast<std::size_t>(index)];
}

HGDIOBJ default_bitmap() {
    ensure_stock_objects();
    return state().defaultBitmap;
}

HBRUSH system_brush(int index) {
    if (index < 0 || index >= kSystemColourCount) {
        return nullptr;
    }
    ensure_stock_objects();
    return state().systemBrushes[static_cast<std::size_t>(index)];
}

HGDIOBJ insert_object(std::unique_ptr<GdiObject> object) {
    return move_into(objects(), std::move(object));
}

void remove_object_and_contents(HGDIOBJ handle, GdiObject& object) {
    object = GdiObject{};  // frees a bitmap's pixels or a font's record now
    objects().removeLive(handle);
}

DeviceContext* insert_dc(HDC* handle) {
    DeviceContext* dc = nullptr;
    const std::uintptr_t value = device_contexts().insert(&dc);
    if (value == 0) {
        return nullptr;
    }
    *dc = DeviceContext{};
    *handle = to_handle<HDC>(value);
    return dc;
}

void remove_dc(HDC handle, DeviceContext& dc) {
    release_selections(dc);
    GdiState& s = state();
    if (dc.source != DcSource::Layer) {
        --s.windowDcsOut;
    }
    if (s.lastDc == handle) {
        s.lastDc = nullptr;
        s.lastDcRecord = nullptr;
    }
    s.deviceContexts.remove(handle);
}

void select_defaults(DeviceContext& dc) {
    ensure_stock_objects();
    const GdiState& s = state();
    swap_selection(&dc.brush, &dc.brushObject, s.stock[WHITE_BRUSH],
                   find_object(s.stock[WHITE_BRUSH]));
    swap_selection(&dc.pen, &dc.penObject, s.stock[BLACK_PEN], find_object(s.stock[BLACK_PEN]));
    swap_selection(&dc.font, &dc.fontObject, s.stock[SYSTEM_FONT],
                   find_object(s.stock[SYSTEM_FONT]));
    if (dc.kind == DcKind::Memory) {
        GdiObject* bitmap = find_object(s.defaultBitmap);
        point_at_bitmap(dc, bitmap);
        swap_selection(&dc.bitmap, &dc.bitmapObject, s.defaultBitmap, bitmap);
    }
}

void release_selections(DeviceContext& dc) {
    for (GdiObject* object : {dc.brushObject, dc.penObject, dc.bitmapObject, dc.fontObject}) {
        if (object != nullptr && !object->stock) {
            --object->selections;
        }
    }
    dc.brushObject = dc.penObject = dc.bitmapObject = dc.fontObject = nullptr;
    dc.brush = dc.pen = dc.bitmap = dc.font = nullptr;
    dc.target = nullptr;
}

}  // namespace gdi

HBITMAP gdi_create_bitmap_from_pixels(int width, int height, const std::uint32_t* pixels) {
    if (pixels == nullptr || !gdi::valid_bitmap_size(width, height)) {
        return nullptr;
    }
    auto object = gdi::new_bitmap(width, height);
    if (!object) {
        return nullptr;
    }
    for (std::size_t i = 0; i < object->pixels.pixels.size(); ++i) {
        object->pixels.pixels[i] = pixels[i] & gdi::kColourMask;
    }
    return static_cast<HBITMAP>(gdi::insert_object(std::move(object)));
}

const Surface* gdi_bitmap_surface(HBITMAP bitmap) {
    const gdi::GdiObject* object = gdi::find_object(bitmap);
    if (object == nullptr || object->kind != gdi::ObjectKind::Bitmap) {
        return nullptr;
    }
    return &object->pixels;
}

std::size_t gdi_live_object_count() {
    const gdi::GdiState& s = gdi::state();
    return s.objects.size() - s.stockCount + s.deviceContexts.size();
}

}  // namespace winapi

using winapi::gdi::GdiObject;
using winapi::gdi::ObjectKind;

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    if (winapi::gdi::find_dc(hdc) == nullptr || cx < 0 || cy < 0) {
        return nullptr;
    }
    if (cx == 0 || cy == 0) {
        // As on the platform, an empty request yields the shared 1 x 1 default bitmap.
        return static_cast<HBITMAP>(winapi::gdi::default_bitmap());
    }
    if (!winapi::gdi::valid_bitmap_size(cx, cy)) {
        return nullptr;
    }
    auto object = winapi::gdi::new_bitmap(cx, cy);
    if (!object) {
        return nullptr;
    }
    return static_cast<HBITMAP>(winapi::gdi::insert_object(std::move(object)));
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void* lpBits) {
    constexpr UINT kSupportedBitCount = 32;
    if (nPlanes != 1 || nBitCount != kSupportedBitCount ||
        !winapi::gdi::valid_bitmap_size(nWidth, nHeight)) {
        return nullptr;
    }
    auto object = winapi::gdi::new_bitmap(nWidth, nHeight);
    if (!object) {
        return nullptr;
    }
    if (lpBits != nullptr) {
        // Device bitmaps of 32 bits hold blue, green, red, unused in memory order;
        // the surface keeps colour reference values (red lowest).
        const auto* bytes = static_cast<const unsigned char*>(lpBits);
        for (std::uint32_t& pixel : object->pixels.pixels) {
            pixel = RGB(bytes[2], bytes[1], bytes[0]);
            bytes += 4;
        }
    }
    return static_cast<HBITMAP>(winapi::gdi::insert_object(std::move(object)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return winapi::gdi::create_drawing_tool<HBRUSH>(ObjectKind::Brush, color, false, 1);
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    if (iStyle != PS_SOLID && iStyle != PS_NULL) {
        return nullptr;
    }
    // Width 0 (and, leniently, a negative width) draws one pixel wide, as on the platform.
    return winapi::gdi::create_drawing_tool<HPEN>(ObjectKind::Pen, color, iStyle == PS_NULL,
                                                  cWidth > 1 ? cWidth : 1);
}

HGDIOBJ WINAPI GetStockObject(int i) {
    return winapi::gdi::stock_object(i);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    winapi::gdi::GdiState& state = winapi::gdi::state();
    winapi::gdi::DeviceContext* dc = winapi::gdi::find_dc(hdc);
    GdiObject* object = state.objects.find(h);
    if (dc == nullptr || object == nullptr) {
        return nullptr;
    }
    // Brushes and pens change with every cell the editor paints; keep them direct.
    if (object->kind == ObjectKind::Brush) {
        return winapi::gdi::swap_drawing_tool(&dc->brush, &dc->brushObject, h, object);
    }
    if (object->kind == ObjectKind::Pen) {
        return winapi::gdi::swap_drawing_tool(&dc->pen, &dc->penObject, h, object);
    }
    return winapi::gdi::select_font_or_bitmap(*dc, h, object);
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    winapi::gdi::GdiState& state = winapi::gdi::state();
    GdiObject* object = state.objects.find(ho);
    if (object == nullptr) {
        return FALSE;
    }
    if (object->stock) {
        return TRUE;
    }
    if (object->selections > 0) {
        winapi::gdi_report_delete_of_selected(winapi::gdi::object_kind_name(object->kind));
        return FALSE;
    }
    // Brushes and pens own nothing beyond their slot.
    if (object->kind == ObjectKind::Brush || object->kind == ObjectKind::Pen) {
        state.objects.removeLive(ho);
    } else {
        winapi::gdi::remove_object_and_contents(ho, *object);
    }
    return TRUE;
}

int WINAPI GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
    const GdiObject* object = winapi::gdi::find_object(h);
    if (object != nullptr && object->kind == ObjectKind::Font) {
        return winapi::gdi::describe_font(*object, c, pv);
    }
    if (object == nullptr || object->kind != ObjectKind::Bitmap) {
        return 0;
    }
    constexpr int kSize = static_cast<int>(sizeof(BITMAP));
    if (pv == nullptr) {
        return kSize;
    }
    if (c < kSize) {
        return 0;
    }
    BITMAP description{};
    description.bmType = 0;
    description.bmWidth = object->pixels.width;
    description.bmHeight = object->pixels.height;
    description.bmWidthBytes = object->pixels.width * 4;
    description.bmPlanes = 1;
    description.bmBitsPixel = 32;
    description.bmBits = nullptr;
    std::memcpy(pv, &description, sizeof description);
    return kSize;
}
