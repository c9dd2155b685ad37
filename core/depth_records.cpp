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
    const Ends& ends = ends_.at(slot);
    if (slot == 0)
        return {};  // never filled
    const std::uint32_t piece = pieceOf_[slot];
    const TextView text(pieces_[piece & ~kFirstOfPiece]);
    const std::uint32_t start = (piece & kFirstOfPiece) ? 0 : ends_[slot - 1][3];
    const auto view = [&](std::uint32_t from, std::uint32_t to) { return text.substr(from, to - from); };
    return {view(start, ends[0]), view(ends[0], ends[1]), view(ends[1], ends[2]), view(ends[2], ends[3])};
}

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
    table_.ends_.emplace_back();  // slot 0, never filled
    table_.pieceOf_.push_back(0);
}

void RecordCutter::Line(TextView line)
{
    const LineFields<char16_t> fields = CutReportLine(line, end1_, end2_);
    const TextView kept[] = {fields.initialDepth, fields.endDepth, fields.fillVolume, fields.cutVolume};
    std::size_t chars = 0;
    for (const TextView field : kept)
        chars += field.size();
    if (chars > std::numeric_limits<std::uint32_t>::max())
        throw ConversionError("report line too long");
    // A record's fields lie in one piece: a new one where the last has no room.
    std::vector<Text>& pieces = table_.pieces_;
    std::uint32_t pieceOf = static_cast<std::uint32_t>(pieces.size() - 1);
    if (pieces.empty() || pieces.back().capacity() - pieces.back().size() < chars) {
        if (pieces.size() >= DepthRecords::kFirstOfPiece)
            throw ConversionError("report text too large");
        pieces.emplace_back().reserve(std::max(chars, DepthRecords::kPieceChars));
        pieceOf = static_cast<std::uint32_t>(pieces.size() - 1) | DepthRecords::kFirstOfPiece;
    }
    Text& piece = pieces.back();
    DepthRecords::Ends ends{};
    for (std::size_t f = 0; f < 4; ++f) {
        piece.append(kept[f]);
        ends[f] = static_cast<std::uint32_t>(piece.size());
    }
    table_.ends_.push_back(ends);
    table_.pieceOf_.push_back(pieceOf);
}

DepthRecords RecordCutter::Finish() &&
{
    // The last piece keeps only the room it uses.
    if (!table_.pieces_.empty())
        table_.pieces_.back().shrink_to_fit();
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
