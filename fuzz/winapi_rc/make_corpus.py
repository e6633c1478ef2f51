#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_rc_compile: the project's own scripts (the file names
they embed changed to the target's in-memory pen.bmp and qk.ico), each followed by a
NUL byte and the header it includes as "resource.h", and a few scripts made to reach
each statement and directive. Run it from this folder."""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def in_memory_names(script, header_name):
    if header_name:
        script = script.replace(b'"%s"' % header_name, b'"resource.h"')
    script = re.sub(rb'BITMAP( DISCARDABLE)? "[^"]*"', rb'BITMAP\1 "pen.bmp"', script)
    return re.sub(rb'ICON "[^"]*"', b'ICON "res\\\\\\\\qk.ico"', script)


SEEDS = {
    "editor.rc": in_memory_names(read("editor/qkfont.rc"), b"resource.h") + b"\0" +
    read("editor/resource.h"),
    "test_resources.rc": in_memory_names(read("tests/winapi/resources/data/test_resources.rc"),
                                         b"test_resource_ids.h") + b"\0" +
    read("tests/winapi/resources/data/test_resource_ids.h"),
    "shell_test.rc": in_memory_names(read("tests/winapi/shell/shell_test.rc"), None),
    "conditions.rc": b"""#define A 1
#ifdef A
#define B (A)
#else
#error no A
#endif
#ifdef C
#if X > 1
#elif Y
#endif
#endif
#define D 3
#undef D
#pragma code_page(65001)
B MENU MOVEABLE PURE { MENUITEM "x\\ty\\a", 0x10L }
""",
    "nested_popups.rc": b"1 MENU\nBEGIN\n" + b"".join(
        b'  POPUP "level %d"\n  BEGIN\n' % i for i in range(15)) +
    b'    MENUITEM "deep", 7\n    MENUITEM SEPARATOR\n' + b"  END\n" * 15 + b"END\n",
    "include_chain.rc": b'#include "resource.h"\nID_MENU MENU { MENUITEM "a", ID_ITEM }\n'
    b'ID_MENU ICON "qk.ico"\n2 BITMAP "res\\\\pen.bmp"\n\0'
    b'#define ID_MENU ID_OTHER\n#define ID_OTHER 0x2\n#define ID_ITEM 017U\n'
    b'/* a comment\n over lines */ #define LONG \\\n 5\n#include <windows.h>\n',
    "errors.rc": b'1 MENU { MENUITEM "a", 1, GRAYED }\n2 DIALOG\n"unterminated\n',
}

for name, data in SEEDS.items():
    with open(os.path.join("corpus", name), "wb") as f:
        f.write(data)
