// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of a basin's survey series, as korvane-extract writes them:
// each survey's capacity at the same levels, the capacity lost at a
// reference level, and its projection to a target; and the surveys of a
// list read, cut and summed in the series' units.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "capacity.h"
#include "levels.h"
#include "sediment_mass.h"
#include "starting_ends.h"
#include "survey_list.h"
#include "survey_series.h"
#include "text_rows.h"
#include "volume_table.h"

namespace korvane {

struct SeriesMember {
    SurveyEntry entry;
    std::shared_ptr<const VolumeRows> rows;  // in the series' units, on its datum
};

struct Series {
    std::vector<SeriesMember> surveys;  // in date order
    SurveyFacts firstFacts;
    OutputUnits output;
    // The surveys as the series' rules take them; they point into `surveys`.
    std::vector<SeriesSurvey> Surveys() const;
};

// Reads each survey of the list, cuts it at its own column ends (else at
// `ends`) and sums it with its facts, in the units chosen or else the
// first survey's. Every survey has a datum or none does; without datums
// every survey's depths grow the same way. Nothing but the
// line that names the survey that failed and why.
std::variant<Series, std::string> LoadSeries(const std::vector<SurveyEntry>& entries, StartingEnds ends,
                                             const OutputUnits& chosen,
                                             const std::function<void(double done)>& progress = {});

// The series with one more survey, read and summed elsewhere in the
// series' units (the window's open report), in its date's place; why not
// where it shares its date with another, has a datum where the others
// have none or the other way round, or without datums has depths that
// grow the other way.
std::variant<Series, std::string> WithSurvey(Series series, SeriesMember member);

// How a survey is named in the tables: its name, else its file's.
Text SurveyLabel(const SurveyEntry& entry);

// Each survey's capacity at the levels of the capacity table, read once for
// the tables that share them (the capacity table, the distribution and the
// projected curve); nothing where the step does not fit the levels.
std::optional<CapacityBySurvey> SeriesLevels(const Series& series, std::optional<DepthStep> step);

// The sheets of a series workbook, in this order.
inline constexpr const char* kSeriesSheets[] = {"Capacity by survey", "Loss", "Projection", "Sediment distribution",
                                                "Projected capacity"};

// Each a table, or why none can be made, as the user is told.
using SeriesTable = std::variant<TextRows, Text>;
SeriesTable CapacityBySurveyTable(const Series& series, std::optional<DepthStep> step);
// The same from the levels read already (SeriesLevels).
SeriesTable CapacityBySurveyTable(const Series& series, const std::optional<CapacityBySurvey>& levels,
                                  std::optional<DepthStep> step);
// A level as the series' tables and messages write it, with its unit ("0.000 m").
Text ReferenceLevelText(const Series& series, double level);

// At `level`, by default the highest level every survey reaches; with a
// dry density, the mass lost since the first and the previous survey and
// its rate since the first (which needs the volume unit).
SeriesTable LossTable(const Series& series, std::optional<double> level,
                      std::optional<DryDensity> density = std::nullopt);
// One row: Rate per year, Target, Projected date, Projected year; the
// date and year empty where the capacity does not fall, with `note` said.
SeriesTable ProjectionTable(const Series& series, std::optional<double> level, SeriesTarget target, Text& note);

// The chart of capacity at the reference level against time: each
// survey's point, and the projection's line from the first survey's date to
// the target's (to the last survey's where it never falls that far); x in
// decimal years.
struct CapacityOverTime {
    std::vector<std::pair<double, double>> surveys, line;
};
std::variant<CapacityOverTime, Text> CapacityOverTimeOf(const Series& series, std::optional<double> level,
                                                        SeriesTarget target);

// The sediment between the first and the last survey at the levels of the
// capacity table up to the reference level: Elevation, Sediment, % of total
// sediment, % of depth (one decimal); `note` names the last survey's new
// zero elevation.
SeriesTable DistributionTable(const Series& series, std::optional<DepthStep> step, std::optional<double> level,
                              Text& note);
SeriesTable DistributionTable(const Series& series, const std::optional<CapacityBySurvey>& levels,
                              std::optional<DepthStep> step, std::optional<double> level, Text& note);
// Why the capacities cannot be projected to `date`: it lies before the
// last survey; nothing where they can.
std::optional<Text> ProjectedDateRefusal(const Series& series, SurveyDate date);
// The capacity table with each level's capacity projected to `date`,
// which must not lie before the last survey.
SeriesTable ProjectedCapacityTable(const Series& series, std::optional<DepthStep> step, SurveyDate date);
SeriesTable ProjectedCapacityTable(const Series& series, const std::optional<CapacityBySurvey>& levels,
                                   std::optional<DepthStep> step, SurveyDate date);

// The zones of every survey between `levels` (in the tables' length unit),
// each survey told apart by its name and date ("Sample 2019-05-01").
SeriesTable SeriesZones(const Series& series, const std::vector<NamedLevel>& levels, std::optional<double> waterLevel);

}  // namespace korvane
