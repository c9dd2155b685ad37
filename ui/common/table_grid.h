// SPDX-License-Identifier: GPL-3.0-or-later
// A table the calculation window has made, shown in a grid of its own:
// its headings, its columns wide enough for every cell.
#pragma once

#include <memory>

#include "grid.h"
#include "text_rows.h"

namespace korvane {

// An empty grid where there is no table; a table the grid shows already
// stays as it is.
void ShowTextTable(Grid& grid, const std::shared_ptr<const TextRows>& rows);

}  // namespace korvane
