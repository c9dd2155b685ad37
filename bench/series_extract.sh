#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A basin surveyed five times, each survey a generated report of a million
# interval lines with a little less cut than the one before; then,
# alternating, korvane-extract's series tables from the survey list: the
# loss table, the projection, the sediment distribution at steps of 1 m,
# and the workbook of every table. Each one's median wall time and peak
# memory.
#   bench/series_extract.sh BUILD_DIR [LINES] [ROUNDS]
set -euo pipefail
build=${1:?build directory}
lines=${2:-1000000}
rounds=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list="$work/basin.csv"
echo "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name" >"$list"
dates=(1974-06-01 1982-09-15 1990-05-01 2001-10-20 2012-07-04)
for s in 0 1 2 3 4; do
    "$build/bench/korvane-make-report" "$lines" "$work/survey$s.txt" -1000 0.01 "1.$((9 - 2 * s))" >/dev/null
    echo "survey$s.txt,${dates[$s]},25,36,,,,,,," >>"$list"
done
declare -A times peaks
runs=("loss" "projection" "distribution" "workbook")
for ((i = 0; i < rounds; i++)); do
    for run in "${runs[@]}"; do
        case $run in
            loss) args=(--table loss) ;;
            projection) args=(--table projection) ;;
            distribution) args=(--table distribution --step 1) ;;
            workbook) args=(--step 1 --format xlsx --output "$work/basin.xlsx") ;;
        esac
        read -r t kib < <("$build/bench/run-measured" "$work/out.$run" "$build/app/korvane-extract" --series "$list" \
            "${args[@]}")
        times[$run]+="$t "
        ((kib > ${peaks[$run]:-0})) && peaks[$run]=$kib
    done
done
. "$(dirname "$0")/median.sh"
echo "five surveys of $lines interval lines each"
for run in "${runs[@]}"; do
    printf '%-12s median %.3f s (%s), peak %d MB\n' "$run" "$(median "${times[$run]}")" "${times[$run]% }" \
        $((peaks[$run] / 1024))
done
