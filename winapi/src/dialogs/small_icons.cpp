// Pixel art of the file dialogs' small pictures: one letter per pixel, '.' clear.
#include "dialogs/small_icons.h"

namespace winapi {
namespace {

using Picture = const char* const[kSmallIconSide];

// Each string is one row of 16 pixels, top row first; the letters are the colours of colour_of.
Picture kFolderPicture = {
    "................", "................", "..kkkkk.........", ".kwwwwwk........",
    "kwyyyyyykkkkkkk.", "kwyyyyyyyyyyyydk", "kwyyyyyyyyyyyydk", "kwyyyyyyyyyyyydk",
    "kwyyyyyyyyyyyydk", "kwyyyyyyyyyyyydk", "kwyyyyyyyyyyyydk", "kwyyyyyyyyyyyydk",
    "kwyyyyyyyyyyyydk", "kddddddddddddddk", ".kkkkkkkkkkkkkk.", "................",
};

// A page with its top-right corner folded down in light grey and four grey lines of text.
Picture kFilePicture = {
    "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwkgk...", "..kwwwwwwwkggk..",
    "..kwwwwwwwkkkkk.", "..kwwwwwwwwwwwk.", "..kwssssssswwwk.", "..kwwwwwwwwwwwk.",
    "..kwsssssssswwk.", "..kwwwwwwwwwwwk.", "..kwssssswwwwwk.", "..kwwwwwwwwwwwk.",
    "..kwsssssssswwk.", "..kwwwwwwwwwwwk.", "..kwwwwwwwwwwwk.", "..kkkkkkkkkkkkk.",
};

// The folder with a black arrow on it that points up and whose tail turns to the right.
Picture kUpFolderPicture = {
    "................", "................", "..kkkkk.........", ".kwwwwwk........",
    "kwyyyyyykkkkkkk.", "kwyyyyykyyyyyydk", "kwyyyykkkyyyyydk", "kwyyykkkkkyyyydk",
    "kwyyyyykyyyyyydk", "kwyyyyykyyyyyydk", "kwyyyyykkkkkyydk", "kwyyyyyyyyyyyydk",
    "kwyyyyyyyyyyyydk", "kddddddddddddddk", ".kkkkkkkkkkkkkk.", "................",
};

// Anything other than the five named letters falls to the default, so any other letter draws grey.
COLORREF colour_of(char letter) {
    switch (letter) {
        case 'k':
            return RGB(0, 0, 0);
        case 'w':
            return RGB(255, 255, 255);
        case 'y':
            return RGB(255, 223, 96);
        case 'd':
            return RGB(176, 136, 16);
        case 'g':
            return RGB(192, 192, 192);
        default:  // 's', the lines of text on the page
            return RGB(128, 128, 128);
    }
}

}  // namespace

void draw_small_icon(HDC dc, int x, int y, SmallIcon icon) {
    // Any value other than kFile or kUpFolder, kFolder included, draws the folder.
    const char* const* picture = kFolderPicture;
    if (icon == SmallIcon::kFile) {
        picture = kFilePicture;
    } else if (icon == SmallIcon::kUpFolder) {
        picture = kUpFolderPicture;
    }
    for (int row = 0; row < kSmallIconSide; ++row) {
        for (int column = 0; column < kSmallIconSide; ++column) {
            const char letter = picture[row][column];
            // '.' pixels are skipped, so whatever the DC already shows there remains around the
            // picture.
            if (letter != '.') {
                SetPixel(dc, x + column, y + row, colour_of(letter));
            }
        }
    }
}

}  // namespace winapi
