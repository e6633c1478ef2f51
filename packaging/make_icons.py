#!/usr/bin/env python3
"""Draws the editor's desktop icons (hicolor PNGs) from the program icon's art.

Run from the repository root: python3 packaging/make_icons.py
The 32-pixel icon is the program icon itself; the 48-pixel one draws the same
"qk" letters a pixel size larger; the 128-pixel one draws them as raised red
tiles with a shadow, so the icon still reads well in a large launcher.
Standard library only; the output is byte-for-byte repeatable.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "editor", "res"))
import make_resources as res  # noqa: E402  (the icon's art, ICO reader, PNG writer)

OUT_DIR = os.path.join(ROOT, "packaging", "icons")
BLACK, RED, DARK_RED = (0, 0, 0), (255, 0, 0), (128, 0, 0)


def opaque(rows):
    return [[(r, g, b, 255) for r, g, b in row] for row in rows]


def letters(size, scale, x0, y0, shadow, tile):
    """Black square with the "qk" cells drawn at `scale` pixels each."""
    rows = [[BLACK + (255,)] * size for _ in range(size)]
    cells = res.text_cells("qk", gap=1)
    for cx, cy in cells:
        for dy in range(scale):
            for dx in range(scale):
                x, y = x0 + cx * scale + dx + shadow, y0 + cy * scale + dy + shadow
                if x < size and y < size:
                    rows[y][x] = DARK_RED + (255,)
    for cx, cy in cells:
        for dy in range(scale):
            for dx in range(scale):
                rows[y0 + cy * scale + dy][x0 + cx * scale + dx] = tile(dx, dy, scale) + (255,)
    return rows


def flat(dx, dy, scale):
    return RED


def raised(dx, dy, scale):
    # A light rim on the top-left and a dark one on the bottom-right of every
    # enlarged pixel, like the tiles of the About banner's title.
    if dx == 0 or dy == 0:
        return (255, 150, 150)
    if dx == scale - 1 or dy == scale - 1:
        return (170, 0, 0)
    return RED


def icons():
    text_w = res.text_width("qk", gap=1)
    yield 32, opaque(res.read_ico(res.ico_bytes(res.make_icon_pixels())))
    # 11 x 9 cells: 4 pixels a cell centres the letters in 48 x 48.
    yield 48, letters(48, 4, (48 - text_w * 4) // 2, 4, 1, flat)
    yield 128, letters(128, 11, (128 - text_w * 11) // 2, 10, 3, raised)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for size, rows in icons():
        with open(os.path.join(OUT_DIR, "qkfont-%d.png" % size), "wb") as f:
            f.write(res.png_bytes(rows))


if __name__ == "__main__":
    main()
