// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "interpolation.h"

using namespace korvane;

namespace {

// Depth against cumulative volume, flat between -4.0 and -3.5.
const std::vector<CurvePoint> kCurve = {{-5.0, 0.0}, {-4.5, 10.0}, {-4.0, 30.0}, {-3.5, 30.0}, {-3.0, 40.0}};

using Kind = ReadOff::Kind;

}  // namespace

// Volumes are interpolated linearly between neighbouring rows, and both end rows belong to the
// range. Depth -4.75 lies halfway between -5.0 and -4.5, so its volume is halfway between 0 and
// 10. Falling depths work the same way: 1.5 lies halfway from 2.0 to 1.0 and gives 2.0.
TEST(Interpolation, VolumeAtDepth)
{
    const struct {
        const char* fault;
        std::vector<CurvePoint> curve;
        double depth;
        Kind kind;
        double value;
    } cases[] = {
        {"between rows", kCurve, -4.75, Kind::Found, 5.0},
        {"on a row", kCurve, -4.0, Kind::Found, 30.0},
        {"on the first row", kCurve, -5.0, Kind::Found, 0.0},
        {"on the last row", kCurve, -3.0, Kind::Found, 40.0},
        {"in a flat stretch", kCurve, -3.75, Kind::Found, 30.0},
        {"above the first row", kCurve, -5.5, Kind::OutsideRange, 0},
        {"below the last row", kCurve, -2.0, Kind::OutsideRange, 0},
        {"a single row, at its depth", {{-1.0, 0.0}}, -1.0, Kind::Found, 0.0},
        {"a single row, elsewhere", {{-1.0, 0.0}}, -0.5, Kind::OutsideRange, 0},
        {"depths that fall", {{2.0, 0.0}, {1.0, 4.0}}, 1.5, Kind::Found, 2.0},
        {"no rows", {}, 0.0, Kind::NoCurve, 0},
    };
    for (const auto& c : cases) {
        const ReadOff r = VolumeAtDepth(c.curve, c.depth);
        EXPECT_EQ(r.kind, c.kind) << c.fault;
        // Without a found value the table's 0 is only a filler, so just the kind is compared.
        if (c.kind == Kind::Found) {
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.fault;
        }
    }
    // A refusal also carries the curve's depth range.
    const ReadOff outside = VolumeAtDepth(kCurve, -6.0);
    EXPECT_EQ(outside.low, -5.0);
    EXPECT_EQ(outside.high, -3.0);
}

// The reverse reading: 20 is halfway from 10 to 30, hence -4.25. Volume 30 fits every depth from
// -4.0 to -3.5, so the first is returned and firstOfFlat marks the choice.
TEST(Interpolation, DepthAtVolume)
{
    const struct {
        const char* fault;
        double volume;
        Kind kind;
        double value;
        bool firstOfFlat;
    } cases[] = {
        {"between rows", 20.0, Kind::Found, -4.25, false},
        {"on a row", 10.0, Kind::Found, -4.5, false},
        {"a flat stretch gives its first depth", 30.0, Kind::Found, -4.0, true},
        {"past the flat stretch", 35.0, Kind::Found, -3.25, false},
        {"zero, at the first row", 0.0, Kind::Found, -5.0, false},
        {"more than the total", 41.0, Kind::OutsideRange, 0, false},
        {"negative", -1.0, Kind::OutsideRange, 0, false},
    };
    for (const auto& c : cases) {
        const ReadOff r = DepthAtVolume(kCurve, c.volume);
        EXPECT_EQ(r.kind, c.kind) << c.fault;
        if (c.kind == Kind::Found) {
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.fault;
            EXPECT_EQ(r.firstOfFlat, c.firstOfFlat) << c.fault;
        }
    }
}

TEST(Interpolation, DrawnPointsKeepEveryRiseAndFall)
{
    std::vector<CurvePoint> curve;
    for (int i = 0; i < 100000; ++i)
        curve.push_back({i * 0.25, i == 54321 ? -1000.0 : i * 1.0});  // one dip far down
    const auto drawn = PointsToDraw(curve, 4000);
    EXPECT_LE(drawn.size(), 4000u);
    EXPECT_EQ(drawn.front().depth, curve.front().depth);
    EXPECT_EQ(drawn.back().depth, curve.back().depth);
    // The exact comparison holds only if drawn points are taken from the curve unchanged, not
    // averaged.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const CurvePoint& p) { return p.volume == -1000.0; }));
    // Points picked for their volume must still come out in depth order.
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(),
                               [](const CurvePoint& a, const CurvePoint& b) { return a.depth < b.depth; }));
    // A curve already below the limit keeps all its points.
    EXPECT_EQ(PointsToDraw(kCurve, 4000).size(), kCurve.size());
}
