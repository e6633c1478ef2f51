// LoadBitmapA: a bitmap resource, decoded, becomes a new bitmap object of GDI.
#include "gdi/gdi_internal.h"
#include "image/image_decoder.h"
#include "resources/resources.h"
#include "winuser_resources.h"

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    // A NULL instance asks for the system's predefined bitmaps, which the layer has none of.
    if (hInstance == nullptr || !IS_INTRESOURCE(lpBitmapName)) {
        return nullptr;
    }
    const int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(lpBitmapName));
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    winapi::Surface picture;
    if (!winapi::resources::find_data(winapi::resources::kTypeBitmap, id, &data, &size) ||
        !winapi::image::decode_bmp(data, size, &picture)) {
        return nullptr;
    }
    return winapi::gdi_create_bitmap_from_pixels(picture.width, picture.height,
                                                 picture.pixels.data());
}
