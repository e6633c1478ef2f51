#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_desktop_entry: registry open commands of the shapes
programs register, and arguments and values with every character the quoting and the
string escapes treat specially. Run it from this folder."""
import os

SEEDS = {
    "plain.txt": b"/usr/bin/qkfont %1",
    "quoted_program.txt": b'"/opt/my programs/qkfont" "%1"',
    "quote_in_path.txt": b'"/tmp/a"b/prog" -x "%L" %*',
    "no_placeholder.txt": b"qkfont --open",
    "placeholder_inside.txt": b'qkfont --file=%1',
    "lower_l_inside.txt": b'qkfont "--file=%l" %1',
    "backslashes.txt": b'prog a\\\\\\"b "c d" e\\\\ "f""g"',
    "reserved.txt": b"prog 'q' >o <i ~h |p &a ;s $v *g ?q #h (p) `b` %% 100%",
    "utf8.txt": "prog Größe \u00e9t\u00e9 \U0001F600".encode("utf-8"),
    "controls.txt": b"prog\tnew\nline\x7f",
    "bad_utf8.txt": b"prog \xc0\xaf \xed\xa0\x80 \xf5",
    "leading_space.txt": b"  \\ value with \\n and \\s",
    "field_codes.txt": b"%f %F %u %%f %1 %L %l %*",
    "empty.txt": b"",
}

for name, data in SEEDS.items():
    with open(os.path.join("corpus", name), "wb") as f:
        f.write(data)
