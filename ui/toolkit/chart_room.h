// SPDX-License-Identifier: GPL-3.0-or-later
// How a chart and the table below it share a height, so that the chart's
// plot stays high enough to read in a short window.
#pragma once

namespace korvane {

// The chart's height when `room` pixels go to a chart above and its table
// below: the larger share (two thirds), or more where the chart needs
// `chartNeed` for its plot, as far as the table keeps `tableLeast`; never
// less than nothing nor more than the room.
int ChartShare(int room, int chartNeed, int tableLeast);

}  // namespace korvane
