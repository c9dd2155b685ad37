// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_tables.h"

#include <stdexcept>

#include "capacity_tables.h"
#include "survey_volumes.h"

namespace korvane {

namespace {

// Taking a reference keeps the argument an array, whose length std::begin and std::end read from
// its type. Passed by value it would decay to a pointer, and they would not compile.
std::vector<Text> Headings(const auto& headings)
{
    return std::vector<Text>(std::begin(headings), std::end(headings));
}

}  // namespace

const char* SheetName(TableKind kind)
{
    switch (kind) {
    case TableKind::Records:
        return "Records";
    case TableKind::Volumes:
        return "Volumes";
    case TableKind::Steps:
        return "Steps";
    case TableKind::Comparison:
        return "Comparison";
    }
    // Each kind returns above, so this is reached only by a value outside the enum or by a kind
    // added without its case.
    throw std::logic_error("a table kind without a sheet name");
}

ExportTable RecordsTable(const DepthRecords& records)
{
    // The grid counts records from 1 and a writer counts rows from 0, so row 0 reads record 1.
    // Where no records exist the table has no rows, and UpperBound is not asked.
    return {Headings(kRecordHeadings), records.Exists() ? records.UpperBound() : 0,
            [&records](std::size_t r, std::size_t c) { return ColumnView(records.GridField(r + 1, c), c); }};
}

ExportTable VolumesTable(const VolumeRows& volumes)
{
    return {Headings(kVolumeHeadings), volumes.Count(),
            [&volumes](std::size_t r, std::size_t c) {
                return c == 0 ? ColumnView(volumes.Depth(r), 0) : ColumnView(volumes.Volume(r), 1);
            }};
}

ExportTable RowsTable(const TextRows& rows)
{
    return {rows.Header(), rows.Count(), [&rows](std::size_t r, std::size_t c) { return rows.Cell(r, c); }};
}

std::optional<std::string> GeneralTableText(Text report, std::int16_t end1, std::int16_t end2, bool volume,
                                            ExportFormat format)
{
    DepthRecords records;
    ExtractRecords(records, std::move(report), end1, end2);
    // Both tables refer to locals of this function. That holds because DelimitedText gives back
    // finished text before the locals end; returning the table itself would leave it reading
    // records that are gone.
    if (!volume)
        return DelimitedText(RecordsTable(records), format);
    VolumeRows rows;
    if (BuildVolumeRows(records, rows) != VolumeResult::Success)
        return std::nullopt;
    return DelimitedText(VolumesTable(rows), format);
}

std::vector<TextView> ReportLines(TextView report)
{
    std::vector<TextView> lines = DivideLines(report);
    // One empty entry is dropped at most: where the text ends in a blank line, that line stays and
    // only the rest after it goes.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

SurveyVolumes SurveyVolumesOf(Text report, std::int16_t end1, std::int16_t end2,
                              const std::function<void(double done)>& progress)
{
    return SurveyVolumesOf(std::move(report), end1, end2, {}, {}, progress);
}

SurveyVolumes SurveyVolumesOf(Text report, std::int16_t end1, std::int16_t end2, const SurveyFacts& facts,
                              const OutputUnits& output, const std::function<void(double done)>& progress)
{
    DepthRecords records;
    if (ExtractRecords(records, std::move(report), end1, end2) != ExtractResult::Success)
        return kColumnsOutOfOrderMessage;
    return SurveyVolumesOf(records, facts, output, progress);
}

SurveyVolumes SurveyVolumesOf(const DepthRecords& records, const SurveyFacts& facts, const OutputUnits& output,
                              const std::function<void(double done)>& progress)
{
    // The conversion is settled before the sum is begun, so a missing unit is refused without the
    // longer work. The rows are summed in the report's own units and converted afterwards.
    const std::optional<SurveyConversion> conversion = ConversionOf(facts, output);
    if (!conversion)
        return kUnitsNotGivenMessage;
    VolumeRows rows;
    if (BuildVolumeRows(records, rows, progress, facts.convention == NumberConvention::Comma) != VolumeResult::Success)
        return kNoValidDataMessage;
    // Where the conversion alters no number, the rows are kept as built and are only told what
    // their levels are.
    if (conversion->Changes())
        return ConvertedVolumeRows(rows, *conversion);
    rows.SetLevels(conversion->levels);
    return rows;
}

// The headings must keep the number and order of the table's columns. The change in percent
// carries no unit, being a ratio of two volumes.
std::vector<Text> TableHeadings(TableKind kind, const std::optional<UnitHeadings>& units)
{
    switch (kind) {
    case TableKind::Records:
        return Headings(kRecordHeadings);
    case TableKind::Volumes:
        if (!units)
            return Headings(kVolumeHeadings);
        return {units->level, u"Volume" + units->volumeUnit};
    case TableKind::Steps:
        if (!units)
            return Headings(kStepHeadings);
        return {units->level, u"Volume" + units->volumeUnit, u"Mean Area" + units->areaUnit};
    case TableKind::Comparison:
        if (!units)
            return Headings(kComparisonHeadings);
        return {units->level, u"Volume A" + units->volumeUnit, u"Volume B" + units->volumeUnit,
                u"Difference" + units->volumeUnit, u"Change %"};
    }
    throw std::logic_error("a table kind without headings");
}

}  // namespace korvane
