#!/usr/bin/env bash
# Writes the seed corpora of fuzz_import_psf (corpus_psf/) and
# fuzz_import_winfnt (corpus_winfnt/): small fonts exported by qkf, a version 1
# PSF with a Unicode table, and cut or altered copies. Run it from this folder
# with the path of a built qkf.
set -euo pipefail
qkf="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p corpus_psf corpus_winfnt
python3 - "$work/small.qkf" <<'PY'
import struct, sys
width, height = 5, 3
values = []
for code in range(127):
    for x in range(width):
        for y in range(height):
            values.append(0xFFFFFF if (code * 7 + x * 3 + y) % 4 == 0 else 0)
with open(sys.argv[1], "wb") as out:
    out.write(struct.pack("<4i", -100, width, height, 0))
    out.write(struct.pack("<%dI" % len(values), *values))
PY
"$qkf" export "$work/small.qkf" -o corpus_psf/small.psf >/dev/null
"$qkf" export "$work/small.qkf" -o corpus_psf/small.psf.gz >/dev/null
"$qkf" export "$work/small.qkf" -o corpus_winfnt/small.fnt -f winfnt >/dev/null
"$qkf" export "$work/small.qkf" -o corpus_winfnt/small.fon >/dev/null
head -c 40 corpus_psf/small.psf > corpus_psf/cut.psf
head -c 300 corpus_winfnt/small.fnt > corpus_winfnt/cut.fnt
head -c 200 corpus_winfnt/small.fon > corpus_winfnt/cut.fon
python3 - <<'PY'
import struct
# Version 1: 256 glyphs of 8 x 4, a table of 16-bit code points with a sequence.
glyphs = bytes((g * 37 + r * 11) & 0xFF for g in range(256) for r in range(4))
table = b""
for g in range(256):
    table += struct.pack("<H", g)
    if g == 65:
        table += struct.pack("<3H", 0xFFFE, 0x41, 0x301)
    table += struct.pack("<H", 0xFFFF)
open("corpus_psf/version1.psf", "wb").write(bytes([0x36, 0x04, 0x02, 4]) + glyphs + table)
# Version 2 without a table: glyph numbers are codes.
header = struct.pack("<8I", 0x864AB572, 0, 32, 0, 3, 2, 2, 7)
open("corpus_psf/no_table.psf", "wb").write(header + bytes(range(6)))
# A version 1 Windows font, which is refused.
fnt = bytearray(open("corpus_winfnt/small.fnt", "rb").read())
fnt[0:2] = struct.pack("<H", 0x100)
open("corpus_winfnt/version1.fnt", "wb").write(bytes(fnt))
PY
