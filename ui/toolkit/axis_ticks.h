// SPDX-License-Identifier: GPL-3.0-or-later
// Where an axis's ticks go and how many decimals their labels need, so
// that ticks a tenth of a unit apart never all read "0".
#pragma once

namespace korvane {

// The fewest decimals (0 to 15) at which each of `ticks` ticks spread
// evenly from `low` to `high` is written within a thousandth of the
// ticks' spacing of its value. An axis of no length, or of fewer than two
// ticks, needs none.
int TickDecimals(double low, double high, int ticks);

// The smallest round spacing (1, 2 or 5 times a power of ten, at least
// `least`) at which `span` holds at most `intervals` of it; `least` where
// the span is no positive number.
double RoundTickInterval(double span, int intervals, double least);

}  // namespace korvane
