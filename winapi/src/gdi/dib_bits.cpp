// GetDIBits: a bitmap's pixels copied out in a device-independent layout, the
// way a program reads a whole picture at once instead of one GetPixel a pixel.
// Only the uncompressed 24- and 32-bit layouts are supported; a request for any
// other fails.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "gdi/gdi_objects.h"

namespace {

using winapi::Surface;

// Bytes of one DIB row: padded to a multiple of 4.
std::int64_t row_stride(std::int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

bool supported_depth(WORD bits) {
    return bits == 24 || bits == 32;
}

// Fills in the header for a query (no buffer): all of it from the bitmap when
// biBitCount is 0, otherwise the image size of the layout asked for.
int describe(const Surface& bitmap, BITMAPINFOHEADER& header) {
    if (header.biBitCount == 0) {
        header.biWidth = bitmap.width;
        header.biHeight = bitmap.height;  // positive: the usual bottom-up layout
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        header.biClrUsed = 0;
        header.biClrImportant = 0;
    } else if (!supported_depth(header.biBitCount) || header.biCompression != BI_RGB) {
        return 0;
    }
    const std::int64_t height =
        header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    const std::int64_t size = row_stride(header.biWidth, header.biBitCount) * height;
    if (header.biWidth < 0 || size > 0xFFFFFFFFLL) {
        return 0;
    }
    header.biSizeImage = static_cast<DWORD>(size);
    return 1;
}

// One bitmap row as DIB bytes: blue, green, red (and 0 at 32 bits), then padding.
void encode_row(const std::uint32_t* pixels, int width, int bitsPerPixel, std::uint8_t* out,
                std::size_t stride) {
    const int bytesPerPixel = bitsPerPixel / 8;
    std::uint8_t* p = out;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t colour = pixels[x];
        p[0] = static_cast<std::uint8_t>(colour >> 16);  // blue
        p[1] = static_cast<std::uint8_t>(colour >> 8);   // green
        p[2] = static_cast<std::uint8_t>(colour);        // red
        if (bytesPerPixel == 4) {
            p[3] = 0;
        }
        p += bytesPerPixel;
    }
    std::memset(p, 0, stride - static_cast<std::size_t>(p - out));
}

}  // namespace

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                     LPBITMAPINFO lpbmi, UINT usage) {
    const Surface* bitmap = winapi::gdi_bitmap_surface(hbm);
    if (winapi::gdi::find_dc(hdc) == nullptr || bitmap == nullptr || lpbmi == nullptr ||
        lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
        return 0;
    }
    BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    if (lpvBits == nullptr) {
        return describe(*bitmap, header);
    }
    // The DIB's rows are the bitmap's rows, so it must be as wide as the bitmap.
    if (!supported_depth(header.biBitCount) || header.biCompression != BI_RGB ||
        header.biPlanes != 1 || header.biWidth != bitmap->width || header.biHeight == 0) {
        return 0;
    }
    const bool topDown = header.biHeight < 0;
    const std::int64_t dibHeight =
        topDown ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    // Scan lines count from the bottom of the DIB whatever its order: scan line 0 is
    // its bottom row. The rows asked for are stored from the buffer's start in the
    // DIB's own order, so a top-down DIB gets the top rows of the range first. A
    // start at or past the top copies nothing.
    if (start >= dibHeight) {
        return 0;
    }
    const std::int64_t count = std::min<std::int64_t>(cLines, dibHeight - start);
    const std::size_t stride =
        static_cast<std::size_t>(row_stride(bitmap->width, header.biBitCount));
    auto* out = static_cast<std::uint8_t*>(lpvBits);
    int copied = 0;
    for (std::int64_t slot = 0; slot < count; ++slot) {
        // The DIB's rows are the bitmap's rows from the top.
        const std::int64_t row =
            topDown ? dibHeight - start - count + slot : dibHeight - 1 - start - slot;
        if (row < 0 || row >= bitmap->height) {
            continue;  // beyond the bitmap: its line in the buffer is left as it was
        }
        encode_row(
            &bitmap
                 ->pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap->width)],
            bitmap->width, header.biBitCount, out + static_cast<std::size_t>(slot) * stride,
            stride);
        ++copied;
    }
    return copied;
}
