// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_tables.h"

#include <stdexcept>

namespace korvane {

namespace {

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
    throw std::logic_error("a table kind without a sheet name");
}

ExportTable RecordsTable(const DepthRecords& records)
{
    return {Headings(kRecordHeadings), records.Exists() ? records.UpperBound() : 0,
            [&records](std::size_t r, std::size_t c) {
                const DepthRecord record = records[r + 1];
                const TextView fields[] = {record.InitialDepth, record.EndDepth, record.CutVolume, record.FillVolume};
                return fields[c];
            }};
}

ExportTable VolumesTable(const VolumeRows& volumes)
{
    return {Headings(kVolumeHeadings), volumes.Count(),
            [&volumes](std::size_t r, std::size_t c) { return c == 0 ? volumes.Depth(r) : volumes.Volume(r); }};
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
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

SurveyVolumes SurveyVolumesOf(Text report, std::int16_t end1, std::int16_t end2,
                              const std::function<void(double done)>& progress)
{
    DepthRecords records;
    if (ExtractRecords(records, std::move(report), end1, end2) != ExtractResult::Success)
        return kColumnsOutOfOrderMessage;
    VolumeRows rows;
    if (BuildVolumeRows(records, rows, progress) != VolumeResult::Success)
        return kNoValidDataMessage;
    return rows;
}

}  // namespace korvane
