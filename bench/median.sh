# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: the median of the numbers in "$1",
# separated by spaces.
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
