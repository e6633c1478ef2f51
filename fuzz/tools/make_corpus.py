#!/usr/bin/env python3
"""Writes the seed corpora of fuzz_import_bdf (corpus_bdf/) and fuzz_import_png
(corpus_png/): small valid fonts in the shapes other tools write, and broken
ones. Run it from this folder."""
import os
import struct
import zlib

# ---- BDF

BDF_HEAD = """STARTFONT 2.1
FONT -seed-test-medium-r-normal--4-40-75-75-c-30-iso10646-1
SIZE 4 75 75
FONTBOUNDINGBOX 3 4 0 -1
STARTPROPERTIES 2
FONT_ASCENT 3
FONT_DESCENT 1
ENDPROPERTIES
CHARS 3
"""

GLYPH_A = """STARTCHAR A
ENCODING 65
SWIDTH 750 0
DWIDTH 3 0
BBX 3 3 0 0
BITMAP
40
A0
E0
ENDCHAR
"""

GLYPH_J = """STARTCHAR j
ENCODING 106
DWIDTH 2 0
BBX 2 4 -1 -1
BITMAP
40
40
40
80
ENDCHAR
"""

GLYPH_WIDE = """STARTCHAR wide
ENCODING 126
BBX 12 1 2 2
BITMAP
FFF0
ENDCHAR
"""

BDF_SEEDS = {
    "proportional.bdf": BDF_HEAD + GLYPH_A + GLYPH_J + GLYPH_WIDE + "ENDFONT\n",
    "no_properties.bdf": "STARTFONT 2.1\nFONTBOUNDINGBOX 3 3 0 0\nCHARS 1\n" + GLYPH_A + "ENDFONT\n",
    "crlf.bdf": (BDF_HEAD + GLYPH_A + "ENDFONT\n").replace("\n", "\r\n"),
    "unencoded.bdf": BDF_HEAD + GLYPH_A.replace("ENCODING 65", "ENCODING -1") + "ENDFONT\n",
    "cut.bdf": BDF_HEAD + GLYPH_A[:60],
    "duplicate.bdf": BDF_HEAD + GLYPH_A + GLYPH_A + "ENDFONT\n",
    "empty.bdf": "",
}

# ---- PNG


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour_type, rows, extra=b""):
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
            + extra
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def sheet_rows(width, height, pixel):
    return [b"".join(pixel(x, y) for x in range(width)) for y in range(height)]


W, H = 16, 8  # 1 x 1 cells
PNG_SEEDS = {
    "rgba_with_text.png": png(W, H, 8, 6,
                              sheet_rows(W, H, lambda x, y: bytes([x * 16, y * 32, 7, 255 if (x + y) % 3 else 0])),
                              chunk(b"tEXt", b"qkf-transparent\x000x00070000")),
    "palette_trns.png": png(W * 2, H, 8, 3, sheet_rows(W * 2, H, lambda x, y: bytes([(x + y) % 3])),
                            chunk(b"PLTE", bytes([255, 0, 255, 255, 0, 0, 0, 0, 255]))
                            + chunk(b"tRNS", bytes([0, 255]))),
    "gray.png": png(W, H * 2, 8, 0, sheet_rows(W, H * 2, lambda x, y: bytes([x * y]))),
    "gray_alpha.png": png(W, H, 8, 4, sheet_rows(W, H, lambda x, y: bytes([x * 8, 0 if x == y else 200]))),
    "rgb16.png": png(W, H, 16, 2, sheet_rows(W, H, lambda x, y: struct.pack(">HHH", x * 4000, y * 8000, 1))),
    "wrong_size.png": png(5, 3, 8, 6, sheet_rows(5, 3, lambda x, y: bytes([1, 2, 3, 255]))),
}
PNG_SEEDS["cut.png"] = PNG_SEEDS["gray.png"][:50]
# A chunk that claims 640 MB: libpng must not try to allocate it (found by fuzzing).
PNG_SEEDS["huge_chunk.png"] = (PNG_SEEDS["gray.png"][:33] + struct.pack(">I", 0x28000000)
                               + b"tEXtqkf-transparent\x000x00000000")


def write(folder, seeds, mode):
    os.makedirs(folder, exist_ok=True)
    for name, content in seeds.items():
        with open(os.path.join(folder, name), mode) as out:
            out.write(content)


def main():
    write("corpus_bdf", {k: v.encode() for k, v in BDF_SEEDS.items()}, "wb")
    write("corpus_png", PNG_SEEDS, "wb")


if __name__ == "__main__":
    main()
