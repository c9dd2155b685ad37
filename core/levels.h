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
// own level, with the volumes read off there, unrounded: its capacity is
// their difference, and how full it is their share.
struct Zone {
    Text name;
    double bottom = 0, top = 0;
    double bottomVolume = 0, topVolume = 0;
    std::optional<double> waterVolume;  // at the water level within the zone, when given
    double Capacity() const { return topVolume - bottomVolume; }
    std::optional<double> Storage() const
    {
        return waterVolume ? std::optional<double>(*waterVolume - bottomVolume) : std::nullopt;
    }
};
// The zones of the levels (from the bottom up) on one curve whose levels
// rise `up`; or the name of the first level beyond the curve's table.
std::variant<std::vector<Zone>, Text> ZonesOf(const std::vector<CurvePoint>& curve, std::vector<NamedLevel> levels,
                                              std::optional<double> waterLevel, DepthDirection up);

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
// The levels from the lowest to the highest, as the tables show them.
struct DepthSpan {
    double low = 0, high = 0;
};
struct PayVolumes {
    std::vector<double> bands;  // in band order, unrounded, adding up to total
    double total = 0;
    double fill = 0;
    std::size_t intervalsRead = 0, intervalsLeftOut = 0;  // records whose depths are no numbers
    std::size_t intervalsDivided = 0;  // intervals read that straddle a band's edge, their cut divided
    std::optional<DepthSpan> span;  // the depths of the intervals read
    int depthDecimals = 0;          // as the records write their depths
};
// The band names, in order, for a prism with or without advance maintenance.
std::vector<Text> PayBandNames(const PayPrism& prism);
// The prism is in the tables' levels: the records' depths and volumes are
// read through `conversion` first (the units and datum the tables show).
// With `within`, only the levels within it count: an interval partly
// outside gives the share of its cut and fill that lies inside.
PayVolumes PayVolumesOf(const DepthRecords& records, const PayPrism& prism, NumberConvention convention,
                        const SurveyConversion& conversion = {}, std::optional<DepthSpan> within = std::nullopt);

// Values rounded to `decimals` so that they add up to `total` rounded the
// same: the largest remainders take the units the rounding lost. How parts
// are written that must add up to their whole to the written decimal.
std::vector<double> RoundedSummingTo(const std::vector<double>& values, double total, int decimals);
// The value rounded to `decimals`, as it is written.
double RoundedTo(double value, int decimals);

}  // namespace korvane
