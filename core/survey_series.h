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
#include "survey_facts.h"

namespace korvane {

// A survey of the series, in date order; its curve in the series' units
// and levels, which must outlive it, and which way those levels rise. The
// rules that set surveys side by side take the first survey's way.
struct SeriesSurvey {
    SurveyDate date;
    const std::vector<CurvePoint>* curve = nullptr;
    DepthDirection levels = DepthDirection::Up;
};

// The highest level every survey's curve reaches; nothing where their
// levels share none.
std::optional<double> CommonTop(const std::vector<SeriesSurvey>& surveys);

// A target as typed: a capacity, or a percent of the first survey's ("50%").
struct SeriesTarget {
    double value = 50;
    bool percent = true;
    bool operator==(const SeriesTarget&) const = default;
};
std::optional<SeriesTarget> ParseSeriesTarget(TextView text);
// The target as ParseSeriesTarget reads it back: "50%", "12500".
Text SeriesTargetText(SeriesTarget target);

// Each survey's capacity at the same levels: the step's multiples from the
// lowest level of any survey to the highest, or without a step every level
// of any survey, from the bottom up; nothing where a survey's curve does
// not reach. Levels that write the same with `decimals` (surveys in other
// length units: 95.000 m and 311.68 ft) are one, read on each survey at the
// first of them its curve reaches.
struct CapacityBySurvey {
    std::vector<double> levels;
    std::vector<std::vector<std::optional<double>>> capacity;  // [survey][level]
};
// Nothing where the step does not fit the levels (FitOfStep).
std::optional<CapacityBySurvey> CapacityAtLevels(const std::vector<SeriesSurvey>& surveys,
                                                 std::optional<DepthStep> step, int decimals = 15);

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
// target capacity; no day, and why, where the line does not fall, the
// target is not below the last survey's capacity, or the day would lie
// before the first survey or past the calendar's last (9999-12-31).
struct CapacityProjection {
    enum class NoDay { DoesNotFall, TargetNotBelowLast, BeforeFirstSurvey, PastTheCalendar };
    double ratePerYear = 0;  // the line's slope: negative where the capacity falls
    double intercept = 0;    // the line's capacity at the first survey's date
    double target = 0;
    std::optional<std::int64_t> day;
    NoDay noDay = NoDay::DoesNotFall;  // where there is no day
};
CapacityProjection ProjectCapacity(const std::vector<SurveyDate>& dates, const std::vector<double>& capacities,
                                   double target);

// The sediment between an earlier and a later survey at the levels up to
// the reference: Sediment = C_earlier - C_later; % of total = 100 ×
// Sediment / Sediment(reference); % of depth = 100 × (level - Z0) /
// (reference - Z0), Z0 the earlier survey's lowest level. Levels where
// either curve does not reach are left out.
struct SedimentRow {
    double level = 0;
    double sediment = 0;
    std::optional<double> percentOfTotal, percentOfDepth;
};
// Nothing where either survey does not reach the reference.
std::optional<std::vector<SedimentRow>> SedimentDistribution(const SeriesSurvey& earlier, const SeriesSurvey& later,
                                                             const std::vector<double>& levels, double reference);
// The highest level at or below which the survey's capacity is 0 (the
// bottom the sediment has raised); nothing where its lowest row holds a
// volume already.
std::optional<double> NewZeroLevel(const SeriesSurvey& survey);

// The capacity at each level of `table` (from the bottom up, as
// CapacityAtLevels gives them) projected to `day`: the
// least-squares line of that level's capacities against time, over the
// surveys that reach it (two at least, else nothing at that level),
// evaluated at the day; never below 0 and never below the projection of
// the level beneath it.
std::vector<std::optional<double>> ProjectedCapacities(const std::vector<SeriesSurvey>& surveys,
                                                       const CapacityBySurvey& table, std::int64_t day);

}  // namespace korvane
