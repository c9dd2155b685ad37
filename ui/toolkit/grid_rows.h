// SPDX-License-Identifier: GPL-3.0-or-later
// Rows a grid shows without keeping their text: the grid asks for a cell's
// text when it draws or copies it. The rows must stay as they are while
// shown, and their cells may be read from several threads at once.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvane {

class GridRows {
public:
    virtual ~GridRows() = default;
    virtual std::size_t Count() const = 0;
    // Cell `col` of data row `row` (0-based); valid while the rows are shown.
    virtual std::u16string_view Cell(std::size_t row, int col) const = 0;
    // The first of the longest cells of column `col`; rows that keep it need
    // not be read whole to size a column. Read again at the end, as a cell
    // widened for reading may last only until its column is read again.
    virtual std::u16string_view LongestCell(int col) const
    {
        std::size_t longest = 0, length = 0;
        for (std::size_t r = 0; r < Count(); ++r)
            if (const std::size_t size = Cell(r, col).size(); size > length) {
                longest = r;
                length = size;
            }
        return Count() > 0 ? Cell(longest, col) : std::u16string_view();
    }
};

}  // namespace korvane
