#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_read_font: a few tiny valid .qkf files and
the broken shapes the reader must survive. Run it from this folder."""
import os
import struct

MAGIC = -100


def header(magic, width, height, transparent):
    return struct.pack("<iiii", magic, width, height, transparent)


def glyphs(width, height, count):
    values = []
    for c in range(count):
        for x in range(width):
            for y in range(height):
                values.append((c * 7919 + x * 31 + y * 3) & 0xFFFFFFFF)
    return struct.pack("<%dI" % len(values), *values)


def font(width, height, transparent, count=127):
    return header(MAGIC, width, height, transparent) + glyphs(width, height, count)


SEEDS = {
    "valid_1x1.qkf": font(1, 1, 0x00FF00FF),
    "valid_2x3.qkf": font(2, 3, 0),
    "valid_0x0.qkf": font(0, 0, 7),
    "valid_3x0.qkf": font(3, 0, 7),
    "empty.qkf": b"",
    "cut_magic.qkf": header(MAGIC, 2, 3, 0)[:3],
    "cut_header.qkf": header(MAGIC, 2, 3, 0)[:10],
    "bad_magic.qkf": header(-99, 1, 1, 0) + glyphs(1, 1, 127),
    "width_251.qkf": header(MAGIC, 251, 1, 5),
    "height_251.qkf": header(MAGIC, 1, 251, 5),
    "width_minus_1.qkf": header(MAGIC, -1, 1, 5),
    "short_glyphs.qkf": font(2, 3, 9)[: 16 + 4 * 6 * 10 + 2],
    "glyph_128.qkf": font(1, 1, 4, count=128),
    "glyph_128_and_tail.qkf": font(1, 1, 4, count=128) + b"\x01\x02\x03",
}

os.makedirs("corpus", exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join("corpus", name), "wb") as out:
        out.write(data)
