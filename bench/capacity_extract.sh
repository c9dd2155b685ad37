#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two generated surveys of a million interval lines each, 0.01 m apart, the
# second shifted by half an interval and with 10 % less cut; then,
# alternating, korvane-extract's volume table, its steps of 0.01 and the
# comparison of the two, each one's median wall time and peak memory.
#   bench/capacity_extract.sh BUILD_DIR [LINES] [ROUNDS]
set -euo pipefail
build=${1:?build directory}
lines=${2:-1000000}
rounds=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/korvane-make-report" "$lines" "$work/a.txt" -1000 0.01 1
"$build/bench/korvane-make-report" "$lines" "$work/b.txt" -999.995 0.01 0.9
ends=(--end1 25 --end2 36 --volume)
declare -A times peaks
runs=("volumes" "steps" "compare")
for ((i = 0; i < rounds; i++)); do
    for run in "${runs[@]}"; do
        args=("${ends[@]}")
        case $run in
            steps) args+=(--step 0.01) ;;
            compare) args+=(--compare "$work/b.txt") ;;
        esac
        read -r t kib < <("$build/bench/run-measured" "$work/out.$run" "$build/app/korvane-extract" "${args[@]}" \
            "$work/a.txt")
        times[$run]+="$t "
        ((kib > ${peaks[$run]:-0})) && peaks[$run]=$kib
    done
done
. "$(dirname "$0")/median.sh"
for run in "${runs[@]}"; do
    printf '%-8s median %.3f s (%s), %d rows, peak %d MB\n' "$run" "$(median "${times[$run]}")" "${times[$run]% }" \
        $(($(wc -l <"$work/out.$run") - 1)) $((peaks[$run] / 1024))
done
