#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's speed table, measured in one run and printed as the README
# shows it: the machine and the date first, then each figure with its
# ratio to a floor measured in the same run, so a reader on another machine
# can compare: reading the report with cat for korvane-extract and the
# window's open, two --volume runs for a comparison. Times are the medians
# of ROUNDS alternating rounds; the window's, of three runs of its driver.
#   bench/speed_table.sh BUILD_DIR [LINES] [ROUNDS]
set -euo pipefail
build=${1:?build directory}
lines=${2:-1000000}
rounds=${3:-5}
here=$(dirname "$0")
source "$here/median.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/korvane-make-report" "$lines" "$work/report.txt"
"$build/bench/korvane-make-report" "$lines" "$work/a.txt" -1000 0.01 1
"$build/bench/korvane-make-report" "$lines" "$work/b.txt" -999.995 0.01 0.9
ends=(--end1 25 --end2 36)
awk_program='
BEGIN { OFS = "\t"; print "Initial Depth", "End Depth", "Cut Volume", "Fill Volume" }
index($0, ">") {
    sub(/\r$/, ""); d = substr($0, 1, e1); gsub(/^ +| +$/, "", d); n = split(d, t, " ")
    c = substr($0, e1 + 1, e2 - e1); gsub(/^ +| +$/, "", c)
    f = length($0) > e2 ? substr($0, e2 + 1) : ""; gsub(/^ +| +$/, "", f); print t[1], t[n], c, f
}'

# Each measured command: a name, then the command. Its wall time in
# seconds and peak memory in KiB are gathered round by round.
declare -A times peaks
names=()
measure() {
    local name=$1
    shift
    [[ " ${names[*]} " == *" $name "* ]] || names+=("$name")
    local t kib
    read -r t kib < <("$build/bench/run-measured" "$work/out" "$@")
    times[$name]+="$t "
    ((kib > ${peaks[$name]:-0})) && peaks[$name]=$kib
    return 0
}
extract="$build/app/korvane-extract"
for ((i = 0; i < rounds; i++)); do
    measure cat cat "$work/report.txt"
    measure all "$extract" "${ends[@]}" "$work/report.txt"
    measure one "$extract" --threads 1 "${ends[@]}" "$work/report.txt"
    measure volume "$extract" --volume "${ends[@]}" "$work/report.txt"
    measure awk awk -v e1=25 -v e2=36 "$awk_program" "$work/report.txt"
    measure csv "$extract" "${ends[@]}" --csv --output "$work/t.csv" "$work/report.txt"
    measure xlsx "$extract" "${ends[@]}" --format xlsx --output "$work/t.xlsx" "$work/report.txt"
    measure two-volumes sh -c "'$extract' --volume ${ends[*]} '$work/a.txt' && '$extract' --volume ${ends[*]} '$work/b.txt'"
    measure step "$extract" --volume "${ends[@]}" --step 0.01 "$work/a.txt"
    measure compare "$extract" --volume "${ends[@]}" --compare "$work/b.txt" "$work/a.txt"
done

# The window's commands, three runs of the driver.
declare -A window
window_names=("open" "Fill Grid" "Calculate" "export CSV" "export Excel")
peak_window=0
for _ in 1 2 3; do
    QT_QPA_PLATFORM=offscreen "$build/bench/window-driver" "$lines" >"$work/window.txt" 2>&1
    for name in "${window_names[@]}"; do
        t=$(sed -n "s/^$name: \([0-9.]*\) s.*/\1/p" "$work/window.txt" | head -1)
        window[$name]+="$t "
    done
    p=$(sed -n 's/^peak memory \([0-9]*\) MB.*/\1/p' "$work/window.txt")
    ((p > peak_window)) && peak_window=$p
done

floor=$(median "${times[cat]}")
floor_two=$(median "${times[two-volumes]}")
seconds() { printf '%.3f s' "$1"; }
ratio() { awk -v t="$1" -v f="$2" 'BEGIN { printf "%.1f", t / f }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.0f MB", k / 1024 }'; }
row() { printf '| %s | %s | %s |\n' "$1" "$2" "$3"; }
size=$(awk -v b="$(stat -c %s "$work/report.txt")" 'BEGIN { printf "%.0f MB", b / 1e6 }')
cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1)
echo "Measured on $(date +%Y-%m-%d) by \`bench/speed_table.sh build $lines $rounds\` on ${cpu:-an unnamed processor}, $(nproc) cores;"
echo "a report of $lines interval lines ($size), each time the median of $rounds rounds (the window's, of three runs)."
echo "The floor beside each time: reading the report with cat ($(seconds "$floor")), or, for a"
echo "comparison, the volume tables of both surveys made one after the other ($(seconds "$floor_two"))."
echo
echo "| what | time | beside the floor |"
echo "|---|---|---|"
t() { median "${times[$1]}"; }
row "reading the report: \`cat\` (the floor)" "$(seconds "$(t cat)")" "1.0"
row "\`korvane-extract\`, all cores" "$(seconds "$(t all)")" "$(ratio "$(t all)" "$floor") × cat"
row "\`korvane-extract --threads 1\`" "$(seconds "$(t one)")" "$(ratio "$(t one)" "$floor") × cat"
row "\`korvane-extract --volume\`" "$(seconds "$(t volume)")" "$(ratio "$(t volume)" "$floor") × cat"
row "the same cut in awk" "$(seconds "$(t awk)")" "$(ratio "$(t awk)" "$floor") × cat, $(ratio "$(t awk)" "$(t all)") × \`korvane-extract\`"
row "\`korvane-extract --csv --output\`" "$(seconds "$(t csv)")" "$(ratio "$(t csv)" "$floor") × cat"
row "\`korvane-extract --format xlsx --output\`" "$(seconds "$(t xlsx)")" "$(ratio "$(t xlsx)" "$floor") × cat"
row "\`korvane-extract\` peak memory" "$(mb "${peaks[all]}"); $(mb "${peaks[volume]}") with \`--volume\`" ""
row "two surveys' volume tables, one after the other (the floor)" "$(seconds "$floor_two")" "1.0"
row "\`--volume --step 0.01\` ($lines rows)" "$(seconds "$(t step)")" "$(ratio "$(t step)" "$floor_two") × the floor"
row "\`--volume --compare\` (twice the rows)" "$(seconds "$(t compare)")" "$(ratio "$(t compare)" "$floor_two") × the floor"
for name in "${window_names[@]}"; do
    m=$(median "${window[$name]}")
    row "window: $name" "$(seconds "$m")" "$(ratio "$m" "$floor") × cat"
done
row "window: peak memory" "$peak_window MB" ""
