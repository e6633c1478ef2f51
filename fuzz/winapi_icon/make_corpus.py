#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_icon_decode: copies of the test fixtures qk.ico and
sizes.ico, and small icons of every stored kind the decoder takes or must refuse.
Run it from this folder."""
import os
import shutil
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "tests", "winapi", "resources", "data")


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def image(side, bits, mask=True, alpha=0, colours_used=0):
    """One stored icon image: info header, palette, colour rows and the 1-bit mask."""
    palette_size = (colours_used or (1 << bits)) if bits <= 8 else colours_used
    header = struct.pack("<IiiHHIIiiII", 40, side, side * 2, 1, bits, 0, 0, 0, 0,
                         colours_used, 0)
    palette = b"".join(struct.pack("<BBBB", i * 37 & 255, i * 91 & 255, i * 13 & 255, 0)
                       for i in range(palette_size))
    rows = bytearray()
    for y in range(side):
        row = bytearray(row_bytes(side, bits))
        for x in range(side):
            value = (x * 3 + y * 5) & ((1 << min(bits, 8)) - 1)
            if bits == 32:
                row[x * 4:x * 4 + 4] = bytes([x * 8 & 255, y * 8 & 255, 128, alpha])
            elif bits == 24:
                row[x * 3:x * 3 + 3] = bytes([x * 8 & 255, y * 8 & 255, 128])
            elif bits == 8:
                row[x] = value
            else:
                per_byte = 8 // bits
                shift = (per_byte - 1 - x % per_byte) * bits
                row[x // per_byte] |= value << shift
        rows += row
    masks = bytearray()
    for y in range(side):
        row = bytearray(row_bytes(side, 1))
        for x in range(side):
            if (x + y) % 3 == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        masks += row
    return header + palette + bytes(rows) + (bytes(masks) if mask else b"")


def icon(*images):
    """An icon file of (side, bits, stored image) entries."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    body = b""
    for side, bits, data in images:
        entries += struct.pack("<BBBBHHII", side & 255, side & 255, 0, 0, 1, bits, len(data),
                               offset + len(body))
        body += data
    return head + entries + body


SEEDS = {
    "bits1.ico": icon((8, 1, image(8, 1))),
    "bits4_few_colours.ico": icon((5, 4, image(5, 4, colours_used=3))),
    "bits8.ico": icon((16, 8, image(16, 8))),
    "bits24.ico": icon((7, 24, image(7, 24))),
    "bits32_alpha.ico": icon((6, 32, image(6, 32, alpha=200))),
    "bits32_no_mask.ico": icon((4, 32, image(4, 32, mask=False, alpha=255))),
    "bits32_zero_alpha.ico": icon((4, 32, image(4, 32))),
    "three_sizes.ico": icon((16, 8, image(16, 8)), (32, 24, image(32, 24)),
                            (48, 4, image(48, 4))),
    "png_entry.ico": icon((16, 32, b"\x89PNG\r\n\x1a\n" + b"\0" * 32)),
    "cut_mask.ico": icon((8, 24, image(8, 24)))[:-5],
}

for name, data in SEEDS.items():
    with open(os.path.join("corpus", name), "wb") as f:
        f.write(data)
for name in ("qk.ico", "sizes.ico"):
    shutil.copyfile(os.path.join(DATA, name), os.path.join("corpus", name))
