#!/usr/bin/env bash
# Runs every benchmark program of a build tree; each checks its own ratio targets
# and exits non-zero when one is missed. The machines are shared and noisy, so a
# program that misses is run again, up to three times in all: a target missed
# every time is a real miss and fails the run.
set -euo pipefail
build="${1:-build/ci}"
status=0
while IFS= read -r program; do
  passed=0
  for attempt in 1 2 3; do
    echo "-- $program (run $attempt)"
    if "$program" --benchmark_repetitions=5 --benchmark_min_time=0.05 --benchmark_color=false; then
      passed=1
      break
    fi
  done
  if [ "$passed" -eq 0 ]; then
    echo "!! $program missed its targets three times"
    status=1
  fi
done < <(find "$build/bench" -type f -perm -u+x -name 'bench_*' | sort)
exit $status
