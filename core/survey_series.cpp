// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_series.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "work_threads.h"

namespace korvane {

namespace {

// Orders levels from the bottom up.
auto Beneath(DepthDirection up)
{
    // HeightOf turns the sign of depths that grow downwards, so a depth of 5 sorts beneath one of
    // 3. Sorting, minimum and maximum all take this order, which makes "least" mean "lowest"
    // whichever way the levels run.
    return [up](double a, double b) { return HeightOf(a, up) < HeightOf(b, up); };
}

}  // namespace

std::optional<SeriesTarget> ParseSeriesTarget(TextView text)
{
    TextView typed = TrimSpaces(text);
    SeriesTarget target{0, false};
    // The percent sign comes off before the number is read, with spaces allowed on either side:
    // "60%" and " 60 % " both give 60 with percent set. A lone "%" leaves nothing to read and
    // gives no target.
    if (typed.ends_with(u'%')) {
        target.percent = true;
        typed = TrimSpaces(typed.substr(0, typed.size() - 1));
    }
    try {
        if (typed.empty() || !ReadsAsNumber(typed))
            return std::nullopt;
        target.value = ParseLeadingNumber(typed);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    // Rules out infinities and NaN, which would pass the test for negatives alone. No upper limit
    // is set, even for percentages.
    if (!std::isfinite(target.value) || target.value < 0)
        return std::nullopt;
    return target;
}

Text SeriesTargetText(SeriesTarget target)
{
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays "0.1". That is at most 24 characters, and no null ends it, hence the end
    // pointer.
    char* end = std::to_chars(text, text + sizeof text, target.value).ptr;
    return Text(text, end) + (target.percent ? u"%" : u"");
}

std::optional<double> CommonTop(const std::vector<SeriesSurvey>& surveys)
{
    if (surveys.empty())
        return std::nullopt;
    // The first survey's direction is used for all, so the surveys have to run the same way.
    const DepthDirection up = surveys.front().levels;
    const auto beneath = Beneath(up);
    std::optional<double> bottom, top;
    for (const SeriesSurvey& survey : surveys) {
        if (survey.curve->empty())
            return std::nullopt;
        const CurveReader reader(*survey.curve);
        // Keeps the highest bottom and the lowest top, which bound the range that every curve
        // covers. Curves over 0 to 10 and 2 to 8, rising upwards, leave 2 to 8; curves over 0 to 3
        // and 5 to 9 leave a top beneath the bottom, and so nothing.
        bottom = std::max(bottom.value_or(reader.Bottom(up)), reader.Bottom(up), beneath);
        top = std::min(top.value_or(reader.Top(up)), reader.Top(up), beneath);
    }
    if (beneath(*top, *bottom))
        return std::nullopt;
    return top;
}

std::optional<CapacityBySurvey> CapacityAtLevels(const std::vector<SeriesSurvey>& surveys,
                                                 std::optional<DepthStep> step, int decimals)
{
    CapacityBySurvey table;
    double low = 0, high = 0;
    bool any = false;
    for (const SeriesSurvey& survey : surveys) {
        if (survey.curve->empty())
            continue;
        const CurveReader reader(*survey.curve);
        low = any ? std::min(low, reader.Low()) : reader.Low();
        high = any ? std::max(high, reader.High()) : reader.High();
        any = true;
        // Without a step the rows are the depths of all the curves together; with one, only the
        // range is needed here.
        if (!step)
            for (const CurvePoint& p : *survey.curve)
                table.levels.push_back(p.depth);
    }
    // The volumes of 0 are only fillers: of the step rows nothing but the depth is used.
    if (step && any) {
        // The step table's own depths: the multiples from low to high.
        const std::vector<CurvePoint> span = {{low, 0}, {high, 0}};
        const auto steps = CapacitySteps(span, *step);
        if (!steps)
            return std::nullopt;
        for (const StepRow& row : *steps)
            table.levels.push_back(row.depth);
    }
    std::sort(table.levels.begin(), table.levels.end(),
              Beneath(surveys.empty() ? DepthDirection::Up : surveys.front().levels));
    // Only exactly equal levels go here, and the sort has put them side by side. Levels that
    // differ but are written alike are joined below.
    table.levels.erase(std::unique(table.levels.begin(), table.levels.end()), table.levels.end());
    // Where each row's levels begin: a level joins the row before it when
    // both write the same.
    std::vector<std::size_t> rowStarts;
    // Each level is compared with the first of its row, not with its neighbour, so a chain of
    // small differences cannot stretch a row. With 2 decimals 1.001 and 1.004 share a row, and
    // 1.006 begins the next.
    for (std::size_t l = 0; l < table.levels.size(); ++l)
        if (rowStarts.empty() || !WriteTheSame(table.levels[l], table.levels[rowStarts.back()], decimals))
            rowStarts.push_back(l);
    // An end mark: row r holds the levels from rowStarts[r] up to rowStarts[r + 1]. With no levels
    // it is the only entry, and there are no rows.
    rowStarts.push_back(table.levels.size());
    for (const SeriesSurvey& survey : surveys) {
        std::vector<std::optional<double>>& column = table.capacity.emplace_back();
        column.reserve(rowStarts.size() - 1);
        if (survey.curve->empty()) {
            // A survey without a curve still gets a full column of empty values, so that column s
            // stays survey s, as ProjectedCapacities relies on.
            column.resize(rowStarts.size() - 1);
            continue;
        }
        const CurveReader reader(*survey.curve);
        for (std::size_t row = 0; row + 1 < rowStarts.size(); ++row) {
            std::optional<double> volume;
            // A curve that gives no volume at the row's first level is tried at its others, which
            // print the same; the first volume found is taken.
            for (std::size_t l = rowStarts[row]; l < rowStarts[row + 1] && !volume; ++l)
                volume = reader.VolumeAt(table.levels[l]);
            column.push_back(volume);
        }
    }
    std::vector<double> rowLevels;
    // Each row is named by its lowest level. The full list is replaced only now, because the
    // columns above index into it.
    for (std::size_t row = 0; row + 1 < rowStarts.size(); ++row)
        rowLevels.push_back(table.levels[rowStarts[row]]);
    table.levels = std::move(rowLevels);
    return table;
}

std::variant<std::vector<LossRow>, std::size_t> LossAt(const std::vector<SeriesSurvey>& surveys, double level)
{
    std::vector<LossRow> rows;
    for (std::size_t i = 0; i < surveys.size(); ++i) {
        const std::optional<double> capacity =
            surveys[i].curve->empty() ? std::nullopt : CurveReader(*surveys[i].curve).VolumeAt(level);
        // The index tells the caller which survey has no capacity at this level; the rows made so
        // far are dropped.
        if (!capacity)
            return i;
        LossRow row;
        row.capacity = *capacity;
        // The first survey has nothing to be compared with, so its losses, years and rates stay
        // unset. The two references are used only before push_back, which may move the rows.
        if (i > 0) {
            const LossRow& first = rows.front();
            const LossRow& previous = rows.back();
            // A loss is positive where capacity shrank and negative where it grew.
            row.lossSinceFirst = first.capacity - row.capacity;
            row.lossSincePrevious = previous.capacity - row.capacity;
            row.yearsSinceFirst = YearsBetween(surveys.front().date, surveys[i].date);
            row.yearsSincePrevious = YearsBetween(surveys[i - 1].date, surveys[i].date);
            // The years divide here, so each survey's date has to differ from the first one's and
            // the previous one's.
            row.rateSinceFirst = *row.lossSinceFirst / *row.yearsSinceFirst;
            row.rateSincePrevious = *row.lossSincePrevious / *row.yearsSincePrevious;
            // A share of a first capacity of 0 has no meaning. From 200 to 150 in 10 years is a
            // loss of 50, so 25 percent and 2.5 percent a year.
            if (first.capacity != 0) {
                row.lostPercent = 100 * *row.lossSinceFirst / first.capacity;
                row.percentPerYear = *row.lostPercent / *row.yearsSinceFirst;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

CapacityProjection ProjectCapacity(const std::vector<SurveyDate>& dates, const std::vector<double>& capacities,
                                   double target)
{
    CapacityProjection projection;
    projection.target = target;
    const std::size_t n = std::min(dates.size(), capacities.size());
    if (n < 2)
        return projection;
    double meanT = 0, meanC = 0;
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Time is counted in years from the first date, so the intercept is the line's capacity on
        // that day.
        t[i] = YearsBetween(dates.front(), dates[i]);
        meanT += t[i] / static_cast<double>(n);
        meanC += capacities[i] / static_cast<double>(n);
    }
    double covariance = 0, variance = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A least-squares line. Capacities of 100 and 80 ten years apart have means of 5 years and
        // 90, covariance -100 and variance 50: a rate of -2 a year and an intercept of 100. A
        // target of 50 is then met after 25 years, 9131 days.
        covariance += (t[i] - meanT) * (capacities[i] - meanC);
        variance += (t[i] - meanT) * (t[i] - meanT);
    }
    // All surveys fall on one day, and no slope can be drawn through them.
    if (variance == 0)
        return projection;
    projection.ratePerYear = covariance / variance;
    projection.intercept = meanC - projection.ratePerYear * meanT;
    // Capacity that holds or grows never comes down to a target. Written as a negation, the test
    // stops a NaN rate as well. The rate and intercept already set stay for the caller.
    if (!(projection.ratePerYear < 0))
        return projection;
    // The target is held against the last capacity measured, not against the line's value on that
    // day.
    if (!(target < capacities[n - 1])) {
        projection.noDay = CapacityProjection::NoDay::TargetNotBelowLast;
        return projection;
    }
    const double years = (target - projection.intercept) / projection.ratePerYear;
    const double days = std::round(years * kDaysPerYear);
    const std::int64_t firstDay = DayNumber(dates.front());
    // Scattered capacities can put the whole crossing before the first survey even though the last
    // one still lies above the target.
    if (days < 0)
        projection.noDay = CapacityProjection::NoDay::BeforeFirstSurvey;
    else if (!(days <= static_cast<double>(DayNumber({9999, 12, 31}) - firstDay)))
        projection.noDay = CapacityProjection::NoDay::PastTheCalendar;
    else
        projection.day = firstDay + static_cast<std::int64_t>(days);
    return projection;
}

std::optional<std::vector<SedimentRow>> SedimentDistribution(const SeriesSurvey& earlier, const SeriesSurvey& later,
                                                             const std::vector<double>& levels, double reference)
{
    if (earlier.curve->empty() || later.curve->empty())
        return std::nullopt;
    const CurveReader first(*earlier.curve), second(*later.curve);
    const std::optional<double> atReferenceFirst = first.VolumeAt(reference), atReferenceLater = second.VolumeAt(reference);
    if (!atReferenceFirst || !atReferenceLater)
        return std::nullopt;
    const double total = *atReferenceFirst - *atReferenceLater;
    const auto beneath = Beneath(earlier.levels);
    const double bottom = first.Bottom(earlier.levels);
    std::vector<SedimentRow> rows;
    for (const double level : levels) {
        // The reference is the top of the table: its own level stays, those above it are passed
        // over.
        if (beneath(reference, level))
            continue;
        const std::optional<double> a = first.VolumeAt(level), b = second.VolumeAt(level);
        if (!a || !b)
            continue;
        SedimentRow row{level, *a - *b, std::nullopt, std::nullopt};
        // With no change at the reference there is no total to share, and the percentage stays
        // empty.
        if (total != 0)
            row.percentOfTotal = 100 * row.sediment / total;
        if (reference != bottom)
            row.percentOfDepth = 100 * (level - bottom) / (reference - bottom);
        rows.push_back(row);
    }
    return rows;
}

std::optional<double> NewZeroLevel(const SeriesSurvey& survey)
{
    // A copy is sorted, so the survey's own curve keeps its order.
    std::vector<CurvePoint> rising = *survey.curve;
    const auto beneath = Beneath(survey.levels);
    std::stable_sort(rising.begin(), rising.end(),
                     [&](const CurvePoint& a, const CurvePoint& b) { return beneath(a.depth, b.depth); });
    std::optional<double> zero;
    // Climbs from the bottom while the volume is exactly 0 and keeps the last such level: volumes
    // 0, 0, 5 at levels 0, 1, 2 give 1. If the lowest point already holds volume, or the curve is
    // empty, there is no such level.
    for (const CurvePoint& p : rising) {
        if (p.volume != 0)
            break;
        zero = p.depth;
    }
    return zero;
}

std::vector<std::optional<double>> ProjectedCapacities(const std::vector<SeriesSurvey>& surveys,
                                                       const CapacityBySurvey& table, std::int64_t day)
{
    // Each level's line is its own, so the levels are taken in pieces on
    // several threads; each piece reuses its dates and capacities level by level.
    std::vector<std::optional<double>> projected(table.levels.size());
    InPieces(table.levels.size(), PiecesFor(table.levels.size()), [&](std::size_t, std::size_t from, std::size_t to) {
        std::vector<SurveyDate> dates;
        std::vector<double> capacities;
        for (std::size_t l = from; l < to; ++l) {
            dates.clear();
            capacities.clear();
            // Dates and capacities are added in pairs, so they stay matched when a survey lacks
            // this level. The level's first date may then be later than the first survey's.
            for (std::size_t s = 0; s < surveys.size() && s < table.capacity.size(); ++s)
                if (table.capacity[s][l]) {
                    dates.push_back(surveys[s].date);
                    capacities.push_back(*table.capacity[s][l]);
                }
            if (dates.size() < 2)
                continue;
            // Only the rate and intercept are used, so the target of 0 has no effect here.
            const CapacityProjection line = ProjectCapacity(dates, capacities, 0);
            // Days are counted from this level's own first date, where ProjectCapacity put its
            // zero. Each piece writes only the levels in its own range, so no lock is needed.
            projected[l] = line.intercept
                           + line.ratePerYear * static_cast<double>(day - DayNumber(dates.front())) / kDaysPerYear;
        }
    });
    // Never below 0, nor below the level beneath, which the pieces cannot see.
    std::optional<double> beneath;
    // Runs after all pieces are done and needs the levels from the bottom up, as CapacityAtLevels
    // leaves them. Fitted values of -3, 4 and 2 become 0, 4 and 4; a level without a value is
    // passed over, and the last one below it still counts.
    for (std::optional<double>& value : projected) {
        if (!value)
            continue;
        *value = std::max(*value, 0.0);
        if (beneath)
            *value = std::max(*value, *beneath);
        beneath = value;
    }
    return projected;
}

}  // namespace korvane
