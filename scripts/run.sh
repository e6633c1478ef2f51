#!/usr/bin/env bash
# Installs the dependencies, builds qkFont and starts the font editor qkfont.
#   bash scripts/run.sh [FONT.qkf]   the editor, optionally opening a font
#   bash scripts/run.sh demo         the SDL demo qkfont_test, in the folder that
#                                    holds its data files ("arial.qkf", "logo1.bmp")
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQKF_BENCH=OFF
cmake --build build/release --target qkfont qkfont_test qkf

if [ "${1:-}" = "demo" ]; then
  cd demo/data
  exec ../../build/release/demo/qkfont_test
fi
exec build/release/editor/qkfont "$@"
