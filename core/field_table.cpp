// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_table.h"

#include <algorithm>
#include <array>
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

// The last of the rising `firsts` at or before `at`.
std::size_t Holding(const std::vector<std::size_t>& firsts, std::size_t at)
{
    return static_cast<std::size_t>(std::upper_bound(firsts.begin(), firsts.end(), at) - firsts.begin()) - 1;
}

// The size of the next of `made` pieces or runs that double up to `largest`.
std::size_t NextSize(std::size_t first, std::size_t largest, std::size_t made)
{
    return made >= 63 || (largest >> made) < first ? largest : first << made;
}

}  // namespace

std::size_t FieldTable::PieceOf(std::size_t row) const
{
    if (row >= Rows())
        throw std::out_of_range("no such row");
    return Holding(pieceFirstRow_, row);
}

std::uint32_t FieldTable::End(std::size_t at) const
{
    const std::size_t run = Holding(runFirstEnd_, at);
    return ends_[run][at - runFirstEnd_[run]];
}

FieldText FieldTable::TextIn(std::size_t piece, std::uint32_t from, std::uint32_t to) const
{
    return wide_ ? FieldText::Wide(TextView(widePieces_[piece]).substr(from, to - from))
                 : FieldText::Narrow(narrowPieces_[piece].data() + from, to - from);
}

FieldText FieldTable::Field(std::size_t row, std::size_t field) const
{
    const std::size_t piece = PieceOf(row);
    const std::size_t at = row * fieldsPerRow_ + field;
    if (field >= fieldsPerRow_)
        throw std::out_of_range("no such field");
    const std::uint32_t from = field == 0 && row == pieceFirstRow_[piece] ? 0 : End(at - 1);
    return TextIn(piece, from, End(at));
}

void FieldTable::Row(std::size_t row, FieldText* fields) const
{
    const std::size_t piece = PieceOf(row);
    const std::size_t first = row * fieldsPerRow_;
    std::uint32_t from = row == pieceFirstRow_[piece] ? 0 : End(first - 1);
    for (std::size_t f = 0; f < fieldsPerRow_; ++f) {
        const std::uint32_t to = End(first + f);
        fields[f] = TextIn(piece, from, to);
        from = to;
    }
}

void FieldTable::Add(const TextView* fields)
{
    std::size_t chars = 0;
    // A character beyond one byte sets a bit above the lowest eight.
    char16_t bits = 0;
    for (std::size_t f = 0; f < fieldsPerRow_; ++f) {
        chars += fields[f].size();
        for (const char16_t c : fields[f])
            bits |= c;
    }
    if (chars > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("row too long to keep");
    // A row's texts lie in one piece: a new one where the last has no room.
    MakeRoom(chars, bits > 0xFF);
    for (std::size_t f = 0; f < fieldsPerRow_; ++f) {
        const TextView text = fields[f];
        std::size_t end = 0;
        if (wide_) {
            Text& piece = widePieces_.back();
            piece.append(text);
            end = piece.size();
        } else {
            std::string& piece = narrowPieces_.back();
            const std::size_t at = piece.size();
            piece.resize(at + text.size());
            std::transform(text.begin(), text.end(), piece.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t c) { return static_cast<char>(c); });
            end = piece.size();
        }
        if (ends_.empty() || ends_.back().size() == ends_.back().capacity()) {
            ends_.emplace_back().reserve(NextSize(room_.firstRunEnds, room_.largestRunEnds, ends_.size()));
            runFirstEnd_.push_back(endCount_);
        }
        ends_.back().push_back(static_cast<std::uint32_t>(end));
        ++endCount_;
    }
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

void FieldTable::Finish()
{
    if (!ends_.empty())
        ends_.back().shrink_to_fit();
    if (!widePieces_.empty())
        widePieces_.back().shrink_to_fit();
    if (!narrowPieces_.empty())
        narrowPieces_.back().shrink_to_fit();
}

}  // namespace korvane
