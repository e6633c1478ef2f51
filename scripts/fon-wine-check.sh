#!/usr/bin/env bash
# Checks a .fon written by `qkf export` with Windows' own font loading: a probe
# built with mingw-w64 adds the file with AddFontResourceExA under Wine, asks
# for the face by name and height, and draws codes 32 to 126 with TextOutA;
# every drawn pixel must be a set pixel of the .qkf, and nothing may be drawn
# beyond the cell.
#   bash scripts/fon-wine-check.sh [LINUX_BUILD_DIR]     (default: build/ci)
# Needs: gcc-mingw-w64-x86-64 (or g++-mingw-w64-x86-64), wine64, python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
started=$SECONDS
readonly WIDTH=13 HEIGHT=20 FACE=qkfprobe
cmake --build "$build" --target qkf >/dev/null
qkf="$PWD/$build/tools/qkf"
work="$(mktemp -d)"
cleanup() {
  if [ -d "$work/wine" ]; then
    WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

x86_64-w64-mingw32-gcc -std=c99 -O2 -Wall -Werror tests/tools/windows/fon_probe.c \
  -o "$work/fon_probe.exe" -lgdi32
# A font of scattered pixels in two colours, so that every glyph differs.
python3 - "$work/font.qkf" "$WIDTH" "$HEIGHT" <<'PY'
import random, struct, sys
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(23)
values = [rng.choice((0, 0, 0xFFFFFF, 0x00FF00)) for _ in range(127 * width * height)]
with open(path, "wb") as out:
    out.write(struct.pack("<4i", -100, width, height, 0))
    out.write(struct.pack("<%dI" % len(values), *values))
PY
"$qkf" export "$work/font.qkf" -o "$work/$FACE.fon" >/dev/null

export WINEPREFIX="$work/wine" WINEDEBUG=-all
wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
wine "$work/fon_probe.exe" "Z:${work//\//\\}\\$FACE.fon" "$FACE" "$WIDTH" "$HEIGHT" \
  >"$work/drawn.txt"

python3 - "$work/font.qkf" "$work/drawn.txt" "$FACE" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
_, width, height, transparent = struct.unpack("<4i", data[:16])
values = struct.unpack("<%di" % (127 * width * height), data[16:])
lines = open(sys.argv[2]).read().replace("\r", "").split("\n")
expected_head = "face %s height %d width %d" % (sys.argv[3], height, width)
if lines[0] != expected_head:
    sys.exit("fon-wine-check: Windows chose '%s', not '%s'" % (lines[0], expected_head))
at = 1
for code in range(32, 127):
    if lines[at] != str(code):
        sys.exit("fon-wine-check: no drawing of code %d" % code)
    at += 1
    for y in range(height):
        want = "".join("#" if values[(code * width + x) * height + y] != transparent else "."
                       for x in range(width)) + "." * width
        if lines[at] != want:
            sys.exit("fon-wine-check: code %d row %d drawn %s, the font has %s"
                     % (code, y, lines[at], want))
        at += 1
print("fon-wine-check: 95 glyphs drawn by Windows equal the font")
PY
echo "fon-wine-check: done in $((SECONDS - started)) s"
