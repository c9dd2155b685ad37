#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates a report of a million interval lines, then runs korvane-extract
# (on all cores, on one thread, and for the volume table) and an awk
# program doing the same cut on it, alternating, and prints the median wall
# times with their spread, the ratios and korvane-extract's peak memory.
#   bench/extract_vs_awk.sh BUILD_DIR [LINES] [ROUNDS]
set -euo pipefail
build=${1:?build directory}
lines=${2:-1000000}
rounds=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/korvane-make-report" "$lines" "$work/report.txt"
size=$(stat -c %s "$work/report.txt")
end1=25 end2=36

awk_program='
BEGIN { OFS = "\t"; print "Initial Depth", "End Depth", "Cut Volume", "Fill Volume" }
index($0, ">") {
    sub(/\r$/, "")
    d = substr($0, 1, e1); gsub(/^ +| +$/, "", d)
    n = split(d, t, " ")
    c = substr($0, e1 + 1, e2 - e1); gsub(/^ +| +$/, "", c)
    f = length($0) > e2 ? substr($0, e2 + 1) : ""; gsub(/^ +| +$/, "", f)
    print t[1], t[n], c, f
}'

declare -a ours single volume theirs
peak=0
for ((i = 0; i < rounds; i++)); do
    read -r t kib < <("$build/bench/run-measured" "$work/ours.tsv" \
        "$build/app/korvane-extract" --end1 $end1 --end2 $end2 "$work/report.txt")
    ours+=("$t"); ((kib > peak)) && peak=$kib
    read -r t kib < <("$build/bench/run-measured" "$work/single.tsv" \
        "$build/app/korvane-extract" --threads 1 --end1 $end1 --end2 $end2 "$work/report.txt")
    single+=("$t"); ((kib > peak)) && peak=$kib
    read -r t _ < <("$build/bench/run-measured" "$work/volume.tsv" \
        "$build/app/korvane-extract" --volume --end1 $end1 --end2 $end2 "$work/report.txt")
    volume+=("$t")
    read -r t _ < <("$build/bench/run-measured" "$work/awk.tsv" \
        awk -v e1=$end1 -v e2=$end2 "$awk_program" "$work/report.txt")
    theirs+=("$t")
done
for out in ours single; do
    cmp -s "$work/$out.tsv" "$work/awk.tsv" || { echo "outputs differ" >&2; diff "$work/$out.tsv" "$work/awk.tsv" | head >&2; exit 1; }
done

# Median and the spread seen.
summary() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { printf "%s s (%s to %s)", a[int((NR + 1) / 2)], a[1], a[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
m_ours=$(median "${ours[@]}")
m_single=$(median "${single[@]}")
m_awk=$(median "${theirs[@]}")
echo "report: $lines interval lines, $size bytes, $rounds rounds alternating"
echo "korvane-extract, all cores ($(nproc)):  $(summary "${ours[@]}")"
echo "korvane-extract, one thread:    $(summary "${single[@]}")"
echo "korvane-extract --volume:       $(summary "${volume[@]}")"
echo "awk:                            $(summary "${theirs[@]}")"
awk -v a="$m_awk" -v b="$m_ours" -v c="$m_single" \
    'BEGIN { printf "ratio awk / korvane-extract: %.1f on all cores, %.1f on one thread\n", a / b, a / c }'
awk -v p="$peak" -v s="$size" 'BEGIN { printf "korvane-extract peak memory: %.1f MB (%.2f x the file)\n", p / 1024, p * 1024 / s }'
