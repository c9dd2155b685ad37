// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_rows.h"

#include <limits>
#include <stdexcept>

namespace korvane {

void TextRows::AddCell(TextView cell)
{
    if (text_.size() + cell.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("table too large");
    text_.append(cell);
    cellEnds_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void TextRows::Reserve(std::size_t rows, std::size_t chars)
{
    cellEnds_.reserve(rows * Cols());
    text_.reserve(chars);
}

}  // namespace korvane
