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
    TextRows() = default;
    explicit TextRows(std::vector<Text> header) : header_(std::move(header)) {}

    const std::vector<Text>& Header() const { return header_; }
    std::size_t Cols() const { return header_.size(); }
    std::size_t Count() const { return Cols() == 0 ? 0 : cellEnds_.size() / Cols(); }
    // Row `row` (0-based), column `col`.
    TextView Cell(std::size_t row, std::size_t col) const
    {
        const std::size_t i = row * Cols() + col;
        const std::uint32_t from = i == 0 ? 0 : cellEnds_[i - 1];
        return TextView(text_).substr(from, cellEnds_[i] - from);
    }

    // One cell of the row being added; a row is whole after Cols() cells.
    void AddCell(TextView cell);
    void AddRow(std::initializer_list<TextView> cells)
    {
        for (const TextView cell : cells)
            AddCell(cell);
    }
    void Reserve(std::size_t rows, std::size_t chars);

private:
    std::vector<Text> header_;
    Text text_;
    std::vector<std::uint32_t> cellEnds_;
};

}  // namespace korvane
