// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of a few texts each (a record's fields, a volume row's depth and
// volume) kept one after another in pieces of text that never grow, so a
// table of millions of rows is built without copying what it holds. One
// byte a character while every text fits in one (plain ASCII and most of
// Windows-1252, as most reports are), else 16-bit units; either way a text
// reads as the same text.
#pragma once

#include <cstdint>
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
// be given back whole when it goes, and nothing held is ever moved.
struct FieldRoom {
    std::size_t firstPieceChars = std::size_t(1) << 16;
    std::size_t largestPieceChars = std::size_t(1) << 25;
    std::size_t firstRunEnds = std::size_t(1) << 14;
    std::size_t largestRunEnds = std::size_t(1) << 23;
};

class FieldTable {
public:
    explicit FieldTable(std::size_t fieldsPerRow, FieldRoom room = {}) : fieldsPerRow_(fieldsPerRow), room_(room) {}

    std::size_t Rows() const { return fieldsPerRow_ == 0 ? 0 : endCount_ / fieldsPerRow_; }
    std::size_t FieldsPerRow() const { return fieldsPerRow_; }
    // Texts stay where they are until the table is changed or moved.
    FieldText Field(std::size_t row, std::size_t field) const;
    // The row's FieldsPerRow() texts into `fields`, its piece found once.
    void Row(std::size_t row, FieldText* fields) const;

    // A row of FieldsPerRow() texts after the others. Where a text needs
    // more than one byte a character, every piece is widened first.
    void Add(const TextView* fields);
    // The last piece keeps only the room it uses; rows added later go to
    // a new one.
    void Finish();

private:
    std::size_t PieceOf(std::size_t row) const;
    std::uint32_t End(std::size_t at) const;
    FieldText TextIn(std::size_t piece, std::uint32_t from, std::uint32_t to) const;
    // A piece with room for `chars` more characters.
    void MakeRoom(std::size_t chars, bool wide);

    std::size_t fieldsPerRow_;
    FieldRoom room_;
    bool wide_ = false;
    std::vector<std::string> narrowPieces_;
    std::vector<Text> widePieces_;
    // Where each text of each row ends in its piece, row after row, in
    // runs that never move; a row's first text starts where the row before
    // ends, or at its piece's start.
    std::vector<std::vector<std::uint32_t>> ends_;
    std::size_t endCount_ = 0;
    // The first end of each run, rising.
    std::vector<std::size_t> runFirstEnd_;
    // The first row of each piece, rising.
    std::vector<std::size_t> pieceFirstRow_;
};

}  // namespace korvane
