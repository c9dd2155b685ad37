// SPDX-License-Identifier: GPL-3.0-or-later
// Where an axis's ticks go, how many there are and how many decimals their
// labels need, so that ticks a tenth of a unit apart never all read "0" and
// a short axis holds no more numbers than it has room for.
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

// The most ticks, from 2 to `most`, that an axis `room` pixels long holds
// with each label `label` pixels long (its width across the axis, its
// height up it) and half a label's room between neighbours; 2 where the
// room holds no more, or is no positive number.
int TicksThatFit(double room, double label, int most);

// Round ticks from at or below `low` to at or above `high`, on a round
// spacing (see RoundTickInterval), at most `intervals` of it apart end to
// end; an empty range is widened by one either side, one upside down turned.
struct TickRange {
    double low = 0, high = 1;
    int ticks = 2;
};
TickRange RoundTickRange(double low, double high, int intervals);

}  // namespace korvane
