// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

namespace korvane {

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

namespace {

template <typename A, typename B>
bool SameText(const A& a, const B& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

bool operator==(const FieldText& field, TextView text) { return SameText(field, text); }

bool operator==(const FieldText& a, const FieldText& b) { return SameText(a, b); }

TextView ColumnView(const FieldText& field, std::size_t column)
{
    if (column >= 4)
        throw std::out_of_range("a view has four columns");
    // A short text, as nearly all are, is widened into plain arrays: the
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

namespace {

// The size of the next of `made` pieces or runs that double up to `largest`.
std::size_t NextSize(std::size_t first, std::size_t largest, std::size_t made)
{
    return made >= 63 || (largest >> made) < first ? largest : first << made;
}

}  // namespace

FieldTable::FieldTable(std::size_t fieldsPerRow, FieldRoom room) : fieldsPerRow_(fieldsPerRow), room_(room)
{
    // Doubling runs of a power of two each are found by arithmetic.
    if (!std::has_single_bit(room.firstRunEnds) || !std::has_single_bit(room.largestRunEnds)
        || room.largestRunEnds < room.firstRunEnds || room.firstPieceChars == 0)
        throw std::invalid_argument("field table room");
    firstRunShift_ = std::countr_zero(room.firstRunEnds);
    largestRunShift_ = std::countr_zero(room.largestRunEnds);
    doublingRuns_ = static_cast<std::size_t>(largestRunShift_ - firstRunShift_);
    if (fieldsPerRow > kMostFields)
        throw std::invalid_argument("too many fields a row");
    longest_.resize(fieldsPerRow);
}

void FieldTable::Add(const TextView* fields)
{
    std::size_t chars = 0;
    for (std::size_t f = 0; f < fieldsPerRow_; ++f)
        chars += fields[f].size();
    if (chars > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("row too long to keep");
    for (std::size_t f = 0; f < fieldsPerRow_; ++f)
        if (rows_ == 0 || fields[f].size() > longest_[f].size)
            longest_[f] = {rows_, fields[f].size()};
    // A row's texts lie in one piece: a new one where the last has no room.
    std::array<std::uint32_t, kMostFields> ends{};
    if (!wide_) {
        // Written a byte a character in one pass; a character beyond one
        // byte sets a bit above the lowest eight, and the row then goes in
        // again once every piece is widened.
        MakeRoom(chars, false);
        std::string& piece = narrowPieces_.back();
        const std::size_t start = piece.size();
        piece.resize(start + chars);
        char* into = piece.data() + start;
        char16_t bits = 0;
        std::size_t end = start;
        for (std::size_t f = 0; f < fieldsPerRow_; ++f) {
            for (const char16_t c : fields[f]) {
                bits |= c;
                *into++ = static_cast<char>(c);
            }
            end += fields[f].size();
            ends[f] = static_cast<std::uint32_t>(end);
        }
        if (bits <= 0xFF) {
            KeepEnds(ends.data());
            return;
        }
        piece.resize(start);
    }
    MakeRoom(chars, true);
    Text& piece = widePieces_.back();
    for (std::size_t f = 0; f < fieldsPerRow_; ++f) {
        piece.append(fields[f]);
        ends[f] = static_cast<std::uint32_t>(piece.size());
    }
    KeepEnds(ends.data());
}

void FieldTable::KeepEnds(const std::uint32_t* ends)
{
    if (runRoom_ >= fieldsPerRow_) {
        ends_.back().insert(ends_.back().end(), ends, ends + fieldsPerRow_);
        runRoom_ -= fieldsPerRow_;
    } else {
        // The row's ends go on into the next run.
        for (std::size_t f = 0; f < fieldsPerRow_; ++f) {
            if (runRoom_ == 0) {
                ends_.emplace_back().reserve(RunSize(ends_.size()));
                runRoom_ = RunSize(ends_.size() - 1);
            }
            ends_.back().push_back(ends[f]);
            --runRoom_;
        }
    }
    ++rows_;
}

void FieldTable::MakeRoom(std::size_t chars, bool wide)
{
    if (wide && !wide_) {
        // The first text beyond one byte a character: every piece so far
        // becomes 16-bit, with the same room, so the rows' ends stay.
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
    if (wide_ ? room(widePieces_) : room(narrowPieces_))
        return;
    const std::size_t size =
        std::max(chars, NextSize(room_.firstPieceChars, room_.largestPieceChars, pieceFirstRow_.size()));
    if (wide_)
        widePieces_.emplace_back().reserve(size);
    else
        narrowPieces_.emplace_back().reserve(size);
    pieceFirstRow_.push_back(Rows());
}

}  // namespace korvane
