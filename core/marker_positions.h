// SPDX-License-Identifier: GPL-3.0-or-later
// Where a marker goes when it is dragged, when the ruler is clicked, or
// when its column end is stepped: always onto a character boundary within
// the markers' range.
#pragma once

#include <algorithm>
#include <cmath>

namespace korvane {

// The column end whose boundary lies nearest `x`, for character cells
// `cellWidth` wide that start at `textLeft`; kept within 0..maxEnd.
inline int NearestColumnEnd(double x, double textLeft, double cellWidth, int maxEnd)
{
    const double cells = cellWidth > 0 ? (x - textLeft) / cellWidth : 0;
    return static_cast<int>(std::clamp(std::lround(cells), 0L, static_cast<long>(maxEnd)));
}

// The marker (1 or 2) a click at column end `end` moves: left of both
// markers marker 1, right of both marker 2, between them the nearer one
// (marker 1 when both are as near).
inline int MarkerToMove(int end, int end1, int end2)
{
    if (end < std::min(end1, end2))
        return 1;
    if (end > std::max(end1, end2))
        return 2;
    return std::abs(end - end1) <= std::abs(end - end2) ? 1 : 2;
}

// `end` stepped by `step`, kept within 0..maxEnd.
inline int SteppedColumnEnd(int end, int step, int maxEnd) { return std::clamp(end + step, 0, maxEnd); }

}  // namespace korvane
