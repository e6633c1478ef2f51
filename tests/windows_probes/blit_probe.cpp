// BitBlt and StretchBlt with SRCCOPY, the raster operation the editor uses: which
// source pixel each destination pixel gets for copies, clipped copies, shrinks in
// each stretch mode, growths and mirrors.
#include <windows.h>

#include <string>

#include "probe_output.h"

namespace {

constexpr int kSide = 8;

// One memory DC with its own bitmap, freed when it goes.
class Canvas {
  public:
    explicit Canvas(const probe::HiddenWindow& window) {
        dc_ = window.compatible_dc();
        bitmap_ = window.compatible_bitmap(kSide, kSide);
        original_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, original_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }

    void fill(COLORREF colour) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                SetPixel(dc_, x, y, colour);
            }
        }
    }

    // The canvas as rows of letters: a source pixel's letter, "." for the fill.
    void print(const char* what) const {
        for (int y = 0; y < kSide; ++y) {
            std::string row;
            for (int x = 0; x < kSide; ++x) {
                const COLORREF pixel = GetPixel(dc_, x, y);
                row += GetRValue(pixel) == 0xFF ? '.' : static_cast<char>('a' + GetRValue(pixel));
            }
            probe::line("%s row %d: %s", what, y, row.c_str());
        }
    }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ original_;
};

// The source: each pixel its own letter, a to p in a 4 x 4 block whose green is a
// checker pattern, so a shrink that ANDs or ORs pixels shows it.
void paint_source(Canvas& source) {
    source.fill(RGB(0xFF, 0xFF, 0xFF));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SetPixel(source.dc(), x, y, RGB(y * 4 + x, (x + y) % 2 == 0 ? 0xF0 : 0x0F, 0x40));
        }
    }
}

struct Copy {
    const char* name;
    int x, y, width, height;
    int sourceX, sourceY, sourceWidth, sourceHeight;  // width 0: BitBlt
    int mode;
};

}  // namespace

int main() {
    const probe::HiddenWindow window;
    Canvas source(window);
    paint_source(source);
    const Copy copies[] = {
        {"BitBlt whole block", 2, 2, 4, 4, 0, 0, 0, 0, 0},
        {"BitBlt inner 2x2 to the corner", 0, 0, 2, 2, 1, 1, 0, 0, 0},
        {"BitBlt past the right and bottom", 6, 6, 4, 4, 0, 0, 0, 0, 0},
        {"BitBlt to a negative position", -2, -1, 4, 4, 0, 0, 0, 0, 0},
        {"StretchBlt grow 2x", 0, 0, 8, 8, 0, 0, 4, 4, 0},
        {"StretchBlt grow 3x2 from 2x3", 0, 0, 6, 6, 1, 0, 2, 3, 0},
        {"StretchBlt shrink BLACKONWHITE", 0, 0, 2, 2, 0, 0, 4, 4, BLACKONWHITE},
        {"StretchBlt shrink COLORONCOLOR", 0, 0, 2, 2, 0, 0, 4, 4, COLORONCOLOR},
        {"StretchBlt shrink WHITEONBLACK", 0, 0, 2, 2, 0, 0, 4, 4, WHITEONBLACK},
        {"StretchBlt mirror across", 0, 0, -4, 4, 0, 0, 4, 4, 0},
        {"StretchBlt mirror down from the far edge", 0, 4, 4, -4, 0, 0, 4, 4, 0},
    };
    for (const Copy& copy : copies) {
        Canvas target(window);
        target.fill(RGB(0xFF, 0xFF, 0xFF));
        BOOL done = FALSE;
        if (copy.sourceWidth == 0) {
            done = BitBlt(target.dc(), copy.x, copy.y, copy.width, copy.height, source.dc(),
                          copy.sourceX, copy.sourceY, SRCCOPY);
        } else {
            if (copy.mode != 0) {
                SetStretchBltMode(target.dc(), copy.mode);
            }
            done = StretchBlt(target.dc(), copy.x, copy.y, copy.width, copy.height, source.dc(),
                              copy.sourceX, copy.sourceY, copy.sourceWidth, copy.sourceHeight,
                              SRCCOPY);
        }
        probe::line("%s: returns %s", copy.name, done ? "TRUE" : "FALSE");
        target.print(copy.name);
        if (copy.mode != 0) {
            // The letter a shrink leaves holds the red of one pixel; its green shows
            // how the dropped pixels were combined.
            probe::colour((std::string(copy.name) + " pixel 0 0").c_str(),
                          GetPixel(target.dc(), 0, 0));
        }
    }
    probe::line("default stretch mode: %d", GetStretchBltMode(source.dc()));
    return 0;
}
