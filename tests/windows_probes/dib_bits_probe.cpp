// GetDIBits on a 3 x 6 bitmap whose rows each have their own colour: which bitmap
// rows land where in the buffer for top-down and bottom-up DIBs, for every start
// and line count a program could ask for, and what the call returns.
#include <windows.h>

#include <cstdint>
#include <string>

#include "probe_output.h"

namespace {

constexpr int kWidth = 3;
constexpr int kHeight = 6;
constexpr std::uint8_t kUntouched = 0xAB;

// Row r is red r*40+1: the buffer shows which row a line came from.
COLORREF row_colour(int row) {
    return RGB(row * 40 + 1, 0x22, 0x33);
}

// The buffer lines as bitmap row numbers: "." for a line left untouched, "?" for one
// that matches no row.
std::string rows_seen(const std::uint8_t* buffer, int lines) {
    std::string seen;
    for (int slot = 0; slot < lines; ++slot) {
        const std::uint8_t* pixel = buffer + slot * kWidth * 4;
        char mark = '?';
        if (pixel[0] == kUntouched && pixel[1] == kUntouched && pixel[2] == kUntouched) {
            mark = '.';
        }
        for (int row = 0; row < kHeight; ++row) {
            if (RGB(pixel[2], pixel[1], pixel[0]) == row_colour(row)) {
                mark = static_cast<char>('0' + row);
            }
        }
        seen += mark;
    }
    return seen;
}

void probe_request(HDC dc, HBITMAP bitmap, LONG dibHeight, UINT start, UINT lines) {
    BITMAPINFO layout{};
    layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    layout.bmiHeader.biWidth = kWidth;
    layout.bmiHeader.biHeight = dibHeight;
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    constexpr int kSlots = kHeight + 2;
    std::uint8_t buffer[kSlots * kWidth * 4];
    for (std::uint8_t& byte : buffer) {
        byte = kUntouched;
    }
    const int copied = GetDIBits(dc, bitmap, start, lines, buffer, &layout, DIB_RGB_COLORS);
    probe::line("GetDIBits height %ld start %u lines %u: returns %d, buffer rows %s",
                static_cast<long>(dibHeight), start, lines, copied,
                rows_seen(buffer, kSlots).c_str());
}

}  // namespace

int main() {
    const probe::HiddenWindow window;
    HDC dc = window.compatible_dc();
    HBITMAP bitmap = window.compatible_bitmap(kWidth, kHeight);
    HGDIOBJ original = SelectObject(dc, bitmap);
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            SetPixel(dc, x, row, row_colour(row));
        }
    }
    // GetDIBits wants the bitmap out of any DC.
    SelectObject(dc, original);
    const UINT lineCounts[] = {1, 2, 4, 6, 8};
    for (LONG dibHeight : {-kHeight, kHeight, -4, 4}) {
        for (UINT start = 0; start <= kHeight; ++start) {
            for (UINT lines : lineCounts) {
                probe_request(dc, bitmap, dibHeight, start, lines);
            }
        }
    }
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
