#!/usr/bin/env python3
"""Draws the editor's tool-button pictures, About banner and program icon.

Run from the repository root: python3 editor/res/make_resources.py
Only the standard library is used and the output is byte-for-byte repeatable.
Enlarged PNG previews go to /tmp/res_preview/ for looking at the pictures.
"""
import os
import struct
import zlib

OUT_DIR = os.path.dirname(os.path.abspath(__file__))
PREVIEW_DIR = "/tmp/res_preview"
PREVIEW_SCALE = 4

# Only the top-left 25 x 24 pixels of a tool picture reach the screen, so the
# button edge is drawn around that area (or the picture, when it is smaller).
DRAWN_W, DRAWN_H = 25, 24

GREY_FACE = (192, 192, 192)
BLUE_FACE = (0, 0, 128)
WHITE = (255, 255, 255)
LIGHT = (223, 223, 223)
SHADOW = (128, 128, 128)
BLACK = (0, 0, 0)

# Colours of the icon art; '.' lets the button face show through.
ICON_COLOURS = {
    "K": (0, 0, 0),
    "W": (255, 255, 255),
    "s": (208, 208, 208),
    "g": (144, 144, 144),
    "P": (255, 150, 180),
    "p": (204, 84, 124),
    "w": (255, 244, 150),
    "Y": (255, 208, 0),
    "y": (196, 132, 0),
    "T": (240, 200, 140),
    "t": (184, 132, 80),
    "G": (64, 64, 64),
    "R": (224, 0, 0),
    "r": (140, 0, 0),
}

ERASER_ART = """
................
........KK......
.......KWWK.....
......KWWWWK....
.....KWWWWWWK...
....KWWWWWWWK...
...KPWWWWWWgK...
..KPPPWWWWggK...
.KPPPPPWWgggK...
.KPPPPPPgggK....
.KpPPPPppgK.....
.KppPPpppK......
.KppppppK.......
..KppppK........
...KppK.........
....KK..........
"""

PENCIL_ART = """
................
............KKK.
...........KPPPK
..........KPPPPK
.........KsPPPpK
........KwssPpK.
.......KwYYsgK..
......KwYYYyK...
.....KwYYYyK....
....KwYYYyK.....
...KwYYYyK......
..KTTTYyK.......
..KTTTtK........
.KGGTtK.........
.KGGKK..........
KKK.............
"""

FILL_ART = """
......KKK........
.....K...K.......
....K...KKKK.....
...K..KKsssKKK...
...K.KsrrrrrssK..
..KKKsrRRRRRRsKK.
..KWKsRRRRRRRRsK.
.KWWWKssRRRRRssK.
.KWWWsKKsssssRRK.
KWWWssssKKKKKRRK.
KWWWssssgggK.KRK.
KWWsssgggggK.KRK.
.KWssgggggK..KRK.
..KKsgggK...KRRRK
....KKKK.....KKK.
.................
"""


def parse_art(text):
    """Rows of the art with the blank border cut away, so it can be centred."""
    rows = [line for line in text.strip("\n").split("\n") if line.strip(".")]
    width = max(len(r) for r in rows)
    rows = [r.ljust(width, ".") for r in rows]
    left = min(len(r) - len(r.lstrip(".")) for r in rows)
    right = max(len(r.rstrip(".")) for r in rows)
    return [r[left:right] for r in rows]


class Canvas:
    """A picture of RGB triples, row 0 at the top."""

    def __init__(self, width, height, colour=BLACK):
        self.width = width
        self.height = height
        self.px = [[colour] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def fill(self, x0, y0, w, h, colour):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.set(x, y, colour)

    def blit_art(self, art, x0, y0, palette):
        for y, row in enumerate(art):
            for x, ch in enumerate(row):
                if ch != ".":
                    self.set(x0 + x, y0 + y, palette[ch])


# ---------------------------------------------------------------- buttons

def draw_edge(canvas, w, h, top_left, bottom_right):
    """Two-pixel 3-D edge: (outer, inner) colours for each side pair."""
    for ring, (tl, br) in enumerate(zip(top_left, bottom_right)):
        x1, y1 = w - 1 - ring, h - 1 - ring
        for x in range(ring, x1 + 1):
            canvas.set(x, ring, tl)
            canvas.set(x, y1, br)
        for y in range(ring, y1 + 1):
            canvas.set(ring, y, tl)
            canvas.set(x1, y, br)
        canvas.set(x1, ring, br)
        canvas.set(ring, y1, br)


def make_button(width, height, art_text, pressed):
    art = parse_art(art_text)
    face = BLUE_FACE if pressed else GREY_FACE
    canvas = Canvas(width, height, face)
    frame_w, frame_h = min(width, DRAWN_W), min(height, DRAWN_H)
    if pressed:
        draw_edge(canvas, frame_w, frame_h, (SHADOW, BLACK), (WHITE, LIGHT))
    else:
        draw_edge(canvas, frame_w, frame_h, (WHITE, LIGHT), (BLACK, SHADOW))
    art_w, art_h = len(art[0]), len(art)
    # Centre inside the edge; a pressed icon sits one pixel lower right, as
    # if pushed in, as long as it still clears the edge.
    shift = 1 if pressed else 0
    x = min(max((frame_w - art_w) // 2 + shift, 2), frame_w - 2 - art_w)
    y = min(max((frame_h - art_h) // 2 + shift, 2), frame_h - 2 - art_h)
    canvas.blit_art(art, x, y, ICON_COLOURS)
    return canvas


# ------------------------------------------------------------ pixel alphabet

# 5 x 9 cells: rows 0-6 above the baseline, rows 7-8 for descenders.
ALPHABET = {
    "q": ["....."] * 2 + [".####", "#...#", "#...#", ".####", "....#", "....#", "....#"],
    "k": ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#.", ".....", "....."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#....", ".....", "....."],
    "o": ["....."] * 2 + [".###.", "#...#", "#...#", "#...#", ".###.", ".....", "....."],
    "n": ["....."] * 2 + ["####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##.", ".....", "....."],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####.", ".....", "....."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", ".....", "....."],
    "m": ["....."] * 2 + ["##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....", "....."],
    "a": ["....."] * 2 + [".###.", "....#", ".####", "#...#", ".####", ".....", "....."],
    "p": ["....."] * 2 + ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "f": ["..##.", ".#...", "####.", ".#...", ".#...", ".#...", ".#...", ".....", "....."],
    "e": ["....."] * 2 + [".###.", "#...#", "#####", "#....", ".###.", ".....", "....."],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", ".....", "....."],
    "r": ["....."] * 2 + ["#.##.", "##..#", "#....", "#....", "#....", ".....", "....."],
    " ": ["....."] * 9,
}
GLYPH_W, GLYPH_H = 5, 9


def text_cells(text, gap=1):
    """Cell coordinates (column, row) of the lit pixels of a text."""
    cells = []
    for index, ch in enumerate(text):
        glyph = ALPHABET[ch]
        for row, line in enumerate(glyph):
            for col, bit in enumerate(line):
                if bit == "#":
                    cells.append((index * (GLYPH_W + gap) + col, row))
    return cells


def text_width(text, gap=1):
    return len(text) * (GLYPH_W + gap) - gap


# ------------------------------------------------------------------ banner

def lerp(a, b, f):
    return tuple(int(round(a[i] + (b[i] - a[i]) * f)) for i in range(3))


def draw_scaled_text(canvas, text, x0, y0, scale, colour_at, shadow=None):
    for cx, cy in text_cells(text):
        px, py = x0 + cx * scale, y0 + cy * scale
        if shadow is not None:
            colour, offset = shadow
            canvas.fill(px + offset, py + offset, scale, scale, colour)
    for cx, cy in text_cells(text):
        px, py = x0 + cx * scale, y0 + cy * scale
        for dy in range(scale):
            for dx in range(scale):
                canvas.set(px + dx, py + dy, colour_at(dx, dy, scale, py + dy))


def make_banner():
    width, height = 339, 91
    canvas = Canvas(width, height)
    top, bottom = (12, 24, 72), (28, 92, 148)
    for y in range(height):
        for x in range(width):
            f = 0.75 * y / (height - 1) + 0.25 * x / (width - 1)
            canvas.set(x, y, lerp(top, bottom, f))

    # A faint pixel grid across the background, like the editor's glyph grid.
    for y in range(height):
        for x in range(width):
            if x % 8 == 0 or y % 8 == 0:
                r, g, b = canvas.px[y][x]
                canvas.set(x, y, (r + 10, g + 12, b + 16))

    title, scale = "qkFont", 6
    title_x, title_y = 16, 6

    def title_colour(dx, dy, s, y):
        # Each enlarged pixel gets a light top-left rim, like a raised tile.
        if dx == 0 or dy == 0:
            return (255, 255, 255)
        if dx == s - 1 or dy == s - 1:
            return (196, 120, 0)
        return lerp((255, 236, 120), (255, 168, 24), (y - title_y) / (7 * s))

    draw_scaled_text(canvas, title, title_x, title_y, scale, title_colour,
                     shadow=((6, 12, 36), 3))

    subtitle = "bitmap font editor"
    sub_scale = 2
    sub_x = title_x + text_width(title) * scale - text_width(subtitle) * sub_scale
    draw_scaled_text(canvas, subtitle, sub_x, 70, sub_scale,
                     lambda dx, dy, s, y: (206, 226, 255),
                     shadow=((6, 12, 36), 1))

    draw_glyph_grid(canvas, 250, 9)
    return canvas


def draw_glyph_grid(canvas, x0, y0):
    """A small glyph cell grid showing an enlarged letter, as in the editor."""
    cell, cols, rows = 9, 7, 8
    letter = ["..###..", ".##.##.", "##...##", "##...##",
              "#######", "##...##", "##...##", "##...##"]
    grid_w, grid_h = cols * cell + 1, rows * cell + 1
    canvas.fill(x0 + 3, y0 + 3, grid_w, grid_h, (6, 12, 36))
    canvas.fill(x0, y0, grid_w, grid_h, (96, 104, 120))
    for row in range(rows):
        for col in range(cols):
            lit = letter[row][col] == "#"
            colour = (232, 32, 32) if lit else (236, 236, 240)
            canvas.fill(x0 + 1 + col * cell, y0 + 1 + row * cell,
                        cell - 1, cell - 1, colour)
            if lit:
                canvas.fill(x0 + 1 + col * cell, y0 + 1 + row * cell,
                            cell - 1, 1, (255, 120, 120))


# -------------------------------------------------------------------- icon

VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
ICON_SIZE = 32


def make_icon_pixels():
    """Palette indices of the 32 x 32 icon: "qk" in red on black."""
    red, dark_red = VGA16.index((255, 0, 0)), VGA16.index((128, 0, 0))
    px = [[0] * ICON_SIZE for _ in range(ICON_SIZE)]
    scale, x0, y0 = 3, 1, 2
    for cx, cy in text_cells("qk", gap=1):
        for dy in range(scale):
            for dx in range(scale):
                x, y = x0 + cx * scale + dx, y0 + cy * scale + dy
                if x + 1 < ICON_SIZE and y + 1 < ICON_SIZE and px[y + 1][x + 1] == 0:
                    px[y + 1][x + 1] = dark_red
    for cx, cy in text_cells("qk", gap=1):
        for dy in range(scale):
            for dx in range(scale):
                px[y0 + cy * scale + dy][x0 + cx * scale + dx] = red
    return px


# ------------------------------------------------------------------ writers

def bmp_bytes(canvas):
    """24-bit bottom-up BMP with a BITMAPINFOHEADER."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = []
    for y in range(canvas.height - 1, -1, -1):
        line = b"".join(bytes((b, g, r)) for r, g, b in canvas.px[y])
        rows.append(line + b"\0" * (stride - len(line)))
    pixels = b"".join(rows)
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24,
                       0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def ico_bytes(indices):
    """One 32 x 32, 16-colour image in the BMP-in-ICO form."""
    size = len(indices)
    xor_stride = (size * 4 // 8 + 3) & ~3
    and_stride = ((size + 31) // 32) * 4
    xor = b""
    for y in range(size - 1, -1, -1):
        row = indices[y]
        line = bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
        xor += line + b"\0" * (xor_stride - len(line))
    mask = b"\0" * (and_stride * size)  # every pixel opaque
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                       len(xor) + len(mask), 0, 0, 16, 0)
    image = info + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(rows):
    """PNG from rows of (r, g, b) triples, or of (r, g, b, a) for one with alpha."""
    height, width = len(rows), len(rows[0])
    colour_type = 6 if len(rows[0][0]) == 4 else 2
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ------------------------------------------------- reading back for previews

def read_bmp(data):
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        base = offset + y * stride
        rows.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                     for x in range(width)])
    return rows


def read_ico(data):
    image = struct.unpack_from("<I", data, 18)[0]
    width = struct.unpack_from("<i", data, image + 4)[0]
    palette = [tuple(data[image + 40 + 4 * i + j] for j in (2, 1, 0)) for i in range(16)]
    stride = (width * 4 // 8 + 3) & ~3
    xor = image + 40 + 64
    rows = []
    for y in range(width - 1, -1, -1):
        line = data[xor + y * stride: xor + (y + 1) * stride]
        rows.append([palette[(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 15]
                     for x in range(width)])
    return rows


def enlarge(rows, scale):
    out = []
    for row in rows:
        wide = [p for p in row for _ in range(scale)]
        out.extend([wide] * scale)
    return out


def write(name, data):
    with open(os.path.join(OUT_DIR, name), "wb") as f:
        f.write(data)


def write_preview(name, rows):
    os.makedirs(PREVIEW_DIR, exist_ok=True)
    with open(os.path.join(PREVIEW_DIR, name), "wb") as f:
        f.write(png_bytes(enlarge(rows, PREVIEW_SCALE)))


BUTTONS = [
    # file, width, height, art, pressed
    ("eraser.bmp", 25, 24, ERASER_ART, False),
    ("eraser_pressed.bmp", 21, 22, ERASER_ART, True),
    ("pencil.bmp", 25, 25, PENCIL_ART, False),
    ("pencil_pressed.bmp", 23, 24, PENCIL_ART, True),
    ("fill.bmp", 24, 26, FILL_ART, False),
    ("fill_pressed.bmp", 23, 22, FILL_ART, True),
]


def main():
    pictures = [(name, make_button(w, h, art, pressed))
                for name, w, h, art, pressed in BUTTONS]
    pictures.append(("banner.bmp", make_banner()))
    for name, canvas in pictures:
        data = bmp_bytes(canvas)
        write(name, data)
        write_preview(name.replace(".bmp", ".png"), read_bmp(data))
    icon = ico_bytes(make_icon_pixels())
    write("qkfont.ico", icon)
    write_preview("qkfont.png", read_ico(icon))


if __name__ == "__main__":
    main()
