#!/usr/bin/env bash
# Checks the naming rule for locals (.clang-tidy at the top of the tree) over every
# source file the given builds compile. Each file is checked once, with the flags of
# the first build that compiles it; pass the build that holds the fuzz targets too.
# Usage: scripts/check-naming.sh BUILD_DIR [BUILD_DIR...]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$#" -ge 1 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }

jobs_file="$(mktemp)"
trap 'rm -f "$jobs_file"' EXIT
python3 - "$PWD" "$@" > "$jobs_file" <<'PY'
import json, os, sys
root, builds = sys.argv[1], sys.argv[2:]
seen = set()
for build in builds:
    with open(os.path.join(build, "compile_commands.json")) as db:
        for entry in json.load(db):
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            # Generated sources live in the build folders; only the tree's own count.
            if not path.startswith(root + "/") or path[len(root):].startswith("/build/") or path in seen:
                continue
            seen.add(path)
            print(build, path)
PY

echo "checking $(wc -l < "$jobs_file") files"
# clang-tidy exits non-zero on any finding (WarningsAsErrors), and so does xargs then.
xargs -P "$(nproc)" -L 1 sh -c 'clang-tidy --quiet -p "$0" "$1" 2>/dev/null' < "$jobs_file"
echo "naming rule holds"
