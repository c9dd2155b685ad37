// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "chart_room.h"

using namespace korvane;

// The chart gets two thirds of the room, or more if its plot needs it and the table still keeps
// its least: of 349, two thirds is 232, but 349 - 70 allows 279. Of 200 that would allow only 130,
// so two thirds, cut to 133, stands.
TEST(ChartShare, TheChartsPlotFirstThenTheLargerShare)
{
    const struct {
        const char* what;
        int room, chartNeed, tableLeast;
        int chart;
    } cases[] = {
        {"a tall page: two thirds, more than the plot needs", 600, 281, 70, 400},
        {"1280 by 760 at 144 dpi: the plot's need, beyond two thirds", 370, 281, 70, 281},
        {"a note above the table: the table keeps its least, the chart the rest", 349, 281, 70, 279},
        {"too short for both: still two thirds", 200, 281, 70, 133},
        {"a chart that needs nothing: two thirds", 300, 0, 70, 200},
        {"a table that needs more than the room", 300, 281, 400, 200},
        {"no room", 0, 281, 70, 0},
        {"less than none", -5, 281, 70, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChartShare(c.room, c.chartNeed, c.tableLeast), c.chart) << c.what;
}
