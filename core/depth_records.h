// SPDX-License-Identifier: GPL-3.0-or-later
// The depth records cut from the report lines, and the application-wide
// table that holds them: slot 0 is never filled, the lines' records occupy
// slots 1 to N in the order of the lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text.h"

namespace korvane {

// One field of a record as the table keeps it: one byte a character where
// every character of the table's fields fits in one (plain ASCII and most
// of Windows-1252, as most reports are), else 16-bit units. Either way it
// reads as the same text.
class FieldText {
public:
    FieldText() = default;
    static FieldText Narrow(const char* at, std::size_t size) { return FieldText(at, nullptr, size); }
    static FieldText Wide(TextView text) { return FieldText(nullptr, text.data(), text.size()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Kept in one byte a character.
    bool Narrow() const { return narrow_ != nullptr; }
    char16_t operator[](std::size_t i) const
    {
        return narrow_ ? static_cast<char16_t>(static_cast<unsigned char>(narrow_[i])) : wide_[i];
    }
    // The field as 16-bit text: where it is kept so, or widened into `scratch`.
    TextView View(Text& scratch) const;
    Text ToText() const;
    void AppendTo(Text& out) const;
    friend bool operator==(const FieldText& field, TextView text);

private:
    FieldText(const char* narrow, const char16_t* wide, std::size_t size) : narrow_(narrow), wide_(wide), size_(size) {}
    const char* narrow_ = nullptr;
    const char16_t* wide_ = nullptr;
    std::size_t size_ = 0;
};

// One report line cut into its four texts, kept exactly as cut. The fields
// point into the table that produced them and stay valid until the next
// extraction.
struct DepthRecord {
    FieldText InitialDepth;
    FieldText EndDepth;
    FieldText FillVolume;
    FieldText CutVolume;
};

// A field as 16-bit text for readers that take a view of each column's
// cell: widened, where it must be, into a buffer of the calling thread's
// own for that column (0 to 3), valid until that column is read again on
// that thread.
TextView ColumnView(const FieldText& field, std::size_t column);

enum class ExtractResult { Success, ColumnsOutOfOrder };

class RecordCutter;

class DepthRecords {
public:
    // False until the first extraction has built the table.
    bool Exists() const { return exists_; }
    // N, the last filled slot; 0 when the table holds slot 0 only.
    std::size_t UpperBound() const { return ends_.empty() ? 0 : ends_.size() - 1; }
    DepthRecord operator[](std::size_t slot) const;

private:
    friend class RecordCutter;

    // Only the four fields of each record are kept, never the blanks and
    // marks between them: a record's fields one after the other in a piece
    // of text, each ending where `ends_` says. Pieces are made with room
    // for many records and never grow, so a table of millions of lines is
    // built without copying what it holds already. They hold one byte a
    // character until a field needs more; then every piece is widened.
    static constexpr std::size_t kPieceChars = std::size_t(1) << 20;
    using Ends = std::array<std::uint32_t, 4>;  // InitialDepth, EndDepth, FillVolume, CutVolume

    // Where the next record's `chars` characters go; widens the pieces first
    // where the record needs it.
    void MakeRoom(std::size_t chars, bool wide);

    bool exists_ = false;
    bool wide_ = false;
    std::vector<std::string> narrowPieces_;
    std::vector<Text> widePieces_;
    std::vector<Ends> ends_;
    // Each slot's piece, and whether it is the first slot of its piece (its
    // fields start at the piece's beginning), in the top bit.
    static constexpr std::uint32_t kFirstOfPiece = 0x80000000u;
    std::vector<std::uint32_t> pieceOf_;
};

// Cuts report lines into a new table one line at a time, so a text need
// never be held whole to be cut (the report box hands over its lines).
class RecordCutter {
public:
    // Nothing where end1 >= end2.
    static std::optional<RecordCutter> At(std::int16_t end1, std::int16_t end2);
    // A line ended by a line end.
    void Line(TextView line);
    // What follows the text's last line end: a line where it is not empty.
    void Rest(TextView rest)
    {
        if (!rest.empty())
            Line(rest);
    }
    DepthRecords Finish() &&;

private:
    RecordCutter(std::int16_t end1, std::int16_t end2);
    std::int16_t end1_, end2_;
    DepthRecords table_;
};

// Rebuilds `table` from the report text, cutting every line (ended by CR LF,
// or the last one without a line end): the depth segment runs to `end1`, the cut segment to `end2`, the
// fill segment is the rest. Refuses end1 >= end2 and leaves the table as it
// was. A line whose depth segment holds no blank gets empty depth fields.
// The table keeps the fields it cut, not the text.
ExtractResult ExtractRecords(DepthRecords& table, const Text& reportText, std::int16_t end1, std::int16_t end2);
ExtractResult ExtractRecords(DepthRecords& table, Text&& reportText, std::int16_t end1, std::int16_t end2);

// The record grid's row: initial depth, end depth, cut volume, fill volume,
// separated by tabs. The cut volume comes before the fill volume here.
Text RecordRowText(const DepthRecord& record);
// The same written over `row`, whose room is used again row after row.
void RecordRowText(const DepthRecord& record, Text& row);

}  // namespace korvane
