// SPDX-License-Identifier: GPL-3.0-or-later
#include "depth_records.h"

#include "line_cut.h"

#include <algorithm>
#include <limits>
#include <optional>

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

DepthRecord DepthRecords::operator[](std::size_t slot) const
{
    const auto& spans = records_.at(slot);
    const auto view = [&](const Span& s) { return TextView(text_).substr(s.at, s.length); };
    return {view(spans[0]), view(spans[1]), view(spans[2]), view(spans[3])};
}

DepthRecords::Span DepthRecords::SpanOf(TextView field) const
{
    if (field.empty())
        return {};
    return {static_cast<std::uint32_t>(field.data() - text_.data()),
            static_cast<std::uint32_t>(field.size())};
}

namespace {

// Why a cut cannot go ahead; nothing of the table has changed yet.
std::optional<ExtractResult> Refusal(TextView reportText, std::int16_t end1, std::int16_t end2)
{
    if (end1 >= end2)
        return ExtractResult::ColumnsOutOfOrder;
    if (end1 < 0)
        throw ConversionError("column end must not be negative");
    if (reportText.size() > std::numeric_limits<std::uint32_t>::max())
        throw ConversionError("report text too large");
    return std::nullopt;
}

}  // namespace

ExtractResult ExtractRecords(DepthRecords& table, const Text& reportText, std::int16_t end1, std::int16_t end2)
{
    if (const auto refused = Refusal(reportText, end1, end2))
        return *refused;
    table.text_.assign(reportText);
    table.CutLines(end1, end2);
    return ExtractResult::Success;
}

ExtractResult ExtractRecords(DepthRecords& table, Text&& reportText, std::int16_t end1, std::int16_t end2)
{
    if (const auto refused = Refusal(reportText, end1, end2))
        return *refused;
    table.text_ = std::move(reportText);
    table.CutLines(end1, end2);
    return ExtractResult::Success;
}

void DepthRecords::CutLines(std::int16_t end1, std::int16_t end2)
{
    exists_ = true;
    const TextView text(text_);
    records_.clear();
    records_.reserve(1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')));
    records_.emplace_back();  // slot 0, never filled

    const auto cut = [&](TextView line) {
        const LineFields<char16_t> fields = CutReportLine(line, end1, end2);
        records_.push_back({SpanOf(fields.initialDepth), SpanOf(fields.endDepth), SpanOf(fields.fillVolume),
                            SpanOf(fields.cutVolume)});
    };
    std::size_t from = 0;
    for (std::size_t end; (end = NextLineEnd(text, from)) != TextView::npos; from = end + 2)
        cut(text.substr(from, end - from));
    // The empty rest behind the final CR LF is no line; a last line the
    // user typed or pasted without a line end is one, and is cut too.
    if (from < text.size())
        cut(text.substr(from));
}

void RecordRowText(const DepthRecord& record, Text& row)
{
    row.assign(record.InitialDepth).append(1, u'\t').append(record.EndDepth).append(1, u'\t');
    row.append(record.CutVolume).append(1, u'\t').append(record.FillVolume);
}

Text RecordRowText(const DepthRecord& record)
{
    Text row;
    RecordRowText(record, row);
    return row;
}

}  // namespace korvane
