#!/usr/bin/env python3
"""Draws logo1.bmp, the qkfont_test backdrop: a dark gradient with a round "qk"
badge in the lower right, kept away from the two text areas at the top.

Written as an 8-bit palettised BMP (about 300 KB) so the repository stays small;
the gradient is dithered to hide its steps. Standard library only.
Usage: python3 make_logo.py [output path, default logo1.bmp]
"""

import math
import struct
import sys

WIDTH, HEIGHT = 640, 480

# Palette layout: a dithered backdrop ramp, then three ramps for the badge's
# anti-aliased edges (backdrop -> ring, ring -> panel, panel -> letters).
BACKDROP_FIRST, BACKDROP_COUNT = 0, 128
RING_FIRST, RING_COUNT = 128, 42
PANEL_FIRST, PANEL_COUNT = 170, 42
LETTER_FIRST, LETTER_COUNT = 212, 44

BACKDROP_DARK = (7, 12, 34)
BACKDROP_LIGHT = (58, 50, 112)
RING = (232, 144, 42)
PANEL = (22, 30, 70)
LETTER = (246, 234, 204)

BADGE_X, BADGE_Y = 500, 330
BADGE_RADIUS = 120.0
RING_WIDTH = 12.0
SUPERSAMPLE = 4

BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def backdrop_level(x, y):
    """0 (dark) to 1 (light): darkest at the top, with a glow around the badge."""
    distance = math.hypot(x - BADGE_X, y - BADGE_Y)
    glow = max(0.0, 1.0 - distance / 320.0)
    return min(1.0, 0.5 * y / HEIGHT + 0.5 * glow * glow)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_letters(x, y):
    """The lower-case "qk" in badge coordinates (origin at the badge centre)."""
    stroke = 14.0
    # q: a round bowl and a stem with a descender on its right side.
    bowl = math.hypot(x + 38.0, y + 10.0)
    if 20.0 <= bowl <= 34.0:
        return True
    if -18.0 <= x <= -4.0 and -10.0 <= y <= 70.0:
        return True
    # k: an ascender stem and two strokes from its middle.
    if 14.0 <= x <= 28.0 and -76.0 <= y <= 24.0:
        return True
    if segment_distance(x, y, 28.0, 0.0, 66.0, -40.0) <= stroke / 2 and x >= 24.0:
        return True
    if segment_distance(x, y, 38.0, -6.0, 68.0, 20.0) <= stroke / 2 and y <= 24.0:
        return True
    return False


def coverage(x, y, test):
    hits = 0
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            if test(x + (sx + 0.5) / SUPERSAMPLE, y + (sy + 0.5) / SUPERSAMPLE):
                hits += 1
    return hits / (SUPERSAMPLE * SUPERSAMPLE)


def build_palette():
    edge = mix(BACKDROP_DARK, BACKDROP_LIGHT, backdrop_level(BADGE_X, BADGE_Y + BADGE_RADIUS))
    palette = []
    palette += [mix(BACKDROP_DARK, BACKDROP_LIGHT, i / (BACKDROP_COUNT - 1))
                for i in range(BACKDROP_COUNT)]
    palette += [mix(edge, RING, i / (RING_COUNT - 1)) for i in range(RING_COUNT)]
    palette += [mix(RING, PANEL, i / (PANEL_COUNT - 1)) for i in range(PANEL_COUNT)]
    palette += [mix(PANEL, LETTER, i / (LETTER_COUNT - 1)) for i in range(LETTER_COUNT)]
    assert len(palette) == 256
    return palette


def ramp_index(first, count, t):
    return first + int(round(t * (count - 1)))


def pixel_index(x, y):
    dx, dy = x - BADGE_X, y - BADGE_Y
    if math.hypot(dx + 0.5, dy + 0.5) > BADGE_RADIUS + 1.5:
        level = backdrop_level(x, y) * (BACKDROP_COUNT - 1)
        threshold = (BAYER4[y % 4][x % 4] + 0.5) / 16.0
        return BACKDROP_FIRST + min(BACKDROP_COUNT - 1, int(level + threshold))

    outer = coverage(dx, dy, lambda u, v: math.hypot(u, v) <= BADGE_RADIUS)
    if outer < 1.0:
        return ramp_index(RING_FIRST, RING_COUNT, outer)
    inner = coverage(dx, dy, lambda u, v: math.hypot(u, v) <= BADGE_RADIUS - RING_WIDTH)
    if inner < 1.0:
        return ramp_index(PANEL_FIRST, PANEL_COUNT, inner)
    return ramp_index(LETTER_FIRST, LETTER_COUNT, coverage(dx, dy, inside_letters))


def write_bmp(path, palette, rows):
    palette_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    pixel_offset = 14 + 40 + len(palette_bytes)
    image_size = WIDTH * HEIGHT  # 640 bytes a row is already a multiple of 4
    file_header = struct.pack("<2sIHHI", b"BM", pixel_offset + image_size, 0, 0, pixel_offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, image_size,
                              2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(file_header)
        out.write(info_header)
        out.write(palette_bytes)
        for row in reversed(rows):  # BMP rows run bottom-up
            out.write(bytes(row))


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "logo1.bmp"
    rows = [[pixel_index(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    write_bmp(path, build_palette(), rows)


if __name__ == "__main__":
    main()
