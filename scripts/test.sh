#!/usr/bin/env bash
# Installs the dependencies, then builds and runs everything CI checks:
#   1. a warnings-as-errors build and every test, then the Windows build of the
#      editor run under Wine next to the Linux one (scripts/windows-check.sh), and
#      a .fon from qkf drawn by Windows' font loading under Wine (fon-wine-check.sh),
#   2. the benchmarks' speed and memory targets (ratios measured in one run),
#   3. a clang build with AddressSanitizer and UndefinedBehaviorSanitizer running
#      every test again, then each libFuzzer target for a bounded time; the naming
#      rule for locals is checked over every file the two builds compile.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export SDL_AUDIODRIVER=dummy
fuzz_seconds="${QKF_FUZZ_SECONDS:-60}"

echo "== build with warnings as errors"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQKF_WERROR=ON
cmake --build build/ci
echo "== tests"
ctest --test-dir build/ci --output-on-failure

# --- Windows build, checked under Wine against the Linux build ---------------------
echo "== Windows build and Wine check"
bash scripts/windows-check.sh build/ci
bash scripts/fon-wine-check.sh build/ci
# ----------------------------------------------------------------------------------

echo "== benchmarks"
bash scripts/bench.sh build/ci

echo "== Debian package"
bash scripts/package-check.sh build/ci

echo "== sanitizer build"
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQKF_WERROR=ON -DQKF_SANITIZE=ON -DQKF_FUZZ=ON -DQKF_BENCH=OFF \
  -DQKF_FUZZ_SECONDS="$fuzz_seconds"
cmake --build build/sanitize
echo "== naming rule for locals (clang-tidy)"
bash scripts/check-naming.sh build/ci build/sanitize
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "== tests under sanitizers"
ctest --test-dir build/sanitize --output-on-failure -LE fuzz
echo "== fuzzing, ${fuzz_seconds}s a target"
ctest --test-dir build/sanitize --output-on-failure -L fuzz
