// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the depth–volume curve off: the volume at a given depth and the
// depth at a given volume, interpolated linearly between neighbouring rows
// of the volume table, in the rows' order. Nothing is extrapolated.
#pragma once

#include <cstddef>
#include <vector>

namespace korvane {

struct CurvePoint {
    double depth = 0;
    double volume = 0;
};

struct ReadOff {
    enum class Kind { Found, OutsideRange, NoCurve };
    Kind kind = Kind::NoCurve;
    double value = 0;
    // Found at the start of a flat stretch: the rows after it keep the same
    // value, and this is the first depth at which it is reached.
    bool firstOfFlat = false;
    // The range the curve covers, for OutsideRange.
    double low = 0, high = 0;
};

ReadOff VolumeAtDepth(const std::vector<CurvePoint>& curve, double depth);
ReadOff DepthAtVolume(const std::vector<CurvePoint>& curve, double volume);

// The points to draw for a curve far longer than a chart is wide: for
// each run of consecutive rows, its first and last point and those with
// the smallest and largest volume, so every rise and fall stays visible.
// A curve of at most `maxPoints` points comes back whole.
std::vector<CurvePoint> PointsToDraw(const std::vector<CurvePoint>& curve, std::size_t maxPoints);

}  // namespace korvane
