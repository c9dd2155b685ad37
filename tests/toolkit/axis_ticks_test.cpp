// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "axis_ticks.h"

using namespace korvane;

TEST(TickDecimals, AsManyAsTheTicksNeed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double low, high;
        int ticks;
        int decimals;
    } cases[] = {
        {"capacities in acre-ft a tenth apart do not all read 0", 0, 0.3, 4, 1},
        {"ticks 0.05 apart need two decimals", 0, 0.25, 6, 2},
        {"whole volumes need none", 0, 400, 5, 0},
        {"whole years need none", 2018, 2028, 6, 0},
        {"half years need one", 2018, 2020, 5, 1},
        {"depths below zero", -5, 0, 6, 0},
        {"a negative range of tenths", -0.3, 0, 4, 1},
        {"far from zero, tenths apart", 1000.5, 1002.5, 5, 1},
        {"the binary error of 0.1 times 7 asks for no more", 0, 0.7, 8, 1},
        {"ticks a sixth apart: within a thousandth of the spacing", 0, 1, 7, 4},
        {"millionths", 0, 3e-6, 4, 6},
        {"smaller than fifteen decimals show: fifteen", 0, 3e-20, 4, 15},
        {"huge values need none, and no overflow asks for more", 0, 4e300, 5, 0},
        {"an axis of no length", 5, 5, 5, 0},
        {"a single tick", 0, 0.3, 1, 0},
        {"a range upside down", 1, 0, 4, 0},
        {"no number", nan, 1, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickDecimals(c.low, c.high, c.ticks), c.decimals) << c.what;
}

// The spacing is 1, 2 or 5 times a power of ten, the smallest that covers the span in `intervals`
// steps without going under `least`: 22 / 6 is 3.67, so 5.
TEST(RoundTickInterval, TheSmallestRoundSpacingThatFits)
{
    const struct {
        const char* what;
        double span;
        int intervals;
        double least;
        double interval;
    } cases[] = {
        {"22 years in at most 6 intervals: 5 years", 22, 6, 1, 5},
        {"exactly 5 intervals of 2", 10, 5, 1, 2},
        {"a span that is a power of ten", 100, 10, 1, 10},
        {"3 years: no less than a year apart", 3, 6, 1, 1},
        {"tenths without a least", 0.3, 6, 0, 0.05},
        {"no span", 0, 6, 1, 1},
        {"no number", std::nan(""), 6, 1, 1},
        {"no intervals", 10, 0, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundTickInterval(c.span, c.intervals, c.least), c.interval) << c.what;
}

// Neighbouring labels need a gap of a sixth of a label: four labels of 21 take 84 and three gaps
// of 3.5 take 10.5, hence 94.5. Two ticks are the floor, even when `most` is 1.
TEST(TicksThatFit, AsManyAsTheAxisHasRoomFor)
{
    const struct {
        const char* what;
        double room, label;
        int most, ticks;
    } cases[] = {
        {"a tall axis holds the most", 400, 21, 5, 5},
        {"a short axis at 144 dpi: labels 21 px high in 80 px, no longer cut to ...", 80, 21, 5, 3},
        {"exactly room for four labels and their gaps", 94.5, 21, 8, 4},
        {"a hair short of room for four", 94.4, 21, 8, 3},
        {"wide labels across a narrow axis", 300, 60, 7, 4},
        {"no room still gives both ends", 10, 21, 5, 2},
        {"no room at all", 0, 21, 5, 2},
        {"no number", std::nan(""), 21, 5, 2},
        {"labels of no size: the most", 100, 0, 5, 5},
        {"fewer than two asked for", 400, 21, 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TicksThatFit(c.room, c.label, c.most), c.ticks) << c.what;
}

// Both ends fall on multiples of one spacing, and a spacing that needs too many intervals gives
// way to the next. For 9 to 11 in one interval, 2 gives 8 to 12, 5 gives 5 to 15 and 10 gives 0 to
// 20, two intervals each, so 20 is taken.
TEST(RoundTickRange, RoundEndsInNoMoreIntervalsThanAsked)
{
    const struct {
        const char* what;
        double low, high;
        int intervals;
        double first, last;
        // One more than the intervals used, which may be fewer than asked: 1 to 2 in at most four
        // goes by 0.5, so 3.
        int ticks;
    } cases[] = {
        {"capacities 0 to 329.8 in four intervals of 100", 0, 329.8, 4, 0, 400, 5},
        {"the same on a short axis: two of 200", 0, 329.8, 2, 0, 400, 3},
        {"rounded out at both ends takes the next spacing, not a fifth interval", 5, 7, 1, 5, 10, 2},
        {"straddling a round value", 9, 11, 1, 0, 20, 2},
        {"depths below zero", -5, 0, 5, -5, 0, 6},
        {"tenths of an acre-ft", 0, 0.27, 3, 0, 0.3, 4},
        {"a flat curve is widened", 3, 3, 4, 2, 4, 5},
        {"upside down is turned", 2, 1, 4, 1, 2, 3},
        {"no intervals asked: one", 0, 7, 0, 0, 10, 2},
        {"no number", std::nan(""), 1, 4, 0, 1, 2},
    };
    for (const auto& c : cases) {
        const TickRange range = RoundTickRange(c.low, c.high, c.intervals);
        EXPECT_DOUBLE_EQ(range.low, c.first) << c.what;
        EXPECT_DOUBLE_EQ(range.high, c.last) << c.what;
        EXPECT_EQ(range.ticks, c.ticks) << c.what;
    }
}
