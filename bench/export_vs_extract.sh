#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates a report of a million interval lines, then, alternating, runs
# korvane-extract's plain TSV output and its exports to CSV, TSV and Excel
# files, and prints each one's median wall time and peak memory.
#   bench/export_vs_extract.sh BUILD_DIR [LINES] [ROUNDS]
set -euo pipefail
build=${1:?build directory}
lines=${2:-1000000}
rounds=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/korvane-make-report" "$lines" "$work/report.txt"
ends=(--end1 25 --end2 36)
declare -A times peaks
runs=("plain" "csv" "tsv" "xlsx")
for ((i = 0; i < rounds; i++)); do
    for run in "${runs[@]}"; do
        args=("${ends[@]}")
        [ "$run" = plain ] || args+=(--format "$run" --output "$work/out.$run")
        read -r t kib < <("$build/bench/run-measured" "$work/stdout.$run" "$build/app/korvane-extract" "${args[@]}" \
            "$work/report.txt")
        times[$run]+="$t "
        ((kib > ${peaks[$run]:-0})) && peaks[$run]=$kib
    done
done
cmp -s "$work/stdout.plain" "$work/out.tsv" || { echo "the TSV file differs from standard output" >&2; exit 1; }
. "$(dirname "$0")/median.sh"
plain=$(median "${times[plain]}")
for run in "${runs[@]}"; do
    m=$(median "${times[$run]}")
    printf '%-6s median %.3f s (%s), %.2f times the plain output, peak %d MB\n' "$run" "$m" "${times[$run]% }" \
        "$(awk -v a="$m" -v b="$plain" 'BEGIN { print a / b }')" $((peaks[$run] / 1024))
done
