#!/usr/bin/env python3
"""Writes other_sheet.png: a font sheet as another program would save it, an
8-bit palette PNG with a tRNS chunk and no qkf text chunk. 16 x 8 cells of
3 x 4 pixels; only glyphs 'A' (65) and 'z' (122) are drawn."""
import struct
import zlib

CELL_W, CELL_H = 3, 4
WIDTH, HEIGHT = 16 * CELL_W, 8 * CELL_H
# Palette: 0 clear (magenta, alpha 0), 1 red, 2 blue, 3 half-transparent green.
PALETTE = [(255, 0, 255), (255, 0, 0), (0, 0, 255), (0, 255, 0)]
ALPHA = [0, 255, 255, 128]
GLYPHS = {
    65: ["010", "101", "111", "101"],
    122: ["220", "030", "300", "222"],
}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]
    for code, rows in GLYPHS.items():
        left, top = (code % 16) * CELL_W, (code // 16) * CELL_H
        for y, row in enumerate(rows):
            for x, index in enumerate(row):
                pixels[top + y][left + x] = int(index)
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(colour) for colour in PALETTE))
    png += chunk(b"tRNS", bytes(ALPHA))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open("other_sheet.png", "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
