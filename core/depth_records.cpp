// SPDX-License-Identifier: GPL-3.0-or-later
#include "depth_records.h"

#include "line_cut.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace korvane {

namespace {

// Position of the next CR LF at or after `from`.
std::size_t NextLineEnd(TextView text, std::size_t from)
{
    for (std::size_t at = from; (at = FindChar(text, u'\r', at)) != TextView::npos; ++at)
        if (at + 1 < text.size() && text[at + 1] == u'\n')
            return at;
    return TextView::npos;
}

}  // namespace

std::optional<RecordCutter> RecordCutter::At(std::int16_t end1, std::int16_t end2)
{
    if (end1 >= end2)
        return std::nullopt;
    if (end1 < 0)
        throw ConversionError("column end must not be negative");
    return RecordCutter(end1, end2);
}

RecordCutter::RecordCutter(std::int16_t end1, std::int16_t end2) : end1_(end1), end2_(end2)
{
    table_.exists_ = true;
    const TextView none[4];
    table_.fields_.Add(none);  // slot 0, never filled
}

void RecordCutter::Line(TextView line)
{
    const LineFields<char16_t> fields = CutReportLine(line, end1_, end2_);
    const TextView kept[] = {fields.initialDepth, fields.endDepth, fields.fillVolume, fields.cutVolume};
    if (line.size() > std::numeric_limits<std::uint32_t>::max())
        throw ConversionError("report line too long");
    table_.fields_.Add(kept);
}

DepthRecords RecordCutter::Finish() &&
{
    return std::move(table_);
}

namespace {

// Cuts every line of the text: ended by CR LF, or the last one without a
// line end (a line the user typed or pasted without one).
ExtractResult CutText(DepthRecords& table, TextView text, std::int16_t end1, std::int16_t end2)
{
    std::optional<RecordCutter> cutter = RecordCutter::At(end1, end2);
    if (!cutter)
        return ExtractResult::ColumnsOutOfOrder;
    std::size_t from = 0;
    for (std::size_t end; (end = NextLineEnd(text, from)) != TextView::npos; from = end + 2)
        cutter->Line(text.substr(from, end - from));
    cutter->Rest(text.substr(from));
    table = std::move(*cutter).Finish();
    return ExtractResult::Success;
}

}  // namespace

ExtractResult ExtractRecords(DepthRecords& table, const Text& reportText, std::int16_t end1, std::int16_t end2)
{
    return CutText(table, reportText, end1, end2);
}

ExtractResult ExtractRecords(DepthRecords& table, Text&& reportText, std::int16_t end1, std::int16_t end2)
{
    // The text goes once it is cut: the table keeps only the fields.
    const Text report = std::move(reportText);
    return CutText(table, report, end1, end2);
}

void RecordRowText(const DepthRecord& record, Text& row)
{
    row.clear();
    record.InitialDepth.AppendTo(row);
    row.push_back(u'\t');
    record.EndDepth.AppendTo(row);
    row.push_back(u'\t');
    record.CutVolume.AppendTo(row);
    row.push_back(u'\t');
    record.FillVolume.AppendTo(row);
}

Text RecordRowText(const DepthRecord& record)
{
    Text row;
    RecordRowText(record, row);
    return row;
}

}  // namespace korvane
