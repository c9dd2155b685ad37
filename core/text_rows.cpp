// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_rows.h"

#include <limits>
#include <stdexcept>

namespace korvane {

// Keeps cells back to back in pieces of text, each with its cells' end offsets, so a cell is the
// span between two neighbouring offsets. Adding writes to the last piece, while appending moves in
// another table's pieces and shifts their first rows. Counting needs only the last piece, and an
// unfinished row is not counted.
std::size_t TextRows::Count() const
{
    if (Cols() == 0)
        return 0;
    const Piece& last = pieces_.back();
    return last.firstRow + last.cellEnds.size() / Cols();
}

TextView TextRows::Cell(std::size_t row, std::size_t col) const
{
    // A table has a few pieces at most.
    auto piece = pieces_.end() - 1;
    while (piece->firstRow > row)
        --piece;
    // With 4 columns and a piece starting at row 10, row 12, column 1 is cell 9, running from
    // cellEnds[8] to cellEnds[9].
    const std::size_t i = (row - piece->firstRow) * Cols() + col;
    const std::uint32_t from = i == 0 ? 0 : piece->cellEnds[i - 1];
    return TextView(piece->text).substr(from, piece->cellEnds[i] - from);
}

TextView TextRows::LongestCell(std::size_t col) const
{
    if (col >= longest_.size() || Count() == 0)
        return {};
    return Cell(longest_[col].row, col);
}

void TextRows::AddCell(TextView cell)
{
    Piece& piece = pieces_.back();
    // Offsets are 32-bit; checking before anything is written leaves the table unchanged on a
    // throw.
    if (piece.text.size() + cell.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("table too large");
    const std::size_t index = piece.cellEnds.size();
    piece.text.append(cell);
    piece.cellEnds.push_back(static_cast<std::uint32_t>(piece.text.size()));
    if (Cols() == 0)
        return;
    if (longest_.size() != Cols())
        longest_.assign(Cols(), {});
    Longest& longest = longest_[index % Cols()];
    // Strictly longer, so the first of equally long cells stays.
    if (cell.size() > longest.length)
        longest = {piece.firstRow + index / Cols(), cell.size()};
}

void TextRows::Reserve(std::size_t rows, std::size_t chars)
{
    pieces_.back().cellEnds.reserve(rows * Cols());
    pieces_.back().text.reserve(chars);
}

void TextRows::Append(TextRows&& more)
{
    // Taken before the loop changes the last piece, which Count() reads. This table must end on a
    // whole row, or the appended rows would reuse the unfinished row's number.
    const std::size_t base = Count();
    if (longest_.size() != Cols())
        longest_.assign(Cols(), {});
    for (std::size_t c = 0; c < more.longest_.size() && c < longest_.size(); ++c)
        if (more.longest_[c].length > longest_[c].length)
            longest_[c] = {base + more.longest_[c].row, more.longest_[c].length};
    for (Piece& piece : more.pieces_) {
        if (piece.cellEnds.empty())
            continue;
        piece.firstRow += base;
        if (pieces_.back().cellEnds.empty())
            pieces_.back() = std::move(piece);
        else
            pieces_.push_back(std::move(piece));
    }
}

}  // namespace korvane
