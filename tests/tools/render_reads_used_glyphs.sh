#!/usr/bin/env bash
# `qkf render` of a short text opens the font once and reads its 16-byte header
# and the glyphs the text uses, nothing more: every read of the font file is
# seen by strace, with the file each descriptor stands for.
# Usage: render_reads_used_glyphs.sh QKF_BINARY
set -euo pipefail
qkf="$1"
command -v strace >/dev/null || { echo "strace is missing (scripts/install-deps.sh installs it)"; exit 1; }
folder="$(realpath "$(mktemp -d)")"
trap 'rm -rf "$folder"' EXIT
font="$folder/large.qkf"
side=120
# Glyph c has every value c: code 0 is all transparent (0), every other code draws.
python3 - "$font" "$side" <<'PY'
import struct, sys
path, side = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as out:
    out.write(struct.pack("<4i", -100, side, side, 0))
    for code in range(127):
        out.write(struct.pack("<i", code) * (side * side))
PY

fail() { echo "FAIL: $*"; exit 1; }
check_render() {
  local text="$1" distinct="$2"
  local log="$folder/trace.txt"
  # LeakSanitizer cannot work under ptrace; leaks are other tests' concern.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -y -o "$log" -e trace=open,openat,openat2,read,pread64,readv,preadv,preadv2,mmap \
    "$qkf" render "$font" "$text" -o "$folder/out.png" >/dev/null
  [ -s "$folder/out.png" ] || fail "no picture for '$text'"
  local opens reads mapped limit
  opens=$(grep -E 'open(at2?)?\(' "$log" | grep -F "\"$font\"" | grep -cvE '= -1 ' || true)
  reads=$(grep -E '(read|pread64|readv|preadv2?)\([0-9]+<'"$font"'>' "$log" |
          sed -E 's/.*= ([0-9]+)$/\1/' | awk '{ sum += $1 } END { print sum + 0 }')
  mapped=$(grep -cE 'mmap\(.*[0-9]+<'"$font"'>' "$log" || true)
  limit=$((16 + distinct * side * side * 4))
  echo "'$text': opened $opens time(s), read $reads bytes (header and $distinct glyphs: $limit)"
  [ "$opens" -eq 1 ] || fail "the font was opened $opens times"
  [ "$mapped" -eq 0 ] || fail "the font was mapped into memory"
  [ "$reads" -le "$limit" ] || fail "read $reads bytes, more than $limit"
  [ "$reads" -ge $((limit - distinct * side * side * 4)) ] || fail "the header was not read"
}
check_render "Hi!" 3
check_render "aaaa bbbb" 3      # repeated codes are read once
check_render $'x\ny\xC8' 2      # newline and codes above 127 have no glyph to read
