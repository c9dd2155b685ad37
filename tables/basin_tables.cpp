// SPDX-License-Identifier: GPL-3.0-or-later
#include "basin_tables.h"

#include "file_text.h"
#include "messages.h"
#include "report_pipeline.h"
#include "text.h"

namespace korvane {

namespace {

Text Said(const std::string& line) { return DecodeFileText(line); }

BasinTable Taken(BasinTableKind kind, SeriesTable made, Text note = {})
{
    BasinTable table{kind, std::nullopt, {}, std::move(note)};
    if (Text* why = std::get_if<Text>(&made))
        table.why = std::move(*why);
    else
        table.rows = std::move(std::get<TextRows>(made));
    return table;
}

// The latest survey's pay volumes, before and after dredging where given.
BasinTable PayOf(const Basin& basin, const Series* series)
{
    BasinTable table{BasinTableKind::Pay, std::nullopt, {}, {}};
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
    const SurveyEntry& dredged = std::get<std::vector<SurveyEntry>>(ordered).back();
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
    PayPrism prism = basin.pay->prism;
    prism.direction = ShownDirection(dredged.facts);
    const std::optional<UnitHeadings> units = HeadingsOf(dredged.facts, output);
    const DepthRecords& before = std::get<DepthRecords>(cut);
    const PayVolumes pay = PayVolumesOf(before, prism, dredged.facts.convention, *conversion);
    if (pay.intervalsRead == 0) {
        table.why = kNoValidDataMessage;
        return table;
    }
    table.note = kPaySplitNote;
    if (const std::optional<AfterDredging>& after = basin.pay->after) {
        auto afterCut = CutReportFile(after->file, after->end1.value_or(dredged.end1.value_or(0)),
                                      after->end2.value_or(dredged.end2.value_or(0)));
        if (const auto* failure = std::get_if<std::string>(&afterCut)) {
            table.why = Said(*failure);
            return table;
        }
        const auto both = PayVolumesBeforeAfter(before, std::get<DepthRecords>(afterCut), prism,
                                                dredged.facts.convention, *conversion);
        if (const auto* refusal = std::get_if<const char16_t*>(&both)) {
            table.why = *refusal;
            return table;
        }
        const PayBeforeAfter& paid = std::get<PayBeforeAfter>(both);
        table.rows = PayTableBeforeAfter(paid.before, paid.after, prism, units, conversion->volumeDecimals);
        if (!paid.leftOut.empty())
            table.note += u" " + paid.leftOut;
        return table;
    }
    table.rows = PayTable(pay, prism, units, conversion->volumeDecimals);
    return table;
}

}  // namespace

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

BasinTables MakeBasinTables(const Series* series, const Text& seriesWhy, const Basin& basin,
                            const std::vector<NamedLevel>& levels)
{
    BasinTables made;
    const std::optional<DepthStep> step = basin.step.empty() ? std::nullopt : ParseDepthStep(basin.step);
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
        const std::optional<CapacityBySurvey> at = SeriesLevels(*series, step);
        made.tables.push_back(Taken(BasinTableKind::Capacity, CapacityBySurveyTable(*series, at, step)));
        made.tables.push_back(Taken(BasinTableKind::Loss, LossTable(*series, basin.reference, basin.dryDensity)));
        Text projectionNote;
        SeriesTable projection = ProjectionTable(*series, basin.reference, target, projectionNote);
        made.tables.push_back(Taken(BasinTableKind::Projection, std::move(projection), projectionNote));
        auto overTime = CapacityOverTimeOf(*series, basin.reference, target);
        if (auto* chart = std::get_if<CapacityOverTime>(&overTime))
            made.overTime = std::move(*chart);
        Text zero;
        SeriesTable distribution = DistributionTable(*series, at, step, basin.reference, zero);
        made.tables.push_back(Taken(BasinTableKind::Distribution, std::move(distribution), zero));
        if (basin.projectedDate)
            made.tables.push_back(
                Taken(BasinTableKind::Projected, ProjectedCapacityTable(*series, at, step, *basin.projectedDate)));
        else
            made.tables.push_back({BasinTableKind::Projected, std::nullopt, u"Type the projected date.", {}});
        if (levels.empty()) {
            made.tables.push_back({BasinTableKind::Zones, std::nullopt, u"Add a level.", {}});
        } else {
            std::vector<std::pair<Text, const VolumeRows*>> surveys;
            for (const SeriesMember& member : series->surveys)
                surveys.push_back({SurveyLabel(member.entry) + u" " + DateText(member.entry.date), member.rows.get()});
            auto zones = SeriesZonesTable(surveys, levels, basin.waterLevel, HeadingsOf(series->firstFacts, series->output));
            made.tables.push_back(Taken(BasinTableKind::Zones, std::holds_alternative<Text>(zones)
                                                                   ? SeriesTable(std::get<Text>(zones))
                                                                   : SeriesTable(std::move(std::get<TextRows>(zones)))));
        }
    } else {
        for (BasinTableKind kind : {BasinTableKind::Capacity, BasinTableKind::Loss, BasinTableKind::Projection,
                                    BasinTableKind::Distribution, BasinTableKind::Projected, BasinTableKind::Zones})
            made.tables.push_back({kind, std::nullopt, seriesWhy, {}});
    }
    made.tables.push_back(PayOf(basin, series));
    return made;
}

}  // namespace korvane
