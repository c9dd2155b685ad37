// SPDX-License-Identifier: GPL-3.0-or-later
#include "basin_tables.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "file_bytes.h"
#include "file_text.h"
#include "messages.h"
#include "report_pipeline.h"
#include "survey_list.h"
#include "text.h"

namespace korvane {

namespace {

// Makes the tables of a basin from its surveys and typed choices, and makes again only those whose
// inputs changed. BasinSeries orders the surveys and loads them as one series;
// BasinTableMaker::Make then takes the typed values in the tables' units and hands each table's
// inputs as a key to MadeOf, which gives back what is kept or makes it anew. What is kept holds
// for the series in series_ only, except the pay volumes, whose key is the surveys, units and file
// stamps. A table that cannot be made is still listed, with its reason in `why` and no rows.
Text Said(const std::string& line) { return DecodeFileText(line); }

// A Text in `made` is the refusal and goes to `why`, leaving `rows` null; otherwise the rows move
// into a shared constant, so copies of the table share them instead of copying the cells.
BasinTable Taken(BasinTableKind kind, SeriesTable made, Text note = {})
{
    BasinTable table{kind, nullptr, {}, std::move(note)};
    if (Text* why = std::get_if<Text>(&made))
        table.why = std::move(*why);
    else
        table.rows = std::make_shared<const TextRows>(std::move(std::get<TextRows>(made)));
    return table;
}

// The latest survey's pay volumes, before and after dredging where given.
BasinTable PayOf(const Basin& basin, const Series* series)
{
    // Starts with neither rows nor reason: each early return below sets `why` and leaves `rows`
    // null, and the two full returns set `rows`.
    BasinTable table{BasinTableKind::Pay, nullptr, {}, {}};
    if (!basin.pay) {
        table.why = u"Give the required depth and the overdepth.";
        return table;
    }
    if (basin.surveys.empty()) {
        table.why = u"Add the survey that was dredged.";
        return table;
    }
    auto ordered = InDateOrder(basin.surveys);
    if (const auto* clash = std::get_if<std::string>(&ordered)) {
        table.why = Said(*clash);
        return table;
    }
    // A reference into `ordered`, which has to stay alive and unchanged while `dredged` is used.
    const SurveyEntry& dredged = std::get<std::vector<SurveyEntry>>(ordered).back();
    // Chosen the same way in PayInputsOf; the two must agree, or the key would not describe the
    // units this table was made in.
    const OutputUnits output = series ? series->output : basin.output;
    const std::optional<SurveyConversion> conversion = ConversionOf(dredged.facts, output);
    if (!conversion) {
        table.why = kUnitsNotGivenMessage;
        return table;
    }
    auto cut = CutReportFile(dredged.file, dredged.end1.value_or(0), dredged.end2.value_or(0));
    if (const auto* failure = std::get_if<std::string>(&cut)) {
        table.why = Said(*failure);
        return table;
    }
    // A copy, so the direction taken from the survey's facts does not alter the basin's own prism.
    PayPrism prism = basin.pay->prism;
    prism.direction = ShownDirection(dredged.facts);
    const std::optional<UnitHeadings> units = HeadingsOf(dredged.facts, output);
    const DepthRecords& before = std::get<DepthRecords>(cut);
    // Worked out even where a survey after dredging is given, so a dredged survey with no interval
    // read is refused before the other file is opened.
    const PayVolumes pay = PayVolumesOf(before, prism, dredged.facts.convention, *conversion);
    if (pay.intervalsRead == 0) {
        table.why = kNoValidDataMessage;
        return table;
    }
    if (const std::optional<AfterDredging>& after = basin.pay->after) {
        if (const std::string listed = AfterDredgingListed(basin.surveys, after->file); !listed.empty()) {
            table.why = Said(listed);
            return table;
        }
        // A column end not given for the survey after falls back on the dredged survey's, then on
        // 0: with end1 unset here and 8 there, 8 is used.
        auto afterCut = CutReportFile(after->file, after->end1.value_or(dredged.end1.value_or(0)),
                                      after->end2.value_or(dredged.end2.value_or(0)));
        if (const auto* failure = std::get_if<std::string>(&afterCut)) {
            table.why = Said(*failure);
            return table;
        }
        // The survey after has no facts of its own here: it is read with the dredged survey's
        // convention and conversion, and against the same prism.
        const auto both = PayVolumesBeforeAfter(before, std::get<DepthRecords>(afterCut), prism,
                                                dredged.facts.convention, *conversion);
        if (const auto* refusal = std::get_if<const char16_t*>(&both)) {
            table.why = *refusal;
            return table;
        }
        const PayBeforeAfter& paid = std::get<PayBeforeAfter>(both);
        table.rows = std::make_shared<const TextRows>(
            PayTableBeforeAfter(paid.before, paid.after, prism, units, conversion->volumeDecimals));
        table.note = PaySplitNote(paid.before, &paid.after);
        // The space goes in only between two texts, so a note made of `leftOut` alone does not
        // begin with one.
        if (!paid.leftOut.empty())
            table.note += (table.note.empty() ? u"" : u" ") + paid.leftOut;
        return table;
    }
    table.note = PaySplitNote(pay);
    table.rows = std::make_shared<const TextRows>(PayTable(pay, prism, units, conversion->volumeDecimals));
    return table;
}

// What the pay volumes are made of: the prism, the surveys (the latest is
// the one dredged), the units and the files read as they stand on disk.
struct PayInputs {
    std::optional<BasinPay> pay;
    std::vector<SurveyEntry> surveys;
    OutputUnits output;
    // One stamp for each survey in listed order, then that of the survey after dredging; nothing
    // in place of a stamp that could not be taken, and no entries at all without a pay prism.
    std::vector<std::optional<FileStamp>> files;
    // Compares member by member, so whatever PayOf comes to read must be added as a member too, or
    // a change in it would leave the old table standing.
    bool operator==(const PayInputs&) const = default;
};

PayInputs PayInputsOf(const Basin& basin, const Series* series)
{
    PayInputs inputs{basin.pay, basin.surveys, series ? series->output : basin.output, {}};
    // Without a prism PayOf refuses before it reads a file, so there is nothing on disk to watch.
    if (basin.pay) {
        for (const SurveyEntry& survey : basin.surveys)
            inputs.files.push_back(StampOf(survey.file));
        if (basin.pay->after)
            inputs.files.push_back(StampOf(basin.pay->after->file));
    }
    return inputs;
}

// A file that cannot be looked at is read again, to say why it cannot.
bool EveryFileStamped(const PayInputs& inputs)
{
    // An empty list passes, so the refusal of a basin without a pay prism can be kept like a
    // table.
    return std::find(inputs.files.begin(), inputs.files.end(), std::nullopt) == inputs.files.end();
}

// What was made of `key`, made again where the key differs from the one
// it was made of; the old goes before the new is made.
template <typename Key, typename Made, typename Make>
const Made& MadeOf(std::optional<std::pair<Key, Made>>& kept, const Key& key, const Make& make)
{
    // The reference returned points into `kept` and holds until that slot is reset or made again.
    // If make() throws, the slot stays empty and the next call tries again.
    if (!kept || !(kept->first == key)) {
        kept.reset();
        kept.emplace(key, make());
    }
    return kept->second;
}

// The projection's table and its chart, which read the same inputs.
struct ProjectionMade {
    BasinTable table;
    // Empty where no chart could be made; the reason for that is not kept here.
    std::optional<CapacityOverTime> overTime;
};

}  // namespace

// Each table with the inputs it was made of; those of the series are of
// the series kept in series_.
struct BasinTableMaker::Kept {
    using StepTyped = std::pair<Text, std::optional<LengthUnit>>;
    // Two levels of optional: the outer is empty until the levels are first asked for, the inner
    // where SeriesLevels gave none, which is a result worth keeping too. The step is compared as
    // text, so "10" and "10.0" are different keys.
    std::optional<std::pair<StepTyped, std::optional<CapacityBySurvey>>> levelsAt;  // by the step typed
    std::optional<std::pair<StepTyped, BasinTable>> capacity;
    std::optional<std::pair<std::tuple<std::optional<double>, std::optional<DryDensity>>, BasinTable>> loss;
    // The target in the key has its default filled in, so typing a target equal to the default
    // makes nothing again.
    std::optional<std::pair<std::tuple<std::optional<double>, SeriesTarget>, ProjectionMade>> projection;
    std::optional<std::pair<std::tuple<StepTyped, std::optional<double>>, BasinTable>> distribution;
    std::optional<std::pair<std::tuple<StepTyped, std::optional<SurveyDate>>, BasinTable>> projected;
    std::optional<std::pair<std::tuple<std::vector<NamedLevel>, std::optional<double>>, BasinTable>> zones;
    // The key includes the output units, so a series shown in other units still has the pay
    // volumes made again.
    std::optional<std::pair<PayInputs, BasinTable>> pay;  // kept across series: it reads none
};

// The indices follow the order of the sheet names in kSeriesSheets; a change of order there must
// be matched here. The empty name at the end is reached only by a value outside the enumerators.
const char* BasinTableName(BasinTableKind kind)
{
    switch (kind) {
    case BasinTableKind::Capacity:
        return kSeriesSheets[0];
    case BasinTableKind::Loss:
        return kSeriesSheets[1];
    case BasinTableKind::Projection:
        return kSeriesSheets[2];
    case BasinTableKind::Distribution:
        return kSeriesSheets[3];
    case BasinTableKind::Projected:
        return kSeriesSheets[4];
    case BasinTableKind::Zones:
        return kZonesSheet;
    case BasinTableKind::Pay:
        return kPaySheet;
    }
    return "";
}

std::variant<Series, Text> BasinSeries(const std::vector<SurveyEntry>& surveys, const OutputUnits& output,
                                       const std::function<void(double done)>& progress)
{
    if (surveys.empty())
        return Text(u"Add the basin's surveys: a series takes two surveys or more.");
    // This and the date check come before LoadSeries, so a list they refuse is not loaded.
    if (const std::string twice = SameFileTwice(surveys); !twice.empty())
        return Said(twice);
    auto ordered = InDateOrder(surveys);
    if (const auto* clash = std::get_if<std::string>(&ordered))
        return Said(*clash);
    auto loaded = LoadSeries(std::get<std::vector<SurveyEntry>>(ordered), StartingEnds{0, 0}, output, progress);
    if (const auto* failure = std::get_if<std::string>(&loaded))
        return Said(*failure);
    // Counted after loading, so a lone survey that cannot be read is reported as such rather than
    // answered with a request for another.
    if (std::get<Series>(loaded).surveys.size() < 2)
        return Text(u"Add another survey: a series takes two surveys or more.");
    // The move is written out because std::get gives a reference into the variant; without it the
    // whole series would be copied.
    return std::move(std::get<Series>(loaded));
}

// Make dereferences kept_ without a test, so it is filled from the start.
BasinTableMaker::BasinTableMaker() : kept_(std::make_unique<Kept>()) {}

// Defined here, where Kept is complete, since the unique_ptr needs the full type to delete it.
BasinTableMaker::~BasinTableMaker() = default;

// Gives seven tables in the order of BasinTableKind whatever happens: six of the series, or six
// refusals carrying `seriesWhy`, then the pay volumes, which need no series.
BasinTables BasinTableMaker::Make(const std::shared_ptr<const Series>& series, const Text& seriesWhy,
                                  const Basin& typed, const std::vector<NamedLevel>& levels)
{
    // Each value typed in a unit of its own is taken in the units the tables
    // show: the chosen ones, else the first survey's.
    const auto first = [&](auto ofFacts) {
        // With neither a series nor a survey this gives an empty unit; the decltype makes that
        // branch the same type as the others.
        return series ? ofFacts(series->firstFacts) : typed.surveys.empty() ? decltype(ofFacts(SurveyFacts{}))()
                                                                              : ofFacts(typed.surveys.front().facts);
    };
    const OutputUnits output = series ? series->output : typed.output;
    // From here on `basin` is read, not `typed`, so the keys and the tables see the same converted
    // values.
    const Basin basin = BasinIn(typed, output.length ? output.length : first([](const SurveyFacts& facts) { return facts.lengthUnit; }),
                                output.volume ? output.volume : first([](const SurveyFacts& facts) { return facts.volumeUnit; }));
    // The tables of another series keep nothing; nor does a series held by
    // no one, whose place another may take.
    std::optional<std::pair<PayInputs, BasinTable>> pay = std::move(kept_->pay);
    // lock() gives null once the series has no owner, so a new series placed at a freed address is
    // not mistaken for the old one. The pay volumes are moved out beforehand and put back after,
    // or this would wipe them as well.
    if (!series || series_.lock() != series)
        *kept_ = Kept{};
    kept_->pay = std::move(pay);
    // Held weakly, so the maker does not keep a series alive after its owners let it go.
    series_ = series;
    Kept& kept = *kept_;

    BasinTables made;
    const std::optional<DepthStep> step = BasinStepIn(
        basin, !series ? std::nullopt : series->output.length ? series->output.length : series->firstFacts.lengthUnit);
    const Kept::StepTyped stepTyped{basin.step, basin.stepUnit};
    const SeriesTarget target = basin.target.value_or(SeriesTarget{});
    if (series) {
        // The reference and the target the tables are made at, said where the basin names none.
        if (!basin.reference) {
            if (const std::optional<double> top = CommonTop(series->Surveys()))
                made.defaults.push_back(u"Reference elevation: " + ReferenceLevelText(*series, *top)
                                        + u", the highest level every survey reaches.");
        }
        if (!basin.target)
            made.defaults.push_back(u"Target: " + SeriesTargetText(target) + u" of the first survey's capacity.");
        if (basin.step.empty())
            made.defaults.push_back(u"Step: none given; the capacity tables are at the surveys' own depths.");
        // Must come before the capacity, distribution and projected tables, which read `at`. Their
        // keys hold the same typed step, so levels made again mean those tables are made again; a
        // change of reference alone reuses the levels.
        const std::optional<CapacityBySurvey>& at =
            MadeOf(kept.levelsAt, stepTyped, [&] { return SeriesLevels(*series, step); });
        // The caller gets a copy that shares the rows, so it stays good after the maker drops its
        // own.
        made.tables.push_back(MadeOf(kept.capacity, stepTyped, [&] {
            return Taken(BasinTableKind::Capacity, CapacityBySurveyTable(*series, at, step));
        }));
        made.tables.push_back(MadeOf(kept.loss, std::tuple(basin.reference, basin.dryDensity), [&] {
            return Taken(BasinTableKind::Loss, LossTable(*series, basin.reference, basin.dryDensity));
        }));
        const ProjectionMade& projection = MadeOf(kept.projection, std::tuple(basin.reference, target), [&] {
            Text note;
            // Fills `note`, so it stands as a statement of its own: inside the call to Taken, the
            // note could be copied before it was written, as arguments are evaluated in no fixed
            // order.
            SeriesTable table = ProjectionTable(*series, basin.reference, target, note);
            ProjectionMade projected{Taken(BasinTableKind::Projection, std::move(table), note), std::nullopt};
            auto overTime = CapacityOverTimeOf(*series, basin.reference, target);
            if (auto* chart = std::get_if<CapacityOverTime>(&overTime))
                projected.overTime = std::move(*chart);
            return projected;
        });
        made.tables.push_back(projection.table);
        made.overTime = projection.overTime;
        made.tables.push_back(MadeOf(kept.distribution, std::tuple(stepTyped, basin.reference), [&] {
            Text zero;
            // `zero` is filled by this call and read by the next, so the two stay separate
            // statements.
            SeriesTable distribution = DistributionTable(*series, at, step, basin.reference, zero);
            return Taken(BasinTableKind::Distribution, std::move(distribution), zero);
        }));
        // The missing date is part of the key, so the refusal is kept like a table and gives way
        // once a date is typed.
        made.tables.push_back(MadeOf(kept.projected, std::tuple(stepTyped, basin.projectedDate), [&]() -> BasinTable {
            if (!basin.projectedDate)
                return {BasinTableKind::Projected, nullptr, u"Type the projected date.", {}};
            return Taken(BasinTableKind::Projected, ProjectedCapacityTable(*series, at, step, *basin.projectedDate));
        }));
        // Reads the `levels` passed to Make, not those in the basin.
        made.tables.push_back(MadeOf(kept.zones, std::tuple(levels, basin.waterLevel), [&]() -> BasinTable {
            if (levels.empty())
                return {BasinTableKind::Zones, nullptr, u"Add a level.", {}};
            return Taken(BasinTableKind::Zones, SeriesZones(*series, levels, basin.waterLevel));
        }));
    } else {
        for (BasinTableKind kind : {BasinTableKind::Capacity, BasinTableKind::Loss, BasinTableKind::Projection,
                                    BasinTableKind::Distribution, BasinTableKind::Projected, BasinTableKind::Zones})
            made.tables.push_back({kind, nullptr, seriesWhy, {}});
    }
    // Stamped before PayOf reads the files: one written again meanwhile is kept under its older
    // stamp, and the next Make sees the difference.
    PayInputs payInputs = PayInputsOf(basin, series.get());
    // Two missing stamps compare equal, so without this reset an old refusal would be given again
    // after its cause had changed.
    if (!EveryFileStamped(payInputs))
        kept.pay.reset();
    made.tables.push_back(MadeOf(kept.pay, payInputs, [&] { return PayOf(basin, series.get()); }));
    return made;
}

namespace {

// A value typed, as it reads back, with its unit where the tables have one.
Text Measured(double value, const char16_t* unit)
{
    // to_chars without a precision writes the shortest digits that read back as the same double,
    // at most 24 characters, so the buffer is large enough.
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    return Text(text, end) + (unit ? Text(u" ") + unit : Text());
}

}  // namespace

std::vector<Text> BasinInputLines(const Basin& basin, std::optional<LengthUnit> length,
                                  std::optional<VolumeUnit> volume)
{
    const char16_t* lengthName = length ? FactsOf(*length).shown : nullptr;
    const char16_t* volumeName = volume ? FactsOf(*volume).shown : nullptr;
    const Text none = u"none given";
    const auto given = [&](const std::optional<double>& value) {
        return value ? Measured(*value, lengthName) : none;
    };
    std::vector<Text> lines;
    Text levels;
    // Levels may have a unit of their own; only without one do they take the tables' length unit.
    const char16_t* levelName = basin.levelUnit ? FactsOf(*basin.levelUnit).shown : lengthName;
    // With no unit known, levels Low 9.5 and Full 12 give "Low 9.5, Full 12".
    for (const NamedLevel& level : basin.levels)
        levels += (levels.empty() ? u"" : u", ") + level.name + u" " + Measured(level.level, levelName);
    lines.push_back(u"Levels: " + (levels.empty() ? none : levels));
    lines.push_back(u"Water level: " + given(basin.waterLevel));
    if (basin.pay) {
        const PayPrism& prism = basin.pay->prism;
        lines.push_back(u"Pay prism: required depth " + Measured(prism.required, lengthName) + u", overdepth "
                        + Measured(prism.overdepth, lengthName) + u", advance maintenance " + given(prism.advance));
    } else {
        lines.push_back(u"Pay prism: " + none);
    }
    // The survey after is part of the pay input, so without a prism there is none to name.
    const bool after = basin.pay && basin.pay->after;
    lines.push_back(u"Survey after dredging: "
                    + (after ? DecodeFileText(basin.pay->after->file.filename().string()) : none));
    lines.push_back(u"Reference elevation: " + given(basin.reference));
    Text target = none;
    // A target in percent is of the first survey's capacity; any other is a volume and takes the
    // volume unit.
    if (basin.target)
        target = basin.target->percent ? SeriesTargetText(*basin.target) + u" of the first survey's capacity"
                                       : Measured(basin.target->value, volumeName);
    lines.push_back(u"Target: " + target);
    lines.push_back(u"Projected date: " + (basin.projectedDate ? DateText(*basin.projectedDate) : none));
    lines.push_back(u"Dry density: " + (basin.dryDensity ? Said(DryDensityText(*basin.dryDensity)) : none));
    // The step as typed, so with the unit it was typed in where it has one, as BasinStepIn reads it.
    const char16_t* stepName = basin.stepUnit ? FactsOf(*basin.stepUnit).shown : lengthName;
    lines.push_back(u"Step: " + (basin.step.empty() ? none : basin.step + (stepName ? Text(u" ") + stepName : Text())));
    lines.push_back(u"Units: " + (lengthName ? Text(lengthName) : Text(u"the first survey's length")) + u", "
                    + (volumeName ? Text(volumeName) : Text(u"the first survey's volume")));
    return lines;
}

BasinTables MakeBasinTables(const Series* series, const Text& seriesWhy, const Basin& basin,
                            const std::vector<NamedLevel>& levels)
{
    // A series owned elsewhere, seen here only: a fresh maker keeps nothing of it.
    return BasinTableMaker().Make(std::shared_ptr<const Series>(std::shared_ptr<const Series>(), series), seriesWhy,
                                  basin, levels);
}

}  // namespace korvane
