#!/usr/bin/env python3
"""Reads the screen that Xvfb keeps in its -fbdir file (XWD format, 24 or 32 bits
per pixel): prints the colour of pixels as RRGGBB (several in one line, as one
start of Python can take seconds on a busy machine), or writes a PNG to look at
(the whole screen, or the area of W x H pixels at X, Y), or counts in an area the
pixels of one colour, the others and the distinct colours (a picture that is all
one colour shows nothing).

usage: xvfb_screen.py FILE pixel X Y [X Y ...]
       xvfb_screen.py FILE png OUT.png [LEFT TOP WIDTH HEIGHT]
       xvfb_screen.py FILE count RRGGBB LEFT TOP WIDTH HEIGHT
"""
import mmap
import struct
import sys
import zlib

HEADER_FIELDS = 25  # CARD32 values at the start of an XWD file


def read_screen(path):
    # Mapped, not read: a pixel of a 4K screen costs one page, not the whole file.
    with open(path, "rb") as f:
        data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
    fields = struct.unpack(">25I", data[: HEADER_FIELDS * 4])
    header_size, byte_order = fields[0], fields[7]
    width, height = fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"unsupported XWD: {bits_per_pixel} bits per pixel")
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"

    def pixel(x, y):
        offset = start + y * bytes_per_line + x * 4
        (value,) = struct.unpack(order + "I", data[offset : offset + 4])
        return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF

    return width, height, pixel


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows))))
        f.write(chunk(b"IEND", b""))


def inside(width, height, left, top, w, h):
    """The part of the area of w x h at (left, top) that lies on the screen."""
    left, top = max(0, min(left, width - 1)), max(0, min(top, height - 1))
    return left, top, min(w, width - left), min(h, height - top)


def count(width, height, pixel, colour, area):
    left, top, w, h = inside(width, height, *area)
    wanted = (colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF)
    colours = {}
    for y in range(top, top + h):
        for x in range(left, left + w):
            seen = pixel(x, y)
            colours[seen] = colours.get(seen, 0) + 1
    matching = colours.get(wanted, 0)
    return matching, w * h - matching, len(colours)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    width, height, pixel = read_screen(sys.argv[1])
    if sys.argv[2] == "pixel" and len(sys.argv) >= 5 and len(sys.argv) % 2 == 1:
        colours = []
        for i in range(3, len(sys.argv), 2):
            x, y = int(sys.argv[i]), int(sys.argv[i + 1])
            if not (0 <= x < width and 0 <= y < height):
                raise SystemExit(f"({x}, {y}) is outside the {width} x {height} screen")
            colours.append("%02X%02X%02X" % pixel(x, y))
        print(" ".join(colours))
    elif sys.argv[2] == "png" and len(sys.argv) == 4:
        write_png(sys.argv[3], width, height, pixel)
    elif sys.argv[2] == "png" and len(sys.argv) == 8:
        # A part of the screen, kept on it.
        left, top, w, h = inside(width, height, *(int(value) for value in sys.argv[4:8]))
        write_png(sys.argv[3], w, h, lambda x, y: pixel(left + x, top + y))
    elif sys.argv[2] == "count" and len(sys.argv) == 8:
        area = (int(value) for value in sys.argv[4:8])
        print("%d %d %d" % count(width, height, pixel, int(sys.argv[3], 16), area))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
