#!/usr/bin/env bash
# Runs every benchmark program of a build tree; each checks its own ratio targets
# and exits non-zero when one is missed. The machines are shared and noisy, so a
# program that misses is run again, up to three times in all: a target missed
# every time is a real miss and fails the run. Each run is held to one processor,
# a different one each time: on a shared host one processor can be slowed for
# minutes by its busy twin, and latency-bound code (GDI calls) suffers more from
# that than the streaming baselines it is compared with.
set -euo pipefail
build="${1:-build/ci}"
status=0
read -r -a processors < <(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')
while IFS= read -r program; do
  passed=0
  for attempt in 1 2 3; do
    processor=${processors[$(((attempt - 1) % ${#processors[@]}))]}
    echo "-- $program (run $attempt, processor $processor)"
    if taskset -c "$processor" "$program" --benchmark_repetitions=5 --benchmark_min_time=0.05 \
        --benchmark_color=false; then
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
