#include "depth_records.h"

#include <limits>

namespace korvane {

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

ExtractResult ExtractRecords(DepthRecords& table, Text reportText, std::int16_t end1, std::int16_t end2)
{
    if (end1 >= end2)
        return ExtractResult::ColumnsOutOfOrder;
    // Checked before the table is touched, so a bad call never leaves it
    // half rebuilt.
    if (end1 < 0)
        throw ConversionError("column end must not be negative");
    if (reportText.size() > std::numeric_limits<std::uint32_t>::max())
        throw ConversionError("report text too large");

    table.exists_ = true;
    table.text_ = std::move(reportText);
    table.records_.assign(1, {});  // slot 0, never filled

    const TextView text(table.text_);
    const TextView lineEnd = u"\r\n";
    // Only pieces followed by CR LF are cut: the piece after the last CR LF
    // is the empty rest the report box leaves behind its final line.
    for (std::size_t from = 0, end; (end = text.find(lineEnd, from)) != TextView::npos; from = end + 2) {
        const TextView line = text.substr(from, end - from);
        DepthRecords::Spans& spans = table.records_.emplace_back();

        const TextView seg = TrimSpaces(TakeLeft(line, end1));
        if (const auto firstBlank = FindText(seg, u" "); firstBlank != 0) {
            spans[0] = table.SpanOf(TakeLeft(seg, firstBlank - 1));
            spans[1] = table.SpanOf(TakeMid(seg, FindTextLast(seg, u" ") + 1));
        }
        spans[3] = table.SpanOf(TrimSpaces(TakeMid(line, end1 + 1, end2 - end1)));
        if (line.size() > static_cast<std::size_t>(end2))
            spans[2] = table.SpanOf(TrimSpaces(TakeMid(line, end2 + 1)));
    }
    return ExtractResult::Success;
}

Text RecordRowText(const DepthRecord& record)
{
    Text row;
    row.reserve(record.InitialDepth.size() + record.EndDepth.size() + record.CutVolume.size()
                + record.FillVolume.size() + 3);
    row.append(record.InitialDepth).append(1, u'\t').append(record.EndDepth).append(1, u'\t');
    row.append(record.CutVolume).append(1, u'\t').append(record.FillVolume);
    return row;
}

}  // namespace korvane
