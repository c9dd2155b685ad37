// SPDX-License-Identifier: GPL-3.0-or-later
#include "series_tables.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "file_bytes.h"
#include "file_text.h"
#include "level_tables.h"
#include "report_pipeline.h"
#include "report_reader.h"
#include "report_tables.h"
#include "rows_in_pieces.h"
#include "work_threads.h"

namespace korvane {

// Each entry points to the curve inside its member's rows, so the list must not be used after
// those rows are gone. It keeps the order of `surveys`, which lets an index into one serve for the
// other.
std::vector<SeriesSurvey> Series::Surveys() const
{
    std::vector<SeriesSurvey> taken;
    for (const SeriesMember& member : surveys)
        taken.push_back({member.entry.date, &member.rows->Curve(), member.rows->Levels()});
    return taken;
}

Text SurveyLabel(const SurveyEntry& entry)
{
    // A name given in the list wins. Otherwise the file's name without its folders is used, so two
    // surveys may end up with the same label.
    return entry.name.empty() ? DecodeFileText(entry.file.filename().string()) : entry.name;
}

namespace {

Text LabelOf(const SurveyEntry& entry) { return SurveyLabel(entry); }

// Told of the survey without a datum, beside one that has one.
std::string DatumMismatch(const SurveyEntry& without, const SurveyEntry& with)
{
    return ListedRow(without) + EncodeFileText(SurveyLabel(without)) + " has no datum while "
           + EncodeFileText(SurveyLabel(with))
           + " has one: give every survey a datum, or none: elevations compare with elevations only";
}

// Told of a survey whose depths grow the other way than the first's, where
// no survey has a datum: depths that grow apart compare with nothing.
std::string DirectionMismatch(const SurveyEntry& other, const SurveyEntry& first)
{
    const auto grows = [](const SurveyEntry& e) {
        return e.facts.direction == DepthDirection::Down ? " has depths that grow downwards" : " has depths that grow upwards";
    };
    return ListedRow(other) + EncodeFileText(SurveyLabel(other)) + grows(other) + " while "
           + EncodeFileText(SurveyLabel(first)) + grows(first)
           + ": without datums every survey's depths grow the same way";
}

// Why the surveys cannot be one series: a datum beside none, or without
// datums depths that grow different ways; nothing where they can.
std::optional<std::string> FactsMismatch(const std::vector<SurveyEntry>& entries)
{
    // These look for a datum, not for a date: `dated` is the first survey that has one and
    // `undated` the first that has none. Finding both means the list is mixed.
    const auto dated = std::find_if(entries.begin(), entries.end(), [](const SurveyEntry& e) { return e.facts.datum; });
    const auto undated = std::find_if(entries.begin(), entries.end(), [](const SurveyEntry& e) { return !e.facts.datum; });
    if (dated != entries.end() && undated != entries.end())
        return DatumMismatch(*undated, *dated);
    // With a datum on every survey the levels are elevations, so the direction of the depths no
    // longer matters.
    if (dated != entries.end())
        return std::nullopt;
    // The first survey is the measure for the rest. In an empty list nothing is searched, so
    // front() is not reached.
    const auto other = std::find_if(entries.begin(), entries.end(), [&](const SurveyEntry& e) {
        return e.facts.direction != entries.front().facts.direction;
    });
    if (other != entries.end())
        return DirectionMismatch(*other, entries.front());
    return std::nullopt;
}

}  // namespace

// The entries must already be in date order, for nothing here sorts them and the loss tables take
// the first as their starting point. The facts are checked before a file is opened. Each survey's
// result then waits in its own place, and the series is put together once all are done.
std::variant<Series, std::string> LoadSeries(const std::vector<SurveyEntry>& entries, StartingEnds ends,
                                             const OutputUnits& chosen, const std::function<void(double done)>& progress)
{
    Series series;
    if (entries.empty())
        return std::string("the list holds no survey");
    series.firstFacts = entries.front().facts;
    // A unit that was chosen wins; otherwise the first survey's own unit serves for the whole
    // series. Every survey is then converted to the same units, without which their capacities
    // could not be subtracted.
    series.output = {chosen.length ? chosen.length : series.firstFacts.lengthUnit,
                     chosen.volume ? chosen.volume : series.firstFacts.volumeUnit, chosen.volumeDecimals};
    if (std::optional<std::string> mismatch = FactsMismatch(entries))
        return std::move(*mismatch);
    // The surveys are read, cut and summed two at once, each on a thread of
    // its own: each holds its whole text while it is cut, so more at once
    // would hold more texts than they gain; the first tells the progress.
    constexpr std::size_t kAtOnce = 2;
    // One place for each survey, made beforehand: the two threads write to different elements and
    // the vector does not grow meanwhile, so no lock is needed.
    std::vector<std::variant<VolumeRows, std::string>> made(entries.size());
    const auto load = [&](std::size_t i) {
        const SurveyEntry& entry = entries[i];
        // Each column end falls back by itself: an entry that gives only its second end takes the
        // first from the common ends.
        const std::int16_t end1 = entry.end1.value_or(ends.end1), end2 = entry.end2.value_or(ends.end2);
        std::variant<Text, std::string> read = ReadReportText(entry.file);
        if (const auto* reason = std::get_if<std::string>(&read)) {
            made[i] = ListedRow(entry) + OpenErrorLine(entry.file, *reason);
            return;
        }
        SurveyVolumes volumes =
            SurveyVolumesOf(std::move(std::get<Text>(read)), end1, end2, entry.facts, series.output, [&](double done) {
                // Only the survey with the even index reports, so the callback is not called from
                // both threads of a pair. With four surveys, the third (index 2) half done gives
                // (2 + 0.5) / 4 = 0.625.
                if (progress && i % kAtOnce == 0)
                    progress((static_cast<double>(i) + done) / static_cast<double>(entries.size()));
            });
        if (const auto* refusal = std::get_if<const char16_t*>(&volumes))
            made[i] = ListedRow(entry) + entry.file.string() + ": " + EncodeFileText(*refusal);
        else
            made[i] = std::move(std::get<VolumeRows>(volumes));
    };
    // Five surveys run as two, two and one; the minimum keeps the last round from reaching past
    // the end of the list.
    for (std::size_t first = 0; first < entries.size(); first += kAtOnce)
        RunAtOnce(std::min(kAtOnce, entries.size() - first), [&](std::size_t k) { load(first + k); });
    // Failures are looked at after all surveys have run and in the order of the list, so of
    // several the earliest listed is told, whichever thread ended first.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto* failure = std::get_if<std::string>(&made[i]))
            return std::move(*failure);
        // The rows are held as const through a shared pointer, so copies of the series share them
        // instead of copying the curves.
        series.surveys.push_back(
            {entries[i], std::make_shared<const VolumeRows>(std::move(std::get<VolumeRows>(made[i])))});
    }
    return series;
}

// Both checks run on a list of the entries before the series is touched. The output units stay as
// they were set, so the new member's rows must already be written in them.
std::variant<Series, std::string> WithSurvey(Series series, SeriesMember member)
{
    std::vector<SurveyEntry> entries;
    for (const SeriesMember& other : series.surveys)
        entries.push_back(other.entry);
    entries.push_back(member.entry);
    if (std::optional<std::string> mismatch = FactsMismatch(entries))
        return std::move(*mismatch);
    // InDateOrder is asked here only whether the entries can be put in order; its ordered list is
    // not used, and the insertion below finds the place itself.
    auto ordered = InDateOrder(std::move(entries));
    if (auto* clash = std::get_if<std::string>(&ordered))
        return std::move(*clash);
    // This relies on the surveys standing in date order. Among surveys of 2001 and 2010, one of
    // 2005 goes before 2010; where no survey is later, the new one goes to the end.
    const auto later = std::find_if(series.surveys.begin(), series.surveys.end(),
                                    [&](const SeriesMember& other) { return other.entry.date > member.entry.date; });
    series.surveys.insert(later, std::move(member));
    // The new survey may now be the first, and the tables take their headings from the first one's
    // facts.
    series.firstFacts = series.surveys.front().entry.facts;
    return series;
}

namespace {

// The level column's heading and the volume unit's suffix, as the other
// tables name them.
struct SeriesHeadings {
    // This name stands where HeadingsOf gives no units; the two suffixes below then stay empty and
    // add nothing to a heading.
    Text level = u"Depth";
    Text volumeUnit;
    Text rateUnit;
};

SeriesHeadings HeadingsOfSeries(const Series& series)
{
    SeriesHeadings headings;
    if (const std::optional<UnitHeadings> units = HeadingsOf(series.firstFacts, series.output)) {
        headings.level = units->level;
        headings.volumeUnit = units->volumeUnit;
        // A rate is a volume per year, so without a volume unit its heading carries no unit.
        if (series.output.volume)
            headings.rateUnit = u" (" + Text(FactsOf(*series.output.volume).shown) + u"/yr)";
    }
    return headings;
}

int LevelDecimals(const Series& series, std::optional<DepthStep> step)
{
    // A step can need more decimals than the surveys' depths do, so the larger of the two is used
    // and no level of the table loses digits.
    int decimals = step ? StepDecimalsWritten(*step) : 0;
    for (const SeriesMember& member : series.surveys)
        decimals = std::max(decimals, member.rows->DepthDecimals());
    // A double is sure to hold 15 significant decimal digits; more decimals than that would write
    // digits the number does not carry.
    return std::min(decimals, 15);
}

// For tables of a few rows, where a new text for each cell costs little. The writers given to
// RowsInPieces reuse one text instead.
Text Fixed(const std::optional<double>& value, int decimals)
{
    Text written;
    WriteFixed(value, decimals, written);
    return written;
}

// The decimals the series' volumes and rates are written with: the most any
// survey's conversion keeps.
int VolumeDecimalsOf(const Series& series)
{
    // Starting at 1 means a volume gets at least one decimal, even where no survey asks for any.
    int decimals = 1;
    for (const SeriesMember& member : series.surveys)
        decimals = std::max(decimals, member.rows->VolumeDecimals());
    return decimals;
}

Text Quantity(const std::optional<double>& value, int decimals)
{
    Text written;
    WriteQuantity(value, decimals, written);
    return written;
}

// The capacity table's cells of level `l`, each survey's capacity after the level.
struct CapacityCells {
    // The table is pointed to and not owned, so it must last until the rows are written.
    // RowsInPieces copies this writer for each piece, and the pointer keeps those copies small.
    const CapacityBySurvey* table;
    int decimals, volumeDecimals;
    // Reused from cell to cell to spare allocations. Each piece's copy has its own, so the threads
    // do not write into one another's text.
    Text cell;
    void operator()(std::size_t l, TextRows& rows)
    {
        FormatFixedTo(table->levels[l], decimals, cell);
        rows.AddCell(cell);
        // The capacities are stored by survey and then by level, so a row takes element `l` of
        // each survey. A survey with no capacity there still gets its empty cell, without which
        // later surveys would move one column to the left.
        for (const std::vector<std::optional<double>>& survey : table->capacity) {
            WriteQuantity(survey[l], volumeDecimals, cell);
            rows.AddCell(cell);
        }
    }
};

// The reference level as a message names it, in the tables' length unit.
Text ReferenceNamed(const Series& series, double level, int decimals)
{
    return LevelNamed(level, decimals, HeadingsOf(series.firstFacts, series.output));
}

// The reference level asked for, or the highest all surveys reach.
std::variant<double, Text> ReferenceLevel(const std::vector<SeriesSurvey>& surveys, std::optional<double> level)
{
    // A level asked for is passed on without a check. Whether the surveys reach it is found out by
    // LossAt or SedimentDistribution, whose callers word the refusal.
    if (level)
        return *level;
    if (const std::optional<double> top = CommonTop(surveys))
        return *top;
    return Text(u"The surveys share no level: no reference level lies within all of them.");
}

}  // namespace

Text ReferenceLevelText(const Series& series, double level)
{
    return ReferenceNamed(series, level, LevelDecimals(series, std::nullopt));
}

std::optional<CapacityBySurvey> SeriesLevels(const Series& series, std::optional<DepthStep> step)
{
    return CapacityAtLevels(series.Surveys(), step, LevelDecimals(series, step));
}

SeriesTable CapacityBySurveyTable(const Series& series, std::optional<DepthStep> step)
{
    return CapacityBySurveyTable(series, SeriesLevels(series, step), step);
}

// Taking the table as an argument lets one computation serve several tables. The step must be the
// one the table was made with, since it also sets the decimals of the levels.
SeriesTable CapacityBySurveyTable(const Series& series, const std::optional<CapacityBySurvey>& table,
                                  std::optional<DepthStep> step)
{
    if (!table)
        return Text(kTooManyDepthsMessage);
    const SeriesHeadings headings = HeadingsOfSeries(series);
    std::vector<Text> header = {headings.level};
    for (const SeriesMember& member : series.surveys)
        header.push_back(u"Capacity " + DateText(member.entry.date) + headings.volumeUnit);
    // Twelve characters a cell is only the room reserved for each row, not a limit on what is
    // written.
    return RowsInPieces(header, table->levels.size(), 12 * header.size(),
                        CapacityCells{&*table, LevelDecimals(series, step), VolumeDecimalsOf(series), {}});
}

namespace {

// The loss rows at the reference level, or why there are none.
std::variant<std::vector<LossRow>, Text> LossRowsAt(const Series& series, std::optional<double> level)
{
    const std::vector<SeriesSurvey> surveys = series.Surveys();
    const auto reference = ReferenceLevel(surveys, level);
    if (const Text* refusal = std::get_if<Text>(&reference))
        return *refusal;
    const auto loss = LossAt(surveys, std::get<double>(reference));
    // LossAt gives the position of the survey it fails on. Surveys() keeps the series' order, so
    // the same position finds the entry to name.
    if (const auto* failed = std::get_if<std::size_t>(&loss))
        return LabelOf(series.surveys[*failed].entry) + u" does not reach the reference level "
               + ReferenceNamed(series, std::get<double>(reference), LevelDecimals(series, std::nullopt));
    return std::get<std::vector<LossRow>>(loss);
}

}  // namespace

// The refusals come first: no usable reference level, no volume unit for a mass, then a mass too
// large to write. Rows are filled only after all three, so a refusal leaves no half-written table.
SeriesTable LossTable(const Series& series, std::optional<double> level, std::optional<DryDensity> density)
{
    const auto loss = LossRowsAt(series, level);
    if (const Text* refusal = std::get_if<Text>(&loss))
        return *refusal;
    // From here on, a density means that the output volume unit is there; the code below reads it
    // without testing again.
    if (density && !series.output.volume)
        return Text(u"The mass needs the surveys' volume unit: give each survey its volume unit (volume_unit in a survey list).");
    const SeriesHeadings h = HeadingsOfSeries(series);
    std::vector<Text> header = {u"Survey", u"Date", u"Capacity" + h.volumeUnit, u"Loss since first" + h.volumeUnit,
                                u"Loss since previous" + h.volumeUnit, u"Years since first", u"Years since previous",
                                u"Rate since first" + h.rateUnit, u"Rate since previous" + h.rateUnit, u"Lost %",
                                u"% per year"};
    if (density) {
        const Text mass = u" (" + Text(MassUnitShown(density->unit)) + u")";
        header.insert(header.end(), {u"Mass lost since first" + mass, u"Mass lost since previous" + mass,
                                     u"Mass rate since first (" + Text(MassUnitShown(density->unit)) + u"/yr)"});
    }
    // The unit given to value_or below is read even for surveys that have their own, which the
    // check above makes possible.
    TextRows rows(header);
    // A mass keeps the resolution of the volumes it is made of: one unit of
    // a report's last volume decimal, as mass.
    int massDecimals = 1;
    if (density)
        for (const SeriesMember& member : series.surveys)
            massDecimals = std::max(massDecimals, DecimalsFor(SedimentMass(1, member.entry.facts.volumeUnit.value_or(
                                                                                    *series.output.volume),
                                                                            *density)));
    // This may be called only where a density was given, as it reads it without a test. A loss or
    // rate that does not exist gives an empty cell.
    const auto massOf = [&](const std::optional<double>& volume) {
        return volume ? Quantity(SedimentMass(*volume, *series.output.volume, *density), massDecimals) : Text();
    };
    const int volumeDecimals = VolumeDecimalsOf(series);
    // There is one row for each survey, in the series' order, so row `i` takes its label and date
    // from member `i`.
    const auto& lossRows = std::get<std::vector<LossRow>>(loss);
    // A density that makes a mass of a written volume too large for a
    // number is told, rather than left as empty mass cells.
    if (density)
        for (const LossRow& r : lossRows)
            for (const std::optional<double>& volume : {r.lossSinceFirst, r.lossSincePrevious, r.rateSinceFirst})
                if (volume && std::isfinite(*volume)
                    && !std::isfinite(SedimentMass(*volume, *series.output.volume, *density)))
                    return u"The dry density " + DecodeFileText(DryDensityText(*density))
                           + u" makes the masses lost too large for a number.";
    for (std::size_t i = 0; i < lossRows.size(); ++i) {
        // The cells stand in the order of the eleven headings above; a column added to one must be
        // added to the other at the same place.
        const LossRow& r = lossRows[i];
        const Text cells[] = {LabelOf(series.surveys[i].entry),
                              DateText(series.surveys[i].entry.date),
                              Quantity(r.capacity, volumeDecimals),
                              Quantity(r.lossSinceFirst, volumeDecimals),
                              Quantity(r.lossSincePrevious, volumeDecimals),
                              Fixed(r.yearsSinceFirst, 2),
                              Fixed(r.yearsSincePrevious, 2),
                              Quantity(r.rateSinceFirst, volumeDecimals),
                              Quantity(r.rateSincePrevious, volumeDecimals),
                              Fixed(r.lostPercent, 2),
                              Fixed(r.percentPerYear, 3)};
        for (const Text& cell : cells)
            rows.AddCell(cell);
        // Three more cells go with the three mass headings, under the same condition. The masses
        // come from the unrounded volumes, not from the cells written before them.
        if (density) {
            rows.AddCell(massOf(r.lossSinceFirst));
            rows.AddCell(massOf(r.lossSincePrevious));
            rows.AddCell(massOf(r.rateSinceFirst));
        }
    }
    return rows;
}

namespace {

// Each survey's capacity at the reference level and its line projected to the target.
struct Projected {
    // Dates and capacities run side by side: element `i` of each belongs to survey `i`.
    std::vector<SurveyDate> dates;
    std::vector<double> capacities;
    // The target as a volume, with a percentage already worked out.
    double wanted = 0;
    CapacityProjection projection;
};

// ProjectionTable and CapacityOverTimeOf both start here, so the table and the chart rest on the
// same capacities and the same line.
std::variant<Projected, Text> ProjectedAt(const Series& series, std::optional<double> level, SeriesTarget target)
{
    const auto loss = LossRowsAt(series, level);
    if (const Text* refusal = std::get_if<Text>(&loss))
        return *refusal;
    Projected made;
    for (std::size_t i = 0; i < series.surveys.size(); ++i) {
        made.dates.push_back(series.surveys[i].entry.date);
        made.capacities.push_back(std::get<std::vector<LossRow>>(loss)[i].capacity);
    }
    // A percentage is taken of the first survey's capacity at the reference level: 80 percent of
    // 500 is 400. Any other target is already a volume, in the units of the tables.
    made.wanted = target.percent ? made.capacities.front() * target.value / 100 : target.value;
    made.projection = ProjectCapacity(made.dates, made.capacities, made.wanted);
    return made;
}

}  // namespace

std::variant<CapacityOverTime, Text> CapacityOverTimeOf(const Series& series, std::optional<double> level,
                                                        SeriesTarget target)
{
    const auto made = ProjectedAt(series, level, target);
    if (const Text* refusal = std::get_if<Text>(&made))
        return *refusal;
    const Projected& p = std::get<Projected>(made);
    CapacityOverTime chart;
    for (std::size_t i = 0; i < p.dates.size(); ++i)
        chart.surveys.push_back({DecimalYear(DayNumber(p.dates[i])), p.capacities[i]});
    // The line from the first survey to the target's date, or to the last
    // survey where it never falls to the target.
    const std::int64_t firstDay = DayNumber(p.dates.front());
    const std::int64_t lastDay = p.projection.day ? *p.projection.day : DayNumber(p.dates.back());
    // Time is counted from the first survey's day, where the line stands at its intercept. With an
    // intercept of 500 and a rate of -10 a year, the line is at 480 two years on. The projected
    // line need not pass through the capacities surveyed.
    const auto lineAt = [&](std::int64_t day) {
        return p.projection.intercept
               + p.projection.ratePerYear * static_cast<double>(day - firstDay) / kDaysPerYear;
    };
    // The line is straight, so its two ends are enough to draw it.
    chart.line = {{DecimalYear(firstDay), lineAt(firstDay)}, {DecimalYear(lastDay), lineAt(lastDay)}};
    return chart;
}

// Where the capacities can be read there is one row, even without a date: its date and year are
// then empty and the note says why. On a refusal the note is left as it was.
SeriesTable ProjectionTable(const Series& series, std::optional<double> level, SeriesTarget target, Text& note)
{
    const auto made = ProjectedAt(series, level, target);
    if (const Text* refusal = std::get_if<Text>(&made))
        return *refusal;
    const Projected& p = std::get<Projected>(made);
    const double wanted = p.wanted;
    const CapacityProjection& projection = p.projection;
    const SeriesHeadings h = HeadingsOfSeries(series);
    TextRows rows({u"Rate per year" + h.rateUnit, u"Target" + h.volumeUnit, u"Projected date", u"Projected year"});
    // The fitted rate is negative where capacity falls, so its sign is turned below: -10 a year is
    // written as a loss of 10.
    const int volumeDecimals = VolumeDecimalsOf(series);
    // The rate as the loss table writes its rates: the capacity lost a year.
    const Text cells[] = {Quantity(-projection.ratePerYear, volumeDecimals), Quantity(wanted, volumeDecimals),
                          projection.day ? DateText(DateOfDay(*projection.day)) : Text(),
                          projection.day ? FormatFixed(DecimalYear(*projection.day), 1) : Text()};
    for (const Text& cell : cells)
        rows.AddCell(cell);
    // Cleared before the return for a projected day, so that no text from an earlier call stays
    // beside a table that has its date.
    note.clear();
    if (projection.day)
        return rows;
    switch (projection.noDay) {
    case CapacityProjection::NoDay::DoesNotFall:
        note = u"The capacity does not fall over the surveys: no date is projected for the target.";
        break;
    case CapacityProjection::NoDay::TargetNotBelowLast:
        note = u"The target " + FormatVolume(wanted) + u" is not below the last survey's capacity, "
               + FormatVolume(p.capacities.back()) + u": no date is projected for it.";
        break;
    case CapacityProjection::NoDay::BeforeFirstSurvey:
        note = u"The line of the capacities reaches the target before the first survey, of "
               + DateText(p.dates.front()) + u": no date is projected for it.";
        break;
    case CapacityProjection::NoDay::PastTheCalendar:
        note = u"The line of the capacities reaches the target only after 9999-12-31: no date is projected for it.";
        break;
    }
    return rows;
}

SeriesTable DistributionTable(const Series& series, std::optional<DepthStep> step, std::optional<double> level,
                              Text& note)
{
    return DistributionTable(series, SeriesLevels(series, step), step, level, note);
}

// The sediment is worked out from the first and the last survey alone. Surveys between them still
// count in the reference level chosen when none is given, and in the decimals.
SeriesTable DistributionTable(const Series& series, const std::optional<CapacityBySurvey>& table,
                              std::optional<DepthStep> step, std::optional<double> level, Text& note)
{
    const std::vector<SeriesSurvey> surveys = series.Surveys();
    const auto reference = ReferenceLevel(surveys, level);
    if (const Text* refusal = std::get_if<Text>(&reference))
        return *refusal;
    if (!table)
        return Text(kTooManyDepthsMessage);
    const double at = std::get<double>(reference);
    // Nothing comes back where one of the two surveys does not reach the reference level. The
    // result does not tell which, so the message names both.
    const std::optional<std::vector<SedimentRow>> sediment =
        SedimentDistribution(surveys.front(), surveys.back(), table->levels, at);
    const int decimals = LevelDecimals(series, step);
    if (!sediment)
        return LabelOf(series.surveys.front().entry) + u" or " + LabelOf(series.surveys.back().entry)
               + u" does not reach the reference level " + ReferenceNamed(series, at, decimals);
    const SeriesHeadings h = HeadingsOfSeries(series);
    const int volumeDecimals = VolumeDecimalsOf(series);
    // The lambda is mutable because it reuses its own `cell` from row to row. It refers to
    // `sediment` rather than copying it, which holds because the rows are written before this call
    // returns.
    TextRows rows = RowsInPieces({h.level, u"Sediment" + h.volumeUnit, u"% of total sediment", u"% of depth"},
                                 sediment->size(), 40,
                                 [&sediment, decimals, volumeDecimals, cell = Text()](std::size_t i,
                                                                                      TextRows& written) mutable {
                                     const SedimentRow& row = (*sediment)[i];
                                     FormatFixedTo(row.level, decimals, cell);
                                     written.AddCell(cell);
                                     WriteQuantity(row.sediment, volumeDecimals, cell);
                                     written.AddCell(cell);
                                     WriteFixed(row.percentOfTotal, 1, cell);
                                     written.AddCell(cell);
                                     WriteFixed(row.percentOfDepth, 1, cell);
                                     written.AddCell(cell);
                                 });
    // The new zero is looked for in the last survey. The note is set with every finished table,
    // either to that elevation or to the reason there is none.
    const std::optional<double> zero = NewZeroLevel(surveys.back());
    note = zero ? u"New zero elevation of " + LabelOf(series.surveys.back().entry) + u": " + FormatFixed(*zero, decimals)
                : LabelOf(series.surveys.back().entry) + u" holds a volume at its lowest level: no new zero elevation";
    return rows;
}

std::optional<Text> ProjectedDateRefusal(const Series& series, SurveyDate date)
{
    // The date of the last survey itself is accepted; only an earlier one is refused.
    if (date < series.surveys.back().entry.date)
        return u"The projected date " + DateText(date) + u" lies before the last survey, of "
               + DateText(series.surveys.back().entry.date) + u".";
    return std::nullopt;
}

SeriesTable ProjectedCapacityTable(const Series& series, std::optional<DepthStep> step, SurveyDate date)
{
    return ProjectedCapacityTable(series, SeriesLevels(series, step), step, date);
}

SeriesTable ProjectedCapacityTable(const Series& series, const std::optional<CapacityBySurvey>& table,
                                   std::optional<DepthStep> step, SurveyDate date)
{
    // The date is tested before the table, so a date that is too early is told even where the
    // table could not be made.
    if (std::optional<Text> refusal = ProjectedDateRefusal(series, date))
        return std::move(*refusal);
    const std::vector<SeriesSurvey> surveys = series.Surveys();
    if (!table)
        return Text(kTooManyDepthsMessage);
    // One capacity for each level of the table, in the same order, so that `l` below serves for
    // both.
    const std::vector<std::optional<double>> projected = ProjectedCapacities(surveys, *table, DayNumber(date));
    const SeriesHeadings h = HeadingsOfSeries(series);
    std::vector<Text> header = {h.level};
    for (const SeriesMember& member : series.surveys)
        header.push_back(u"Capacity " + DateText(member.entry.date) + h.volumeUnit);
    header.push_back(u"Projected " + DateText(date) + h.volumeUnit);
    const int volumeDecimals = VolumeDecimalsOf(series);
    // The columns are the level, each survey and then the projection. The writer holds a
    // CapacityCells for all but the last, and the projected cell must follow it to fall under its
    // heading.
    return RowsInPieces(header, table->levels.size(), 12 * header.size(),
                        [&projected, volumeDecimals,
                         capacities = CapacityCells{&*table, LevelDecimals(series, step), volumeDecimals, {}}](
                            std::size_t l, TextRows& rows) mutable {
                            capacities(l, rows);
                            // The text of the capacity cells is free again once they are written,
                            // so it serves for this one too.
                            WriteQuantity(projected[l], volumeDecimals, capacities.cell);
                            rows.AddCell(capacities.cell);
                        });
}

SeriesTable SeriesZones(const Series& series, const std::vector<NamedLevel>& levels, std::optional<double> waterLevel)
{
    // Two surveys may share a name (or a file's name, in two folders): their dates tell them apart.
    std::vector<std::pair<Text, const VolumeRows*>> surveys;
    // The plain pointers are good for this call because the series keeps its rows alive
    // throughout.
    for (const SeriesMember& member : series.surveys)
        surveys.push_back({LabelOf(member.entry) + u" " + DateText(member.entry.date), member.rows.get()});
    return SeriesZonesTable(surveys, levels, waterLevel, HeadingsOf(series.firstFacts, series.output));
}

}  // namespace korvane
