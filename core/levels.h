// SPDX-License-Identifier: GPL-3.0-or-later
// A report read between levels: a basin's storage zones between named
// elevations, how full each is at a water level; and the dredging pay
// prism: the cut above the required depth, within the advance maintenance
// and the allowable overdepth below it, and deeper still.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "depth_records.h"
#include "interpolation.h"
#include "survey_facts.h"
#include "text.h"

namespace korvane {

struct NamedLevel {
    Text name;
    double level = 0;
};

// A zone: the band from the level below (or the table's bottom) up to its
// own level. Capacities in tenths as the tables write them, so the zones
// add up to the capacity at the highest level exactly.
struct Zone {
    Text name;
    double bottom = 0, top = 0;
    std::int64_t capacityTenths = 0;
    std::optional<std::int64_t> storageTenths;  // at the water level, when given
};
// The zones of the levels (sorted by level) on one curve; or the name of
// the first level beyond the curve's table.
std::variant<std::vector<Zone>, Text> ZonesOf(const std::vector<CurvePoint>& curve, std::vector<NamedLevel> levels,
                                              std::optional<double> waterLevel);

// The pay bands of the cut, from the shallowest: Required, Advance
// maintenance (only with one), Allowable overdepth, Non-pay; with the fill
// total beside them. Each interval's cut is spread evenly over its depth
// span and divided at the band edges in proportion.
struct PayPrism {
    double required = 0;            // Dr
    std::optional<double> advance;  // a
    double overdepth = 0;           // t
    DepthDirection direction = DepthDirection::Up;
};
// The depths from the lowest to the highest, in the report's own depths.
struct DepthSpan {
    double low = 0, high = 0;
};
// The volumes in tenths: whole counts, the bands summing to the total
// exactly, while every sum stays below 10^11 as in the volume table's rule
// (kMostTenths); beyond it the sums as added up in doubles, times ten (past
// a tenth of the largest double no number).
struct PayVolumes {
    std::vector<double> bandTenths;  // in band order
    double totalTenths = 0;
    double fillTenths = 0;
    bool bandsInTenths = true;  // whole counts, summing to totalTenths exactly
    std::size_t intervalsRead = 0, intervalsLeftOut = 0;  // records whose depths are no numbers
    std::optional<DepthSpan> span;  // the depths of the intervals read
    int depthDecimals = 0;          // as the records write their depths
};
// The band names, in order, for a prism with or without advance maintenance.
std::vector<Text> PayBandNames(const PayPrism& prism);
// With `within`, only the depths within it count: an interval partly
// outside gives the share of its cut and fill that lies inside.
PayVolumes PayVolumesOf(const DepthRecords& records, const PayPrism& prism, NumberConvention convention,
                        std::optional<DepthSpan> within = std::nullopt);

}  // namespace korvane
