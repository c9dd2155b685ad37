// SPDX-License-Identifier: GPL-3.0-or-later
// A basin's surveys over the years: each survey's capacity at the same
// levels, the capacity lost at a reference level since the first survey
// and since the one before, and the line of that capacity against time
// projected to a target. Capacities are read off each survey's curve as
// the read-offs read them: linear between rows, never beyond the table.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "capacity.h"
#include "interpolation.h"
#include "survey_date.h"

namespace korvane {

// A survey of the series, in date order; its curve in the series' units
// and levels, which must outlive it.
struct SeriesSurvey {
    SurveyDate date;
    const std::vector<CurvePoint>* curve = nullptr;
};

// The highest level every survey's curve reaches; nothing where their
// levels share none.
std::optional<double> CommonTop(const std::vector<SeriesSurvey>& surveys);

// Each survey's capacity at the same levels: the step's multiples from the
// lowest level of any survey to the highest, or without a step every level
// of any survey, ascending; nothing where a survey's curve does not reach.
struct CapacityBySurvey {
    std::vector<double> levels;
    std::vector<std::vector<std::optional<double>>> capacity;  // [survey][level]
};
// Nothing where the step does not fit the levels (FitOfStep).
std::optional<CapacityBySurvey> CapacityAtLevels(const std::vector<SeriesSurvey>& surveys,
                                                 std::optional<DepthStep> step);

// One survey's row of the loss table; the first survey's has no losses,
// years or rates. A gain is a negative loss.
struct LossRow {
    double capacity = 0;
    std::optional<double> lossSinceFirst, lossSincePrevious;
    std::optional<double> yearsSinceFirst, yearsSincePrevious;
    std::optional<double> rateSinceFirst, rateSincePrevious;  // volume per year
    std::optional<double> lostPercent, percentPerYear;         // of the first survey's capacity
};
// The rows, or the index of the first survey whose curve does not reach
// the level.
std::variant<std::vector<LossRow>, std::size_t> LossAt(const std::vector<SeriesSurvey>& surveys, double level);

// The least-squares line of capacity against time (years since the first
// survey), its rate per year, and the day (DayNumber) it falls to the
// target capacity; no day where the line does not fall.
struct CapacityProjection {
    double ratePerYear = 0;
    double intercept = 0;  // the line's capacity at the first survey's date
    double target = 0;
    std::optional<std::int64_t> day;
};
CapacityProjection ProjectCapacity(const std::vector<SurveyDate>& dates, const std::vector<double>& capacities,
                                   double target);

}  // namespace korvane
