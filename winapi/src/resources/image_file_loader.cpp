// LoadImageA for bitmaps: a .bmp file the program opens (or a bitmap resource)
// becomes a new bitmap object of GDI, through the layer's one BMP decoder.
#include "gdi/gdi_internal.h"
#include "image/image_decoder.h"
#include "winbase.h"
#include "winuser_resources.h"

namespace {

// Every loaded bitmap already is a 32-bit device-independent section, so these flags
// ask for nothing more; colour conversion, transparency and shared images are not offered.
constexpr UINT kAcceptedLoadFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;

}  // namespace

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (type != IMAGE_BITMAP || cx != 0 || cy != 0 || (fuLoad & ~kAcceptedLoadFlags) != 0 ||
        name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((fuLoad & LR_LOADFROMFILE) == 0) {
        return LoadBitmapA(hInst, name);
    }
    if (IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    winapi::Surface picture;
    if (!winapi::image::decode_bmp_file(name, &picture)) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    return winapi::gdi_create_bitmap_from_pixels(picture.width, picture.height,
                                                 picture.pixels.data());
}
