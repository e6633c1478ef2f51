#!/usr/bin/env bash
# The naming rule for locals (.clang-tidy at the top of the tree) catches what it
# should and lets the tree's own forms through: each case file names the one
# identifier clang-tidy must report, or "nothing".
# Usage: naming_rule_test.sh CLANG_TIDY CASES_DIR
set -uo pipefail
clang_tidy="$1"
cases="$2"
failures=0
for file in "$cases"/*.cpp; do
    expected="$(sed -n 's|^// expect: ||p' "$file" | head -n 1)"
    output="$("$clang_tidy" --quiet "$file" -- -std=c++17 2>&1)"
    status=$?
    if [ "$expected" = "nothing" ]; then
        if [ "$status" -ne 0 ]; then
            echo "FAIL $(basename "$file"): expected no finding, got:"; echo "$output"
            failures=$((failures + 1))
        fi
    elif [ "$status" -eq 0 ] || ! grep -q "invalid case style for .*'$expected'" <<<"$output"; then
        echo "FAIL $(basename "$file"): expected a finding for '$expected', got (exit $status):"
        echo "$output"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "all naming cases as expected"
exit "$failures"
