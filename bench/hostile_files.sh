#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The slow hostile reports: a 200 MB file without a line end (with and
# without '>'), five million empty lines and a binary, each through
# korvane-extract and through the window's open command, with the time,
# the peak memory and the message each gives.
#   bench/hostile_files.sh BUILD_DIR
set -uo pipefail
build=${1:?build directory}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

head -c 200000000 /dev/zero | tr '\0' 'x' > "$work/no-line-end.txt"
{ printf '1 > 2 '; head -c 200000000 /dev/zero | tr '\0' 'x'; } > "$work/no-line-end-interval.txt"
yes '' | head -n 5000000 | sed 's/$/\r/' > "$work/empty-lines.txt"
cp "$(command -v ls)" "$work/binary.txt"

for file in no-line-end no-line-end-interval empty-lines binary; do
    path="$work/$file.txt"
    size=$(stat -c %s "$path")
    read -r seconds kib < <("$build/bench/run-measured" "$work/out.tsv" \
        "$build/app/korvane-extract" --end1 5 --end2 9 "$path" 2>"$work/err.txt")
    printf 'korvane-extract %s (%d MB): %s s, peak %d MB, stderr: %s\n' "$file" $((size / 1000000)) "$seconds" \
        $((kib / 1024)) "$(head -c 200 "$work/err.txt" | tr '\n' ' ')"
    "$build/bench/window-driver" --file "$path" 2>/dev/null
done
