#!/usr/bin/env bash
# Runs every benchmark program of a build tree; each checks its own ratio targets
# and exits non-zero when one is missed.
set -euo pipefail
build="${1:-build/ci}"
status=0
while IFS= read -r program; do
  echo "-- $program"
  "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=false \
    --benchmark_min_time=0.05 || status=1
done < <(find "$build/bench" -type f -perm -u+x -name 'bench_*' | sort)
exit $status
