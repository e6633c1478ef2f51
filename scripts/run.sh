#!/usr/bin/env bash
# Installs the dependencies, builds qkFont and starts the demo qkfont_test in the
# folder that holds its data files ("arial.qkf" and "logo1.bmp").
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQKF_BENCH=OFF
cmake --build build/release --target qkfont_test qkf
cd demo/data
exec ../../build/release/demo/qkfont_test "$@"
