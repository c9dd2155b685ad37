// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpolation.h"

#include <algorithm>

namespace korvane {

namespace {

using Coordinate = double CurvePoint::*;

// Reads `wanted` (a value of coordinate `along`) off the curve and gives
// the other coordinate, from the first pair of neighbouring rows that
// holds it.
ReadOff ReadAlong(const std::vector<CurvePoint>& curve, Coordinate along, Coordinate result, double wanted)
{
    if (curve.empty())
        return {};
    // The range comes from all rows, not just the two ends, because the values may fall as well as
    // rise. The search needs at least one row, hence the check for an empty curve first.
    const auto [lowest, highest] = std::minmax_element(curve.begin(), curve.end(),
                                                       [&](const CurvePoint& a, const CurvePoint& b) {
                                                           return a.*along < b.*along;
                                                       });
    if (wanted < (*lowest).*along || wanted > (*highest).*along)
        return {ReadOff::Kind::OutsideRange, 0, false, (*lowest).*along, (*highest).*along};
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CurvePoint& p = curve[i];
        // An exact hit is taken before any interpolation, so the earliest row wins unless an
        // earlier pair already encloses the value.
        if (p.*along == wanted) {
            const bool flat = i + 1 < curve.size() && curve[i + 1].*along == wanted;
            return {ReadOff::Kind::Found, p.*result, flat};
        }
        if (i + 1 == curve.size())
            break;
        const CurvePoint& q = curve[i + 1];
        // Both bounds are strict, so the two rows differ and the division below is never by zero.
        if (std::min(p.*along, q.*along) < wanted && wanted < std::max(p.*along, q.*along)) {
            // With depths 2 and 4, volumes 100 and 300 and a wanted depth of 2.5, the share is
            // 0.25 and the volume 150. On a falling pair both differences are negative, so the
            // share still lies between 0 and 1.
            const double share = (wanted - p.*along) / (q.*along - p.*along);
            return {ReadOff::Kind::Found, p.*result + share * (q.*result - p.*result)};
        }
    }
    // Within the range but between no neighbours cannot happen: the first
    // and last rows join every value between them through the rows between.
    return {};
}

}  // namespace

ReadOff VolumeAtDepth(const std::vector<CurvePoint>& curve, double depth)
{
    return ReadAlong(curve, &CurvePoint::depth, &CurvePoint::volume, depth);
}

ReadOff DepthAtVolume(const std::vector<CurvePoint>& curve, double volume)
{
    return ReadAlong(curve, &CurvePoint::volume, &CurvePoint::depth, volume);
}

std::vector<CurvePoint> PointsToDraw(const std::vector<CurvePoint>& curve, std::size_t maxPoints)
{
    if (curve.size() <= maxPoints || maxPoints < 4)
        return curve;
    // Each run gives up to four points, so a limit below 4 would leave no runs to divide by.
    // Rounding the length up keeps within the limit: 11 points with a limit of 8 make 2 runs, of 6
    // and 5 points.
    const std::size_t runs = maxPoints / 4;
    const std::size_t runLength = (curve.size() + runs - 1) / runs;
    std::vector<CurvePoint> drawn;
    drawn.reserve(maxPoints);
    for (std::size_t from = 0; from < curve.size(); from += runLength) {
        const std::size_t to = std::min(from + runLength, curve.size());
        std::size_t low = from, high = from;
        for (std::size_t i = from; i < to; ++i) {
            if (curve[i].volume < curve[low].volume)
                low = i;
            if (curve[i].volume > curve[high].volume)
                high = i;
        }
        // The picks are in ascending order, so duplicates are neighbours and comparing each with
        // the one before it drops them all.
        std::size_t picks[] = {from, std::min(low, high), std::max(low, high), to - 1};
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1])
                drawn.push_back(curve[picks[k]]);
    }
    return drawn;
}

}  // namespace korvane
