#!/usr/bin/env python3
"""Writes the picture fixtures of the resource tests: small BMP files of every depth
and layout the decoder reads, and icon files. The pictures follow the formulas that
tests/winapi/resources/fixture_pictures.h states again, so the tests know each pixel.

Run from anywhere: python3 make_fixtures.py [output folder]; it defaults to this folder."""

import os
import struct
import sys

WIDTH = 7   # odd, so every depth needs row padding
HEIGHT = 5

COLOURS16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
             (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
PRIMARIES = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255),
             (0, 255, 255), (255, 255, 255)]
TWO_COLOURS = [COLOURS16[4], COLOURS16[11]]
PALETTE256 = [(i, 255 - i, (i * 7) & 255) for i in range(256)]


def index1(x, y): return (x + y) % 2
def index4(x, y): return (x + 3 * y) % 16
def index8(x, y): return (x * 37 + y * 11) % 256
def index_primary(x, y): return (x + 3 * y) % 8
def rich(x, y): return (x * 30 + 5, y * 50 + 7, (x * y * 13 + 40) & 255)


def row_bytes(width, bits):
    return ((width * bits + 31) // 32) * 4


def pack_bits(indices, bits):
    out = bytearray()
    acc = 0
    used = 0
    for index in indices:
        acc = (acc << bits) | index
        used += bits
        if used == 8:
            out.append(acc)
            acc = 0
            used = 0
    if used:
        out.append(acc << (8 - used))
    return bytes(out)


def pad(row, length):
    return row + b"\0" * (length - len(row))


def encode_row(y, bits, kind):
    """One row of the picture in the file's pixel format."""
    xs = range(WIDTH)
    if bits == 1:
        return pack_bits([index1(x, y) for x in xs], 1)
    if bits == 4:
        return pack_bits([index4(x, y) for x in xs], 4)
    if bits == 8:
        return bytes(index8(x, y) for x in xs)
    if bits == 16:
        out = bytearray()
        for x in xs:
            r, g, b = PRIMARIES[index_primary(x, y)]
            if kind == "565":
                value = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
            else:
                value = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)
            out += struct.pack("<H", value)
        return bytes(out)
    if bits == 24:
        return b"".join(bytes((b, g, r)) for r, g, b in (rich(x, y) for x in xs))
    if bits == 32:
        return b"".join(bytes((b, g, r, 0)) for r, g, b in (rich(x, y) for x in xs))
    raise ValueError(bits)


def palette_for(bits):
    colours = {1: TWO_COLOURS, 4: COLOURS16, 8: PALETTE256}.get(bits, [])
    return b"".join(bytes((b, g, r, 0)) for r, g, b in colours)


def bmp_file(bits, top_down=False, kind="", core_header=False):
    stride = row_bytes(WIDTH, bits)
    rows = [pad(encode_row(y, bits, kind), stride) for y in range(HEIGHT)]
    if not top_down:
        rows.reverse()
    pixels = b"".join(rows)
    palette = palette_for(bits)
    if core_header:
        header = struct.pack("<IHHHH", 12, WIDTH, HEIGHT, 1, bits)
        palette = b"".join(palette[i:i + 3] for i in range(0, len(palette), 4))
    else:
        compression = 3 if kind in ("565", "bitfields") else 0
        height = -HEIGHT if top_down else HEIGHT
        header = struct.pack("<IiiHHIIiiII", 40, WIDTH, height, 1, bits, compression,
                             len(pixels), 2835, 2835, 0, 0)
        if kind == "565":
            header += struct.pack("<III", 0xF800, 0x07E0, 0x001F)
        elif kind == "bitfields":
            header += struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF)
    return with_file_header(header + palette, pixels)


def with_file_header(dib_head, pixels):
    offset = 14 + len(dib_head)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + dib_head + pixels


def rle8_file():
    """8-bit run-length coded: each row as runs of equal indices, then end of line."""
    data = bytearray()
    for y in range(HEIGHT - 1, -1, -1):
        x = 0
        while x < WIDTH:
            run = 1
            while x + run < WIDTH and index8(x + run, y) == index8(x, y):
                run += 1
            data += bytes((run, index8(x, y)))
            x += run
        data += b"\0\0"
    data += b"\0\1"
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 1, len(data), 2835, 2835,
                         0, 0)
    return with_file_header(header + palette_for(8), bytes(data))


# --- Icons --------------------------------------------------------------------------

# The letters of the test icon, 5 x 7 each, drawn twice as large in red on black.
GLYPHS = {
    "q": ["     ", "     ", " ####", "#   #", " ####", "    #", "    #"],
    "k": ["#    ", "#    ", "#  # ", "# #  ", "##   ", "# #  ", "#  # "],
}
ICON_SIDE = 32
RED_INDEX = 9      # in COLOURS16
BLACK_INDEX = 0


def qk_icon_indices():
    """Rows top first: the palette index of each pixel, None where it is transparent."""
    rows = []
    for y in range(ICON_SIDE):
        row = []
        for x in range(ICON_SIDE):
            edge = x == 0 or y == 0 or x == ICON_SIDE - 1 or y == ICON_SIDE - 1
            notch = x < 6 and y < 3  # makes the mask differ from its mirror image
            if edge or notch:
                row.append(None)
                continue
            index = BLACK_INDEX
            gy = (y - 9) // 2
            for letter, left in (("q", 4), ("k", 17)):
                gx = (x - left) // 2
                if 0 <= gy < 7 and 0 <= gx < 5 and x >= left and y >= 9:
                    if GLYPHS[letter][gy][gx] == "#":
                        index = RED_INDEX
            row.append(index)
        rows.append(row)
    return rows


def mask_rows(opaque_rows, side):
    stride = row_bytes(side, 1)
    return [pad(pack_bits([0 if o else 1 for o in row], 1), stride) for row in opaque_rows]


def icon_image_4bit(rows, side):
    indices = [[BLACK_INDEX if i is None else i for i in row] for row in rows]
    stride = row_bytes(side, 4)
    colour = [pad(pack_bits(row, 4), stride) for row in indices]
    mask = mask_rows([[i is not None for i in row] for row in rows], side)
    header = struct.pack("<IiiHHIIiiII", 40, side, side * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    return header + palette_for(4) + b"".join(reversed(colour)) + b"".join(reversed(mask))


def alpha_pixel(x, y):
    """The 32-bit icon image: (r, g, b, alpha)."""
    return (x * 8, y * 8, 128, (x * 8 + y) & 255)


def icon_image_32bit(side):
    stride = row_bytes(side, 32)
    colour = [b"".join(bytes((b, g, r, a)) for r, g, b, a in
                       (alpha_pixel(x, y) for x in range(side))) for y in range(side)]
    mask = mask_rows([[True] * side for _ in range(side)], side)
    header = struct.pack("<IiiHHIIiiII", 40, side, side * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(reversed(colour)) + b"".join(reversed(mask))


def icon_image_8bit_plain(side):
    """An 8-bit image whose every pixel is palette entry 3 (for the choice tests)."""
    stride = row_bytes(side, 8)
    colour = [pad(bytes([3] * side), stride) for _ in range(side)]
    mask = mask_rows([[True] * side for _ in range(side)], side)
    header = struct.pack("<IiiHHIIiiII", 40, side, side * 2, 1, 8, 0, 0, 0, 0, 0, 0)
    return header + palette_for(8) + b"".join(colour) + b"".join(mask)


def ico_file(images):
    """images: list of (side, colour count byte, bits, image bytes)."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for side, colours, bits, data in images:
        out += struct.pack("<BBBBHHII", side % 256, side % 256, colours, 0, 1, bits, len(data),
                           offset)
        offset += len(data)
    return out + b"".join(data for _, _, _, data in images)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    files = {
        "bmp1.bmp": bmp_file(1),
        "bmp1_topdown.bmp": bmp_file(1, top_down=True),
        "bmp4.bmp": bmp_file(4),
        "bmp4_topdown.bmp": bmp_file(4, top_down=True),
        "bmp8.bmp": bmp_file(8),
        "bmp8_topdown.bmp": bmp_file(8, top_down=True),
        "bmp8_rle.bmp": rle8_file(),
        "bmp16.bmp": bmp_file(16),
        "bmp16_topdown.bmp": bmp_file(16, top_down=True),
        "bmp16_565.bmp": bmp_file(16, kind="565"),
        "bmp24.bmp": bmp_file(24),
        "bmp24_topdown.bmp": bmp_file(24, top_down=True),
        "bmp24_core.bmp": bmp_file(24, core_header=True),
        "bmp32.bmp": bmp_file(32),
        "bmp32_topdown.bmp": bmp_file(32, top_down=True),
        "bmp32_bitfields.bmp": bmp_file(32, kind="bitfields"),
        "truncated.bmp": bmp_file(24)[:60],
        "qk.ico": ico_file([(32, 16, 4, icon_image_4bit(qk_icon_indices(), 32))]),
        "sizes.ico": ico_file([(16, 0, 8, icon_image_8bit_plain(16)),
                               (32, 0, 32, icon_image_32bit(32)),
                               (48, 0, 8, icon_image_8bit_plain(48))]),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    with open(os.path.join(folder, "qk_icon.txt"), "w") as out:
        out.write("# The expected qk.ico: r red, k black, . transparent; top row first.\n")
        for row in qk_icon_indices():
            out.write("".join("." if i is None else ("r" if i == RED_INDEX else "k")
                              for i in row) + "\n")


if __name__ == "__main__":
    main()
