#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates a report of a million interval lines, then runs korvane-extract
# and an awk program doing the same cut on it, alternating, and prints the
# median wall times, their ratio and korvane-extract's peak memory.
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

declare -a ours theirs
peak=0
for ((i = 0; i < rounds; i++)); do
    read -r t kib < <("$build/bench/run-measured" "$work/ours.tsv" \
        "$build/app/korvane-extract" --end1 $end1 --end2 $end2 "$work/report.txt")
    ours+=("$t"); ((kib > peak)) && peak=$kib
    read -r t _ < <("$build/bench/run-measured" "$work/awk.tsv" \
        awk -v e1=$end1 -v e2=$end2 "$awk_program" "$work/report.txt")
    theirs+=("$t")
done
cmp -s "$work/ours.tsv" "$work/awk.tsv" || { echo "outputs differ" >&2; diff "$work/ours.tsv" "$work/awk.tsv" | head >&2; exit 1; }

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
m_ours=$(median "${ours[@]}")
m_awk=$(median "${theirs[@]}")
echo "report: $lines interval lines, $size bytes"
echo "korvane-extract median: ${m_ours} s"
echo "awk median:             ${m_awk} s"
awk -v a="$m_awk" -v b="$m_ours" 'BEGIN { printf "ratio awk / korvane-extract: %.1f\n", a / b }'
awk -v p="$peak" -v s="$size" 'BEGIN { printf "korvane-extract peak memory: %.1f MB (%.2f x the file)\n", p / 1024, p * 1024 / s }'
