// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of a few texts each (a record's fields, a volume row's depth and
// volume) kept one after another in pieces of text that never grow, so a
// table of millions of rows is built without copying what it holds. One
// byte a character while every text fits in one (plain ASCII and most of
// Windows-1252, as most reports are), else 16-bit units; either way a text
// reads as the same text.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "text.h"

namespace korvane {

// One text of a row as the table keeps it.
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
    // The text as 16-bit text: where it is kept so, or widened into `scratch`.
    TextView View(Text& scratch) const;
    Text ToText() const;
    void AppendTo(Text& out) const;
    friend bool operator==(const FieldText& field, TextView text);
    friend bool operator==(const FieldText& a, const FieldText& b);

private:
    FieldText(const char* narrow, const char16_t* wide, std::size_t size) : narrow_(narrow), wide_(wide), size_(size) {}
    const char* narrow_ = nullptr;
    const char16_t* wide_ = nullptr;
    std::size_t size_ = 0;
};

// A text as 16-bit text for readers that take a view of each column's
// cell: widened, where it must be, into a buffer of the calling thread's
// own for that column (0 to 3), valid until that column is read again on
// that thread.
TextView ColumnView(const FieldText& field, std::size_t column);

// How much the pieces of a field table's text and the runs of its ends
// hold: each next one twice the one before, up to the largest. A small
// table takes little room; a large one's later pieces are large enough to
// be given back whole when it goes, and nothing held is ever moved. The
// room of the last piece and run is never trimmed: the system gives
// memory to a large block only as it is written.
struct FieldRoom {
    std::size_t firstPieceChars = std::size_t(1) << 16;
    std::size_t largestPieceChars = std::size_t(1) << 25;
    std::size_t firstRunEnds = std::size_t(1) << 14;
    std::size_t largestRunEnds = std::size_t(1) << 23;
};

class FieldTable {
public:
    static constexpr std::size_t kMostFields = 8;
    // The room's runs of ends hold a power of two each.
    explicit FieldTable(std::size_t fieldsPerRow, FieldRoom room = {});

    std::size_t Rows() const { return rows_; }
    std::size_t FieldsPerRow() const { return fieldsPerRow_; }
    // Texts stay where they are until the table is changed or moved.
    FieldText Field(std::size_t row, std::size_t field) const;
    // The row's FieldsPerRow() texts into `fields`, its piece found once.
    void Row(std::size_t row, FieldText* fields) const;
    // The first row whose text `field` is the longest, kept as rows are
    // added, so a grid sizes its columns without reading every row; 0 for
    // a table without rows.
    std::size_t LongestRow(std::size_t field) const { return field < longest_.size() ? longest_[field].row : 0; }

    // A row of FieldsPerRow() texts after the others. Where a text needs
    // more than one byte a character, every piece is widened first.
    void Add(const TextView* fields);

private:
    std::size_t PieceOf(std::size_t row) const;
    struct RunPlace {
        std::size_t run, offset;
    };
    std::size_t RunSize(std::size_t run) const;
    RunPlace RunOf(std::size_t at) const;
    FieldText TextIn(std::size_t piece, std::uint32_t from, std::uint32_t to) const;
    // A piece with room for `chars` more characters.
    void MakeRoom(std::size_t chars, bool wide);
    // The FieldsPerRow() ends of the row just written, which is then whole.
    void KeepEnds(const std::uint32_t* ends);

    std::size_t fieldsPerRow_;
    FieldRoom room_;
    bool wide_ = false;
    std::vector<std::string> narrowPieces_;
    std::vector<Text> widePieces_;
    // Where each text of each row ends in its piece, row after row, in
    // runs that never move; a row's first text starts where the row before
    // ends, or at its piece's start.
    std::vector<std::vector<std::uint32_t>> ends_;
    std::size_t rows_ = 0;
    struct Longest {
        std::size_t row = 0;
        std::size_t size = 0;
    };
    std::vector<Longest> longest_;  // by field
    std::size_t runRoom_ = 0;  // ends the last run has yet to take
    std::size_t doublingRuns_ = 0;  // runs before the first of the largest
    int firstRunShift_ = 0, largestRunShift_ = 0;
    // The first row of each piece, rising.
    std::vector<std::size_t> pieceFirstRow_;
};

// Read for every cell of millions of rows: kept where callers inline them.

inline std::size_t FieldTable::PieceOf(std::size_t row) const
{
    if (row >= Rows())
        throw std::out_of_range("no such row");
    return static_cast<std::size_t>(std::upper_bound(pieceFirstRow_.begin(), pieceFirstRow_.end(), row)
                                    - pieceFirstRow_.begin())
           - 1;
}

inline std::size_t FieldTable::RunSize(std::size_t run) const
{
    return run < doublingRuns_ ? room_.firstRunEnds << run : room_.largestRunEnds;
}

inline FieldTable::RunPlace FieldTable::RunOf(std::size_t at) const
{
    // Shifts, not divisions: the runs hold powers of two.
    const std::size_t doubling = ((std::size_t(1) << doublingRuns_) - 1) << firstRunShift_;  // ends in doubling runs
    if (at < doubling) {
        const auto run = static_cast<std::size_t>(std::bit_width((at >> firstRunShift_) + 1) - 1);
        return {run, at - (((std::size_t(1) << run) - 1) << firstRunShift_)};
    }
    const std::size_t beyond = at - doubling;
    return {doublingRuns_ + (beyond >> largestRunShift_), beyond & (room_.largestRunEnds - 1)};
}

inline FieldText FieldTable::TextIn(std::size_t piece, std::uint32_t from, std::uint32_t to) const
{
    return wide_ ? FieldText::Wide(TextView(widePieces_[piece]).substr(from, to - from))
                 : FieldText::Narrow(narrowPieces_[piece].data() + from, to - from);
}

inline FieldText FieldTable::Field(std::size_t row, std::size_t field) const
{
    const std::size_t piece = PieceOf(row);
    if (field >= fieldsPerRow_)
        throw std::out_of_range("no such field");
    // The text ends here and starts where the end before it is, found
    // with it: the same run, or the last of the run before, which is full.
    const RunPlace place = RunOf(row * fieldsPerRow_ + field);
    const std::vector<std::uint32_t>& run = ends_[place.run];
    std::uint32_t from = 0;
    if (field > 0 || row != pieceFirstRow_[piece])
        from = place.offset > 0 ? run[place.offset - 1] : ends_[place.run - 1].back();
    return TextIn(piece, from, run[place.offset]);
}

inline void FieldTable::Row(std::size_t row, FieldText* fields) const
{
    const std::size_t piece = PieceOf(row);
    const std::size_t first = row * fieldsPerRow_;
    // The run is found once; a row's ends may go on into the next run.
    const bool startsPiece = row == pieceFirstRow_[piece];
    RunPlace place = RunOf(startsPiece ? first : first - 1);
    const auto next = [&] {
        if (place.offset == ends_[place.run].size())
            place = {place.run + 1, 0};
        return ends_[place.run][place.offset++];
    };
    std::uint32_t from = startsPiece ? 0 : next();
    for (std::size_t f = 0; f < fieldsPerRow_; ++f) {
        const std::uint32_t to = next();
        fields[f] = TextIn(piece, from, to);
        from = to;
    }
}

}  // namespace korvane
