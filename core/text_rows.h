// SPDX-License-Identifier: GPL-3.0-or-later
// A table of text cells kept in one text: a header row and data rows of
// as many cells each, so a million rows cost no allocation each and a grid
// or a file writer reads the cells where they are.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "text.h"

namespace korvane {

class TextRows {
public:
    TextRows() : pieces_(1) {}
    explicit TextRows(std::vector<Text> header) : header_(std::move(header)), pieces_(1) {}

    const std::vector<Text>& Header() const { return header_; }
    // The same columns under other headings (the units named in them).
    void SetHeader(std::vector<Text> header) { header_ = std::move(header); }
    std::size_t Cols() const { return header_.size(); }
    std::size_t Count() const;
    // Row `row` (0-based), column `col`.
    TextView Cell(std::size_t row, std::size_t col) const;
    // The first of the longest cells of column `col`, kept as the rows are
    // added, so a grid sizes its columns without reading every cell.
    TextView LongestCell(std::size_t col) const;

    // One cell of the row being added; a row is whole after Cols() cells.
    void AddCell(TextView cell);
    void AddRow(std::initializer_list<TextView> cells)
    {
        for (const TextView cell : cells)
            AddCell(cell);
    }
    void Reserve(std::size_t rows, std::size_t chars);
    // The rows of `more`, of as many cells each, after these; their text
    // is taken over, not copied.
    void Append(TextRows&& more);

private:
    // Rows written apart (on several threads) are kept as they were written.
    struct Piece {
        std::size_t firstRow = 0;
        Text text;
        std::vector<std::uint32_t> cellEnds;
    };
    struct Longest {
        std::size_t row = 0;
        std::size_t length = 0;
    };
    std::vector<Text> header_;
    std::vector<Piece> pieces_;
    std::vector<Longest> longest_;  // by column, once a row has cells
};

}  // namespace korvane
