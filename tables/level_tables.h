// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of a report read between levels, as korvane-extract writes
// them: the storage zones between named levels, and the dredging pay
// volumes of the required depth and its overdepth.
#pragma once

#include <optional>
#include <variant>

#include "levels.h"
#include "survey_facts.h"
#include "text_rows.h"
#include "volume_table.h"

namespace korvane {

inline constexpr const char* kZonesSheet = "Zones";
inline constexpr const char* kPaySheet = "Pay volumes";

// Zone, Bottom, Top, Capacity, and with a water level Storage and Full %;
// or why not ("Flood 4919.0 lies beyond the table"). Volumes are written
// with the rows' decimals, the zones' capacities adding up to the whole to
// the written decimal; the percentages are worked out before any rounding.
std::variant<TextRows, Text> ZonesTable(const VolumeRows& volumes, const std::vector<NamedLevel>& levels,
                                        std::optional<double> waterLevel, const std::optional<UnitHeadings>& units);

// The zones of each survey of a series, one after the other: Survey, Zone,
// Bottom, Top, Capacity, Lost since first, Lost % (and with a water level
// Storage and Full %); or why not, naming the survey and the level.
std::variant<TextRows, Text> SeriesZonesTable(const std::vector<std::pair<Text, const VolumeRows*>>& surveys,
                                              const std::vector<NamedLevel>& levels, std::optional<double> waterLevel,
                                              const std::optional<UnitHeadings>& units);

// Band, Cut: each band, then Total cut and Fill total, with `decimals`
// (the bands adding up to Total cut to the written decimal).
TextRows PayTable(const PayVolumes& pay, const PayPrism& prism, const std::optional<UnitHeadings>& units,
                  int decimals = 1);
// Before and after dredging: Band, Before, After, Removed (Before - After,
// negative where material came in) for each band, Total cut and Fill
// total; then Paid (removed within the paid bands), Overdredged (removed
// deeper: not paid) and Remaining above required depth (After's Required).
TextRows PayTableBeforeAfter(const PayVolumes& before, const PayVolumes& after, const PayPrism& prism,
                             const std::optional<UnitHeadings>& units, int decimals = 1);
// The pay volumes before and after dredging over the depths both surveys
// cover, and which depths of each were left out (empty where they cover
// the same); or why not: kNoValidDataMessage where the survey after
// dredging has no interval, kNoOverlapMessage where the two share no depth.
struct PayBeforeAfter {
    PayVolumes before, after;
    Text leftOut;
};
std::variant<PayBeforeAfter, const char16_t*> PayVolumesBeforeAfter(const DepthRecords& before,
                                                                    const DepthRecords& after, const PayPrism& prism,
                                                                    NumberConvention convention,
                                                                    const SurveyConversion& conversion = {});
// What the pay table's reader is told beside it where an interval read
// straddles a band's edge.
inline constexpr char16_t kPaySplitNote[] =
    u"An interval that straddles a band's edge is divided in proportion to the part of its depth span on each side: "
    u"its cut is taken as spread evenly over the interval, as the curve reads it between rows.";
// kPaySplitNote where an interval of `pay` (or of `after`) was divided at
// a band's edge; empty where every interval lies within one band.
Text PaySplitNote(const PayVolumes& pay, const PayVolumes* after = nullptr);

}  // namespace korvane
