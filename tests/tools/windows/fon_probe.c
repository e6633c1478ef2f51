/* Draws codes 32 to 126 of a .fon font the way a Windows program does: the
   file added with AddFontResourceExA, the face made with CreateFontA, each
   character drawn in black with TextOutA on a white 32-bit picture. Prints
   "face NAME height H width W" (what the system chose), then each code and
   its rows, '#' for a black pixel.
   Usage: fon_probe.exe FONT.fon FACE WIDTH HEIGHT */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: fon_probe FONT.fon FACE WIDTH HEIGHT\n");
        return 2;
    }
    const int width = atoi(argv[3]);
    const int height = atoi(argv[4]);
    if (AddFontResourceExA(argv[1], FR_PRIVATE, 0) == 0) {
        fprintf(stderr, "AddFontResourceExA refused %s\n", argv[1]);
        return 1;
    }
    HDC dc = CreateCompatibleDC(NULL);
    /* Twice the cell wide, so a glyph drawn too wide shows as a difference. */
    BITMAPINFO info;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width * 2;
    info.bmiHeader.biHeight = -height; /* top-down rows */
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL)
        return 1;
    SelectObject(dc, bitmap);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, argv[2]);
    SelectObject(dc, font);
    char face[64];
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    printf("face %s height %ld width %ld\n", face, (long)metrics.tmHeight,
           (long)metrics.tmAveCharWidth);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const DWORD* pixels = (const DWORD*)bits;
    for (int code = 32; code < 127; ++code) {
        PatBlt(dc, 0, 0, width * 2, height, WHITENESS);
        const char text = (char)code;
        TextOutA(dc, 0, 0, &text, 1);
        GdiFlush();
        printf("%d\n", code);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width * 2; ++x)
                putchar((pixels[y * width * 2 + x] & 0xFFFFFF) == 0 ? '#' : '.');
            putchar('\n');
        }
    }
    return 0;
}
