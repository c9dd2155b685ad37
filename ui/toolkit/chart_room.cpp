// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_room.h"

#include <algorithm>

namespace korvane {

// Splits a height by arithmetic alone: room 300, need 250 and least 80 give the chart 220.
int ChartShare(int room, int chartNeed, int tableLeast)
{
    if (room <= 0)
        return 0;
    const int larger = room * 2 / 3;
    return std::clamp(std::max(larger, std::min(chartNeed, room - tableLeast)), 0, room);
}

}  // namespace korvane
