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
    bool operator==(const NamedLevel&) const = default;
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
    bool operator==(const PayPrism&) const = default;
};
struct PayVolumes {
    std::vector<std::int64_t> bandTenths;  // in band order, summing to totalTenths
    std::int64_t totalTenths = 0;
    std::int64_t fillTenths = 0;
    std::size_t intervalsRead = 0, intervalsLeftOut = 0;  // records whose depths are no numbers
};
// The band names, in order, for a prism with or without advance maintenance.
std::vector<Text> PayBandNames(const PayPrism& prism);
PayVolumes PayVolumesOf(const DepthRecords& records, const PayPrism& prism, NumberConvention convention);

}  // namespace korvane
