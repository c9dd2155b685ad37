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

TextView FieldText::View(Text& scratch) const
{
    if (!narrow_)
        return TextView(wide_, size_);
    scratch.resize(size_);
    for (std::size_t i = 0; i < size_; ++i)
        scratch[i] = static_cast<unsigned char>(narrow_[i]);
    return scratch;
}

Text FieldText::ToText() const
{
    Text text;
    AppendTo(text);
    return text;
}

void FieldText::AppendTo(Text& out) const
{
    if (!narrow_) {
        out.append(wide_, size_);
        return;
    }
    for (std::size_t i = 0; i < size_; ++i)
        out.push_back(static_cast<unsigned char>(narrow_[i]));
}

bool operator==(const FieldText& field, TextView text)
{
    if (field.size() != text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (field[i] != text[i])
            return false;
    return true;
}

TextView ColumnView(const FieldText& field, std::size_t column)
{
    if (column >= 4)
        throw std::out_of_range("a record has four columns");
    // A short field, as nearly all are, is widened into plain arrays: the
    // grid and the exports read millions of cells.
    constexpr std::size_t kShort = 64;
    thread_local char16_t shortFields[4][kShort];
    if (field.Narrow() && field.size() <= kShort) {
        char16_t* into = shortFields[column];
        for (std::size_t i = 0; i < field.size(); ++i)
            into[i] = field[i];
        return TextView(into, field.size());
    }
    thread_local std::array<Text, 4> longFields;
    return field.View(longFields[column]);
}

DepthRecord DepthRecords::operator[](std::size_t slot) const
{
    const Ends& ends = ends_.at(slot);
    if (slot == 0)
        return {};  // never filled
    const std::uint32_t piece = pieceOf_[slot];
    const std::size_t index = piece & ~kFirstOfPiece;
    const std::uint32_t start = (piece & kFirstOfPiece) ? 0 : ends_[slot - 1][3];
    const auto field = [&](std::uint32_t from, std::uint32_t to) {
        return wide_ ? FieldText::Wide(TextView(widePieces_[index]).substr(from, to - from))
                     : FieldText::Narrow(narrowPieces_[index].data() + from, to - from);
    };
    return {field(start, ends[0]), field(ends[0], ends[1]), field(ends[1], ends[2]), field(ends[2], ends[3])};
}

void DepthRecords::MakeRoom(std::size_t chars, bool wide)
{
    if (wide && !wide_) {
        // The first field beyond one byte a character: every piece so far
        // becomes 16-bit, with the same room, so the records' ends stay.
        for (std::string& narrow : narrowPieces_) {
            Text& widened = widePieces_.emplace_back();
            widened.reserve(narrow.capacity());
            for (const char c : narrow)
                widened.push_back(static_cast<unsigned char>(c));
            std::string().swap(narrow);
        }
        narrowPieces_.clear();
        wide_ = true;
    }
    const auto room = [&](const auto& pieces) {
        return !pieces.empty() && pieces.back().capacity() - pieces.back().size() >= chars;
    };
    const bool fits = wide_ ? room(widePieces_) : room(narrowPieces_);
    const std::size_t pieces = wide_ ? widePieces_.size() : narrowPieces_.size();
    if (fits) {
        pieceOf_.push_back(static_cast<std::uint32_t>(pieces - 1));
        return;
    }
    if (pieces >= kFirstOfPiece)
        throw ConversionError("report text too large");
    if (wide_)
        widePieces_.emplace_back().reserve(std::max(chars, kPieceChars));
    else
        narrowPieces_.emplace_back().reserve(std::max(chars, kPieceChars));
    pieceOf_.push_back(static_cast<std::uint32_t>(pieces) | kFirstOfPiece);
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
    // A character beyond one byte sets a bit above the lowest eight.
    char16_t bits = 0;
    for (const TextView field : kept) {
        chars += field.size();
        for (const char16_t c : field)
            bits |= c;
    }
    const bool wide = bits > 0xFF;
    if (chars > std::numeric_limits<std::uint32_t>::max())
        throw ConversionError("report line too long");
    // A record's fields lie in one piece: a new one where the last has no room.
    table_.MakeRoom(chars, wide);
    DepthRecords::Ends ends{};
    if (table_.wide_) {
        Text& piece = table_.widePieces_.back();
        for (std::size_t f = 0; f < 4; ++f) {
            piece.append(kept[f]);
            ends[f] = static_cast<std::uint32_t>(piece.size());
        }
    } else {
        std::string& piece = table_.narrowPieces_.back();
        for (std::size_t f = 0; f < 4; ++f) {
            const std::size_t at = piece.size();
            piece.resize(at + kept[f].size());
            std::transform(kept[f].begin(), kept[f].end(), piece.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t c) { return static_cast<char>(c); });
            ends[f] = static_cast<std::uint32_t>(piece.size());
        }
    }
    table_.ends_.push_back(ends);
}

DepthRecords RecordCutter::Finish() &&
{
    // The last piece keeps only the room it uses.
    if (!table_.widePieces_.empty())
        table_.widePieces_.back().shrink_to_fit();
    if (!table_.narrowPieces_.empty())
        table_.narrowPieces_.back().shrink_to_fit();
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
