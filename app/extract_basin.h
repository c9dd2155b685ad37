// SPDX-License-Identifier: GPL-3.0-or-later
// A basin file's tables as korvane-extract writes them: made as the basin
// window makes them, the one --table names or, for a workbook, every one.
#pragma once

#include <string>
#include <vector>

#include "basin_tables.h"

namespace korvane {

// The tables --table NAME asks for: the one it names, or with `workbook`
// every table, in the order the basin window lists them.
std::vector<const BasinTable*> BasinTablesAsked(const BasinTables& made, const std::string& table, bool workbook);

}  // namespace korvane
